/*
 * Lists companies by handing the opening parameter straight to the retrieval, and keeps the marked
 * row's id_empresa as the answer.
 */
#include "tq5ws01/pickers/company_documents/ws_empresas_para_copiar_nomenclatura.h"

#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_empresas_para_copiar_nomenclatura)
TQ5_REGISTER_CLASS(ws_empresas_para_copiar_nomenclatura)

void ws_empresas_para_copiar_nomenclatura::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

void ws_empresas_para_copiar_nomenclatura::wf_cambiar_Retorno(int64_t row) {
  // No sentinel: a null key stays null, where the other company lookups answer "(NULL!ID)".
  is_retorno = dw_1->GetItemString(row, "id_empresa");
}

void ws_empresas_para_copiar_nomenclatura::create() {
  Super::create();
  dw_1->DataObject("d_empresas_para_copiar_nomenclatura");
}

void ws_empresas_para_copiar_nomenclatura::dw_1_constructor() {
  Super::dw_1_constructor();
  // Text typed in the search box is looked for in these three columns.
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
