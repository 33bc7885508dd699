/*
 * Lists the monthly periods of gs_empresa and lets the opening parameter decide whether a row is
 * marked at once. is_retorno, filled by wf_cambiar_Retorno, goes straight to CloseWithReturn, so
 * nothing is remembered for the next opening.
 */
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_abiertos_cerrados.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_periodos_mensuales_abiertos_cerrados)
TQ5_REGISTER_CLASS(ws_periodos_mensuales_abiertos_cerrados)

void ws_periodos_mensuales_abiertos_cerrados::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_periodos_mensuales_abiertos_cerrados::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, "id_periodo_mensual");
}

void ws_periodos_mensuales_abiertos_cerrados::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa);
  const int64_t filas = dw_1->RowCount();
  if (filas == 0) return;
  // The comparison is case-sensitive: "operado" marks nothing.
  if (parameter.is_null() || parameter.as_string() != "OPERADO") return;
  int64_t row = 1;
  for (; row <= filas; ++row)
    if (!dw_1->GetItemNumber(row, "periodos_mensuales_sq_doctos_en_periodo").is_null()) break;
  // When no row has a count, the loop ends at filas + 1 (3 for two rows), and this test keeps that
  // number from being marked.
  if (row <= filas) wf_marcar_fila(row);
}

void ws_periodos_mensuales_abiertos_cerrados::create() {
  Super::create();
  dw_1->DataObject("d_periodos_mensuales_abiertos_cerrados");
}

void ws_periodos_mensuales_abiertos_cerrados::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("periodos_anuales_nombre_corto");
  wf_agregar_columna_busqueda("string(correlativo)");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
