/*
 * Lists the monthly periods of gs_empresa and closes with the key held in is_retorno.
 * wf_cambiar_Retorno copies a row's key there, and ue_seleccionar stores it class-wide in
 * shared->ss_ultimo_periodo before closing. The next wf_recuperar reads that value to decide which
 * row to mark.
 */
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_periodos_mensuales)
TQ5_REGISTER_CLASS(ws_periodos_mensuales)

void ws_periodos_mensuales::ue_seleccionar() {
  shared->ss_ultimo_periodo = is_retorno;
  CloseWithReturn(*this, is_retorno);
}

void ws_periodos_mensuales::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, "id_periodo_mensual");
}

void ws_periodos_mensuales::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa);
  if (dw_1->RowCount() == 0) return;
  const Value& ultimo = shared->ss_ultimo_periodo;
  if (!ultimo.is_null() && !ultimo.as_string().empty()) {
    int64_t row = dw_1->Find("id_periodo_mensual='" + ultimo.as_string() + "'", 1, 999999);
    // A remembered period that this list lacks, such as one of another company, falls back to row
    // 1.
    wf_marcar_fila(row > 0 ? row : 1);
    return;
  }
  int64_t row = dw_1->Find("not isnull(conteo_de_documentos)", 1, 999999);
  if (row > 0) wf_marcar_fila(row);
}

void ws_periodos_mensuales::create() {
  Super::create();
  dw_1->DataObject("d_periodos_mensuales");
}

void ws_periodos_mensuales::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("periodos_anuales_nombre_corto");
  wf_agregar_columna_busqueda("string(correlativo)");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
