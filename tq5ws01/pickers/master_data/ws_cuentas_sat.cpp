/*
 * Lists the SAT accounts and keeps the last accepted id in class-wide state, which outlives each
 * window. Opening posts ue_postopen, so the remembered row is marked once open has finished;
 * marking it also refreshes is_retorno, which accepting then returns.
 */
#include "tq5ws01/pickers/master_data/ws_cuentas_sat.h"

#include <string>

#include "common/host/context.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentas_sat)
TQ5_REGISTER_CLASS(ws_cuentas_sat)

void ws_cuentas_sat::ue_seleccionar() {
  // Accepting the blank row or an empty id leaves the earlier remembered account in place.
  if (!is_retorno.is_null() && !is_retorno.as_string().empty() && is_retorno.as_string() != selection::kSinClave)
    shared->ss_ultima_cuenta_sat = is_retorno;
  CloseWithReturn(*this, is_retorno);
}

// The id goes into the find expression as it is: one that does not evaluate finds
// nothing, and the blank row stays marked.
void ws_cuentas_sat::ue_postopen() {
  Super::ue_postopen();
  const Value& ultima = shared->ss_ultima_cuenta_sat;
  if (ultima.is_null() || ultima.as_string().empty()) return;
  const int64_t row = dw_1->Find("id_cuenta_sat='" + ultima.as_string() + "'", 1, 9999);
  if (row > 0) wf_marcar_fila(row);
}

void ws_cuentas_sat::wf_cambiar_Retorno(int64_t row) {
  is_retorno = selection::clave_o_sin_clave(dw_1->GetItemString(row, "id_cuenta_sat"));
}

void ws_cuentas_sat::wf_recuperar(Value parameter) {
  dw_1->Retrieve(gs_empresa);
  // Inserted after the retrieve to stay on top; its null id becomes the sentinel in
  // wf_cambiar_Retorno.
  dw_1->InsertRow(1);
}

void ws_cuentas_sat::create() {
  Super::create();
  dw_1->DataObject("d_cuentas_sat");
}

void ws_cuentas_sat::open() {
  Super::open();
  PostEvent("ue_postopen");
}

void ws_cuentas_sat::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_cuenta_sat");
  wf_agregar_columna_busqueda("n1_nombre");
  wf_agregar_columna_busqueda("n2_nombre");
  wf_agregar_columna_busqueda("n3_nombre");
}

long ws_cuentas_sat::dw_1_ue_tecla(int key, int keyflags) {
  if (KeyDown(Key::UpArrow)) wf_mover_fila(-1);
  if (KeyDown(Key::DownArrow)) wf_mover_fila(1);
  // Posted rather than called, so this key handler finishes before the window closes.
  if (KeyDown(Key::Enter)) PostEvent("ue_seleccionar");
  return 0;
}

}  // namespace tq5::pickers
