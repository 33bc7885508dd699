/*
 * Fills the list with the bank accounts of gs_empresa and names the two searched columns, leaving
 * marking, accepting and closing to ws_basica_clave, which reads the key through columna_clave.
 */
#include "tq5ws01/pickers/master_data/ws_cuentabancarias.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_cuentabancarias)
TQ5_REGISTER_CLASS(ws_cuentabancarias)

void ws_cuentabancarias::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_cuentabancarias::create() {
  Super::create();
  dw_1->DataObject("d_cuentabancarias");
}

void ws_cuentabancarias::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
