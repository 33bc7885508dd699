/*
 * Lists monthly periods of gs_empresa and closes with the key that wf_cambiar_Retorno put in
 * is_retorno. Accepting first saves that key in shared->ss_ultimo_periodo, which outlives the
 * window. The next wf_recuperar looks it up in the new list to choose the row to mark.
 */
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_abiert_operados.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_periodos_mensuales_abiert_operados)
TQ5_REGISTER_CLASS(ws_periodos_mensuales_abiert_operados)

void ws_periodos_mensuales_abiert_operados::ue_seleccionar() {
  shared->ss_ultimo_periodo = is_retorno;
  CloseWithReturn(*this, is_retorno);
}

void ws_periodos_mensuales_abiert_operados::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, "id_periodo_mensual");
}

// The remembered id goes into the expression as it is, also when it is empty (then
// no row matches).
void ws_periodos_mensuales_abiert_operados::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa);
  if (dw_1->RowCount() == 0) return;
  const Value& ultimo = shared->ss_ultimo_periodo;
  const std::string id = ultimo.is_null() ? std::string() : ultimo.as_string();
  int64_t row = dw_1->Find("id_periodo_mensual='" + id + "'", 1, 999999);
  // Without a match the last row is marked: row 5 of five. The return on an empty list above
  // ensures that this row exists.
  wf_marcar_fila(row > 0 ? row : dw_1->RowCount());
}

void ws_periodos_mensuales_abiert_operados::create() {
  Super::create();
  dw_1->DataObject("d_periodos_mensuales_abiert_operados");
}

void ws_periodos_mensuales_abiert_operados::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("periodos_anuales_nombre_corto");
  wf_agregar_columna_busqueda("string(correlativo)");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
