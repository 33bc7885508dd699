// ws_tipos_documentos_todas_empresas: the document types of every company the current
// user may work in (the list's definition binds the user). Opened with any text (not
// used); answers the marked row's id_empresa + "$$$$$$$$$$" + id_documento, "" without
// a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_tipos_documentos_todas_empresas : public selection::ws_basica {
  TQ5_CLASS(ws_tipos_documentos_todas_empresas, selection::ws_basica)

 public:
  // Company and type of the row, joined by ten dollar signs; a null part makes the key
  // null.
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves without arguments.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
