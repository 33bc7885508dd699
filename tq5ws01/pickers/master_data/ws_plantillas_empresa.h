// ws_plantillas_empresa: the current company's NIT templates. Opened with any text
// (not used); answers the marked row's nit, "" without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_plantillas_empresa : public selection::ws_basica {
  TQ5_CLASS(ws_plantillas_empresa, selection::ws_basica)

 public:
  // Closes at once with is_retorno; the list is not emptied first.
  void ue_seleccionar() override;
  // Rows below 1 leave the key as it was; a null NIT is kept as null.
  void wf_cambiar_Retorno(int64_t row) override;
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
