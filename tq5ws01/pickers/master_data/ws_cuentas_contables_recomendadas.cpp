#include "tq5ws01/pickers/master_data/ws_cuentas_contables_recomendadas.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentas_contables_recomendadas)
TQ5_REGISTER_CLASS(ws_cuentas_contables_recomendadas)

void ws_cuentas_contables_recomendadas::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "cuenta");
}

void ws_cuentas_contables_recomendadas::wf_recuperar(Value parameter) {
  const Value flag = Upper(Left(parameter, Value(int64_t{1})));
  const Value mask_argument = gf_mascara_para_sql(gs_mascara_cuenta);
  dw_1->Modify("cuenta.editmask.mask='" + lit(gs_mascara_cuenta) + "'");
  if (!istr_cuenta_recomendada)
    throw RuntimeError("Referencia a un objeto que no existe: istr_cuenta_recomendada");
  dw_1->Retrieve(gs_empresa, istr_cuenta_recomendada->id_tipo_documento, istr_cuenta_recomendada->nit_documento,
                 mask_argument, gi_nivel_cuentas);
  if (!flag.is_null() && flag.as_string() == "D") {
    dw_1->SetSort("cuenta  D");
    dw_1->Sort();
  }
}

void ws_cuentas_contables_recomendadas::create() {
  Super::create();
  st_texto_hint = &add_control<StaticText>("st_texto_hint");
  dw_1->DataObject("d_cuentas_contables_recomendadas");
}

void ws_cuentas_contables_recomendadas::open() {
  if (const auto* parametro = Message().PowerObjectParm.structure<str_cuenta_recomendada>())
    istr_cuenta_recomendada = *parametro;
  wf_recuperar(Message().StringParm);
  fijar_indicador_fila();
  if (dw_1->RowCount() != 0) wf_marcar_fila(1);
  sle_buscar->SetFocus();
}

void ws_cuentas_contables_recomendadas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("cuenta");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("cuenta_con_mascara");
}

}  // namespace tq5::pickers
