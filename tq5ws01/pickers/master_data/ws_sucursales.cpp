/*
 * Lists the rows retrieved for gs_empresa and lets held keys drive them: dw_1_ue_tecla moves
 * through the rows or posts ue_seleccionar, which closes with the key last stored in is_retorno.
 */
#include "tq5ws01/pickers/master_data/ws_sucursales.h"

#include "common/host/context.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_sucursales)
TQ5_REGISTER_CLASS(ws_sucursales)

void ws_sucursales::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_sucursales::wf_cambiar_Retorno(int64_t row) {
  // A null number becomes a text of its own, so the caller can tell a chosen branch without a
  // number from no choice at all.
  is_retorno = selection::clave_o_sin_clave(dw_1->GetItemString(row, "sucursal"));
}

void ws_sucursales::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_sucursales::create() {
  Super::create();
  dw_1->DataObject("d_sucursales");
}

void ws_sucursales::open() {
  Super::open();
  // Posted, so it runs from the message queue after this open has returned.
  PostEvent("ue_postopen");
}

void ws_sucursales::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("nombre");
}

long ws_sucursales::dw_1_ue_tecla(int key, int keyflags) {
  if (KeyDown(Key::UpArrow)) wf_mover_fila(-1);
  if (KeyDown(Key::DownArrow)) wf_mover_fila(1);
  // Posted after the moves, so Enter held with Down on row 1 answers row 2.
  if (KeyDown(Key::Enter)) PostEvent("ue_seleccionar");
  return 0;
}

}  // namespace tq5::pickers
