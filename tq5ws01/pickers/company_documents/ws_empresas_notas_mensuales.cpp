/*
 * Fills a company list according to the opening parameter, keeps the marked row's key as the
 * answer and closes with it. A posted event then starts the timer and marks the remembered
 * company, replacing the mark that opening leaves on row 1. The empresas helpers do most of the
 * work on the window passed to them.
 */
#include "tq5ws01/pickers/company_documents/ws_empresas_notas_mensuales.h"

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/empresas_comun.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_empresas_notas_mensuales)
TQ5_REGISTER_CLASS(ws_empresas_notas_mensuales)

void ws_empresas_notas_mensuales::wf_recuperar(Value parameter) {
  // The match is exact: "escape", "" and null all leave the flag off and get the blank row.
  if (empresas::es_escape(parameter)) ib_escape = true;
  empresas::cargar_empresas_del_usuario(*this, ib_escape, false);
}

void ws_empresas_notas_mensuales::wf_cambiar_Retorno(int64_t row) { empresas::retorno_empresa(*this, row); }

void ws_empresas_notas_mensuales::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

// The remembered value is the id looked for, as it is.
void ws_empresas_notas_mensuales::ue_postopen() {
  Super::ue_postopen();
  empresas::iniciar_temporizador(*this);
  empresas::preseleccionar_empresa(*this, gf_ultimo_valor(gs_usuario, Value(empresas::kClaveEmpresa)));
}

void ws_empresas_notas_mensuales::create() {
  Super::create();
  dw_1->DataObject("d_empresas_notas_mensuales");
}

void ws_empresas_notas_mensuales::open() {
  Super::open();
  PostEvent("ue_postopen");
}

// The first tick, 500 ms after the timer starts, arms Enter in the search box and stops the timer.
void ws_empresas_notas_mensuales::timer() { empresas::contar_tic(*this, ii_ticks); }

void ws_empresas_notas_mensuales::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("nombre");
}

long ws_empresas_notas_mensuales::dw_1_ue_tecla(int key, int keyflags) { return empresas::tecla_lista(*this); }

}  // namespace tq5::pickers
