/*
 * Lists the types of a period and marks the one accepted last. Accepting stores the answer in
 * class-wide state, and the next wf_recuperar looks it up among the new rows, whichever window
 * opened the lookup. The search must therefore follow the retrieval.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_periodo.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_periodo)
TQ5_REGISTER_CLASS(ws_documentos_periodo)

void ws_documentos_periodo::ue_seleccionar() {
  // Accepting an empty list stores "", which forgets the earlier type.
  shared->ss_ultimo_documento = is_retorno;
  CloseWithReturn(*this, is_retorno);
}

void ws_documentos_periodo::wf_cambiar_Retorno(int64_t row) {
  if (row >= 1) is_retorno = dw_1->GetItemString(row, "id_documento");
}

// The remembered id goes into the expression as it is, without escaping quotes.
void ws_documentos_periodo::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa, parameter);
  int64_t row = 1;
  const Value& ultimo = shared->ss_ultimo_documento;
  if (!ultimo.is_null() && !ultimo.as_string().empty()) {
    row = dw_1->Find("id_documento='" + ultimo.as_string() + "'", 1, 99999);
    // Find gives 0 for no match and a negative number for an error; both fall back to row 1.
    if (row <= 0) row = 1;
  }
  if (dw_1->RowCount() >= 1) wf_marcar_fila(row);
}

void ws_documentos_periodo::create() {
  Super::create();
  dw_1->DataObject("d_documentos_periodo");
}

void ws_documentos_periodo::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("es_bancario");
}

}  // namespace tq5::pickers
