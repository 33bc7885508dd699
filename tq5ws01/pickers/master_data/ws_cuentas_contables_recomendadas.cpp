/*
 * Lists the accounts recommended for one document, whose type and NIT arrive as a structure while
 * the order flag arrives as text. Opening copies the structure into istr_cuenta_recomendada before
 * the base takes over, and the load reads it from there.
 */
#include "tq5ws01/pickers/master_data/ws_cuentas_contables_recomendadas.h"

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/registry.h"
#include "tq5ws01/pickers/master_data/cuentas_comun.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentas_contables_recomendadas)
TQ5_REGISTER_CLASS(ws_cuentas_contables_recomendadas)

void ws_cuentas_contables_recomendadas::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "cuenta");
}

void ws_cuentas_contables_recomendadas::wf_recuperar(Value parameter) {
  const Value flag = cuentas::bandera(parameter);
  const Value mask_argument = gf_mascara_para_sql(gs_mascara_cuenta);
  cuentas::fijar_mascara(*dw_1);
  // Dereferencing an empty optional would be undefined, so the load stops with a named runtime
  // error before retrieving; the list then keeps no rows.
  if (!istr_cuenta_recomendada)
    throw RuntimeError("Referencia a un objeto que no existe: istr_cuenta_recomendada");
  dw_1->Retrieve(gs_empresa, istr_cuenta_recomendada->id_tipo_documento, istr_cuenta_recomendada->nit_documento,
                 mask_argument, gi_nivel_cuentas);
  cuentas::ordenar(*dw_1, flag);
}

void ws_cuentas_contables_recomendadas::create() {
  Super::create();
  st_texto_hint = &add_control<StaticText>("st_texto_hint");
  dw_1->DataObject("d_cuentas_contables_recomendadas");
}

void ws_cuentas_contables_recomendadas::open() {
  // Copied before Super::open so that the load finds it in place. A parameter of another class, or
  // none, gives a null pointer and leaves the member empty.
  if (const auto* parametro = Message().PowerObjectParm.structure<str_cuenta_recomendada>())
    istr_cuenta_recomendada = *parametro;
  Super::open();
}

void ws_cuentas_contables_recomendadas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("cuenta");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("cuenta_con_mascara");
}

}  // namespace tq5::pickers
