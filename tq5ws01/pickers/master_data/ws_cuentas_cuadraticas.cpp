/*
 * Fills the list in two steps, a retrieve and then one inserted row, and takes the marked row's id
 * unchanged as the answer.
 */
#include "tq5ws01/pickers/master_data/ws_cuentas_cuadraticas.h"

#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentas_cuadraticas)
TQ5_REGISTER_CLASS(ws_cuentas_cuadraticas)

void ws_cuentas_cuadraticas::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_cuenta_cuadratica");
}

void ws_cuentas_cuadraticas::wf_recuperar(Value parameter) {
  dw_1->Retrieve();
  // Inserted after the retrieve, so it lands above the stored rows; only nombre is set, so its id
  // stays null and accepting it answers null.
  const int64_t row = dw_1->InsertRow(1);
  dw_1->SetItem(row, "nombre", Value("Sin cuenta cuadrática"));
}

void ws_cuentas_cuadraticas::create() {
  Super::create();
  dw_1->DataObject("d_cuentas_cuadraticas");
}

void ws_cuentas_cuadraticas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_cuenta_cuadratica");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
