/*
 * Retrieves the NIT templates of gs_empresa, keeps the chosen row's nit in is_retorno and closes
 * with it on accepting.
 */
#include "tq5ws01/pickers/master_data/ws_plantillas_empresa.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_plantillas_empresa)
TQ5_REGISTER_CLASS(ws_plantillas_empresa)

void ws_plantillas_empresa::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_plantillas_empresa::wf_cambiar_Retorno(int64_t row) {
  if (row >= 1) is_retorno = dw_1->GetItemString(row, "nit");
}

void ws_plantillas_empresa::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_plantillas_empresa::create() {
  Super::create();
  dw_1->DataObject("d_plantillas_empresa");
}

void ws_plantillas_empresa::dw_1_constructor() {
  Super::dw_1_constructor();
  // Both columns are searched, so a template can be found by its number or by its razon_social.
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("razon_social");
}

}  // namespace tq5::pickers
