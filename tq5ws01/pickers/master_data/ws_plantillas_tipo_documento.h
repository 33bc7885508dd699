// ws_plantillas_tipo_documento: the template documents of one document type. Opened
// with the type's id_documento; answers the marked row's id_documento_contable, ""
// without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_plantillas_tipo_documento : public selection::ws_basica {
  TQ5_CLASS(ws_plantillas_tipo_documento, selection::ws_basica)

 public:
  // Closes at once with is_retorno; the list is not emptied first.
  void ue_seleccionar() override;
  // Rows below 1 leave the key as it was; a null id is kept as null.
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves with the parameter itself (null passed as null).
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
