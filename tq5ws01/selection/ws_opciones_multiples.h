// ws_opciones_multiples: the delimited option list picker. The parameter is
// "title;option 1;option 2;..."; the window returns the chosen option's position
// (the first option is 1) as text. No search columns.
#pragma once

#include <cstdint>

#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_opciones_multiples : public ws_basica {
  TQ5_CLASS(ws_opciones_multiples, ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // One row per item of the parameter, the title's included; after the first ";" at
  // most 255 characters are read.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // After the base's open: the first row becomes the title and leaves the list.
  void open() override;
};

}  // namespace tq5::selection
