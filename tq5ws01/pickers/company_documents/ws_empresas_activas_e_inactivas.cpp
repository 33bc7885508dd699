/*
 * Lists the user's companies and answers the chosen one, leaving the loading, the answer and the
 * timer to helpers shared in empresas. Opening posts ue_postopen, which starts the timer, and
 * timer then counts in ii_ticks. The ib_escape flag set while loading later decides whether Esc
 * closes from the search box.
 */
#include "tq5ws01/pickers/company_documents/ws_empresas_activas_e_inactivas.h"

#include "common/registry.h"
#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_comun.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_empresas_activas_e_inactivas)
TQ5_REGISTER_CLASS(ws_empresas_activas_e_inactivas)

void ws_empresas_activas_e_inactivas::wf_recuperar(Value parameter) {
  // Only ever set, not cleared: a later reload with another parameter keeps the mode.
  if (empresas::es_escape(parameter)) ib_escape = true;
  empresas::cargar_empresas_del_usuario(*this, ib_escape, false);
}

void ws_empresas_activas_e_inactivas::wf_cambiar_Retorno(int64_t row) { empresas::retorno_empresa(*this, row); }

void ws_empresas_activas_e_inactivas::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_empresas_activas_e_inactivas::ue_postopen() {
  Super::ue_postopen();
  empresas::iniciar_temporizador(*this);
}

void ws_empresas_activas_e_inactivas::create() {
  Super::create();
  dw_1->DataObject("d_empresas_activas_e_inactivas");
}

void ws_empresas_activas_e_inactivas::open() {
  Super::open();
  // Posted and not called, so the timer starts after the opening has finished.
  PostEvent("ue_postopen");
}

void ws_empresas_activas_e_inactivas::timer() { empresas::contar_tic(*this, ii_ticks); }

void ws_empresas_activas_e_inactivas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("nombre");
}

long ws_empresas_activas_e_inactivas::dw_1_ue_tecla(int key, int keyflags) { return empresas::tecla_lista(*this); }

// Keys are read by their state: a key being released is no longer held, so this
// handler acts only on the keys held while another one is let go.
int ws_empresas_activas_e_inactivas::sle_buscar_keyup(int key, int keyflags) {
  if (KeyDown(Key::Escape) && ib_escape) {
    // The answer is emptied before the posted close runs, and the return keeps the other keys from
    // acting.
    is_retorno = Value("");
    PostEvent("ue_Cerrar");
    return 0;
  }
  // Separate tests, so several held keys each act on one release.
  if (KeyDown(Key::UpArrow)) wf_mover_fila(-1);
  if (KeyDown(Key::DownArrow)) wf_mover_fila(1);
  if (KeyDown(Key::Enter) && ib_enter_selecciona) PostEvent("ue_seleccionar");
  return 0;
}

}  // namespace tq5::pickers
