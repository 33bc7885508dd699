/*
 * Records the id_documento of a row retrieved for gs_empresa and the open parameter. Because
 * marking touches nothing but is_retorno, the recorded key and the list's current row can drift
 * apart; a double-click brings them together again, and ue_seleccionar answers the recorded key.
 */
#include "tq5ws01/pickers/master_data/ws_tiposdedocumento_empresa.h"

#include "common/host/context.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_tiposdedocumento_empresa)
TQ5_REGISTER_CLASS(ws_tiposdedocumento_empresa)

void ws_tiposdedocumento_empresa::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_tiposdedocumento_empresa::wf_marcar_fila(int64_t row) { wf_cambiar_Retorno(row); }

void ws_tiposdedocumento_empresa::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_documento");
}

void ws_tiposdedocumento_empresa::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa, parameter); }

void ws_tiposdedocumento_empresa::create() {
  Super::create();
  dw_1->DataObject("d_tiposdedocumento_empresa");
}

void ws_tiposdedocumento_empresa::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

long ws_tiposdedocumento_empresa::dw_1_doubleclicked(int64_t row, std::string dwo) {
  // The row argument is 0 for a double-click outside the rows, while the current row may still be
  // 2; that row is then marked.
  const int64_t actual = dw_1->GetRow();
  if (!KeyDown(Key::Shift)) {
    // An empty list has no current row, so the key stays as it was.
    if (actual > 0) wf_marcar_fila(actual);
    return 0;
  }
  mostrar_ayudas_de_lista();
  return 0;
}

}  // namespace tq5::pickers
