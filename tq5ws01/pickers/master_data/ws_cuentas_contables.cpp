/*
 * Loads three account lists that differ in their layout, arguments and answered column. Each load
 * splits the opening text into flag and rest, builds the mask argument, sets the mask on the list,
 * retrieves and then sorts by the flag. Only ws_cuentas_contables goes on to look for a row, which
 * it leaves in il_fila_inicial for fila_al_abrir. The company, the mask and the account level come
 * from the shared globals, so they must be set before a window opens.
 */
#include "tq5ws01/pickers/master_data/ws_cuentas_contables.h"

#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "tq5ws01/pickers/master_data/cuentas_comun.h"

namespace tq5::pickers {

namespace {

// The text after the flag, at most 255 characters.
Value resto(const Value& parameter) { return Mid(parameter, Value(int64_t{2}), Value(int64_t{255})); }

}  // namespace

// --- ws_cuentas_contables ------------------------------------------------------------------

TQ5_HANDLERS(ws_cuentas_contables)
TQ5_REGISTER_CLASS(ws_cuentas_contables)

void ws_cuentas_contables::wf_cambiar_Retorno(int64_t row) { is_retorno = dw_1->GetItemString(row, "cuenta"); }

// The code goes into the find expression as it is: one that does not evaluate finds
// nothing, and row 1 is marked.
void ws_cuentas_contables::wf_recuperar(Value parameter) {
  const Value flag = cuentas::bandera(parameter);
  // Mid counts from 1, so starting at 2 skips the flag: "D1101" gives the code "1101", and "D"
  // alone gives "".
  const Value code = resto(parameter);
  const Value mask_argument = gf_mascara_para_sql(gs_mascara_cuenta);
  cuentas::fijar_mascara(*dw_1);
  dw_1->Retrieve(gs_empresa, mask_argument, gi_nivel_cuentas);
  cuentas::ordenar(*dw_1, flag);
  // Without a code il_fila_inicial keeps its initial 0, and fila_al_abrir then reports no row to
  // mark.
  if (!code.is_null() && !code.as_string().empty()) {
    // The search has to follow the sort, because the result is a position in the list: sorting
    // afterwards would leave il_fila_inicial pointing at another account. The upper limit 999999
    // stands for the end of the list.
    int64_t row = dw_1->Find("cuenta='" + code.as_string() + "'", 1, 999999);
    // Find gives 0 when nothing matches and a negative number on an error; both fall back to row
    // 1. A match at row 7 is kept as 7.
    il_fila_inicial = row > 0 ? row : 1;
  }
}

void ws_cuentas_contables::create() {
  Super::create();
  st_texto_hint = &add_control<StaticText>("st_texto_hint");
  dw_1->DataObject("d_cuentas_contables");
}

void ws_cuentas_contables::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("cuenta");
  wf_agregar_columna_busqueda("cuenta_con_mascara");
  wf_agregar_columna_busqueda("nombre");
}

// --- ws_cuentas_contables_no_bloqueadas -----------------------------------------------------

TQ5_HANDLERS(ws_cuentas_contables_no_bloqueadas)
TQ5_REGISTER_CLASS(ws_cuentas_contables_no_bloqueadas)

void ws_cuentas_contables_no_bloqueadas::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "cuenta");
}

void ws_cuentas_contables_no_bloqueadas::wf_recuperar(Value parameter) {
  // The flag is the only part of the parameter used here; fila_al_abrir is not overridden, so a
  // code after the flag has no effect on the marked row.
  const Value flag = cuentas::bandera(parameter);
  const Value mask_argument = gf_mascara_para_sql(gs_mascara_cuenta);
  cuentas::fijar_mascara(*dw_1);
  dw_1->Retrieve(gs_empresa, mask_argument, gi_nivel_cuentas);
  cuentas::ordenar(*dw_1, flag);
}

void ws_cuentas_contables_no_bloqueadas::create() {
  Super::create();
  st_texto_hint = &add_control<StaticText>("st_texto_hint");
  dw_1->DataObject("d_cuentas_contables_no_bloqueadas");
}

void ws_cuentas_contables_no_bloqueadas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("cuenta");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("cuenta_con_mascara");
}

// --- ws_cuentas_contables_usadas_periodo ---------------------------------------------------

TQ5_HANDLERS(ws_cuentas_contables_usadas_periodo)
TQ5_REGISTER_CLASS(ws_cuentas_contables_usadas_periodo)

void ws_cuentas_contables_usadas_periodo::wf_cambiar_Retorno(int64_t row) {
  // Unlike the two lookups above, this one answers the account's id and not its code, so a caller
  // can't swap one window for another without changing how it reads the answer.
  is_retorno = dw_1->GetItemString(row, "id_cuenta_contable");
}

void ws_cuentas_contables_usadas_periodo::wf_recuperar(Value parameter) {
  const Value flag = cuentas::bandera(parameter);
  const Value period = resto(parameter);
  const Value mask_argument = gf_mascara_para_sql(gs_mascara_cuenta);
  cuentas::fijar_mascara(*dw_1);
  // The period goes second, between the company and the mask. Arguments are matched by position,
  // so this order has to agree with the one the layout declares.
  dw_1->Retrieve(gs_empresa, period, mask_argument, gi_nivel_cuentas);
  cuentas::ordenar(*dw_1, flag);
}

void ws_cuentas_contables_usadas_periodo::create() {
  Super::create();
  dw_1->DataObject("d_cuentas_contables_usadas_periodo");
}

void ws_cuentas_contables_usadas_periodo::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("cuenta");
  wf_agregar_columna_busqueda("cuenta_con_mascara");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
