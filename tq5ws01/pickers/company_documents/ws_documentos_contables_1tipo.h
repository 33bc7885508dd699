// ws_documentos_contables_1tipo: the accounting documents of one document type in
// every period, from which the document window copies. Opened with the type id;
// answers the marked document's id_documento_contable, "" without a choice. Marking
// only records the key: no row is highlighted, and the current row is the user's.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_contables_1tipo : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_contables_1tipo, selection::ws_basica)

 public:
  // Retrieves with the parameter whole, the type id.
  void wf_recuperar(Value parameter) override;
  // Only wf_cambiar_Retorno: no highlight, no current row, no scrolling.
  void wf_marcar_fila(int64_t row) override;
  // is_retorno := the row's id_documento_contable; a row below 1 leaves it.
  void wf_cambiar_Retorno(int64_t row) override;
  // Closes answering is_retorno.
  void ue_seleccionar() override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
