/*
 * Fills the monthly-note list from the opening parameter and gives the marked row's id_nota back
 * to the caller. Opening posts ue_postopen, which arms a timer through empresas; its ticks are
 * counted in ii_ticks, and keys in the list go to the handler shared there.
 */
#include "tq5ws01/pickers/company_documents/ws_notas_mensuales1.h"

#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/empresas_comun.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_notas_mensuales1)
TQ5_REGISTER_CLASS(ws_notas_mensuales1)

void ws_notas_mensuales1::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

void ws_notas_mensuales1::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_nota");
  // A null key is turned into the empty text, so the caller does not receive null.
  if (is_retorno.is_null()) is_retorno = Value("");
}

void ws_notas_mensuales1::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

// Only the arming of Enter: nothing is preselected.
void ws_notas_mensuales1::ue_postopen() {
  Super::ue_postopen();
  empresas::iniciar_temporizador(*this);
}

void ws_notas_mensuales1::create() {
  Super::create();
  dw_1->DataObject("d_notas_mensuales");
}

void ws_notas_mensuales1::open() {
  Super::open();
  // Posted rather than called, so the handler runs only after open has returned.
  PostEvent("ue_postopen");
}

void ws_notas_mensuales1::timer() { empresas::contar_tic(*this, ii_ticks); }

void ws_notas_mensuales1::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("nombre");
}

long ws_notas_mensuales1::dw_1_ue_tecla(int key, int keyflags) { return empresas::tecla_lista(*this); }

}  // namespace tq5::pickers
