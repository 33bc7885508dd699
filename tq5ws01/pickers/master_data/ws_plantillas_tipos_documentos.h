// ws_plantillas_tipos_documentos: six preset document kinds, not read from the
// database: a blank document and five invoice kinds. Opened with any text (not used);
// answers the marked row's tipo ("BLANCO" unless the user moves), "" without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_plantillas_tipos_documentos : public selection::ws_basica {
  TQ5_CLASS(ws_plantillas_tipos_documentos, selection::ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  void create() override;
  // Fills the six rows, then registers the one search column.
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
