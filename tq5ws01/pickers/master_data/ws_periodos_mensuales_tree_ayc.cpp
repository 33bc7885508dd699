/*
 * Shows the monthly periods of gs_empresa as a tree and closes with the key in is_retorno.
 * wf_recuperar just moves the current row; open then marks that row, so the retrieval must come
 * first. Nothing is kept for the next opening.
 */
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales_tree_ayc.h"

#include "common/host/context.h"
#include "common/message.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_periodos_mensuales_tree_ayc)
TQ5_REGISTER_CLASS(ws_periodos_mensuales_tree_ayc)

void ws_periodos_mensuales_tree_ayc::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_periodos_mensuales_tree_ayc::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, "id_periodo_mensual");
}

void ws_periodos_mensuales_tree_ayc::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa);
  if (dw_1->RowCount() == 0) return;
  dw_1->Expand(1, 1);
  int64_t row = dw_1->Find("not isnull(periodos_mensuales_sq_doctos_en_periodo)", 1, 99999);
  if (row > 0) {
    // If February 2031, in row 2, is the first period with documents, row 2 becomes current.
    dw_1->SetRow(row);
    dw_1->ScrollToRow(row);
  }
}

void ws_periodos_mensuales_tree_ayc::create() {
  Super::create();
  dw_1->DataObject("d_periodos_mensuales_tree_ayc");
}

void ws_periodos_mensuales_tree_ayc::open() {
  wf_recuperar(Message().StringParm);
  fijar_indicador_fila();
  // An empty list has no current row to mark, so is_retorno is left as it was.
  if (dw_1->RowCount() > 0) wf_marcar_fila(dw_1->GetRow());
  sle_buscar->SetFocus();
}

void ws_periodos_mensuales_tree_ayc::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("periodos_anuales_nombre_corto");
  wf_agregar_columna_busqueda("string(correlativo)");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
