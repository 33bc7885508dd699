// ws_impresoras_pdf: the printer picker. The caller passes a DataStore of printer
// names (text column "printername"); the window returns the chosen row's number as
// text. No search columns: typing does not narrow the list.
#pragma once

#include <cstdint>

#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_impresoras_pdf : public ws_basica {
  TQ5_CLASS(ws_impresoras_pdf, ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // Copies the names from the DataStore of the message object; the text is ignored.
  void wf_recuperar(Value parameter) override;
  void create() override;
};

}  // namespace tq5::selection
