/*
 * Lists document types across companies and answers with a composite key: wf_cambiar_Retorno joins
 * the two ids of a row, and the caller separates them again at the first separator.
 */
#include "tq5ws01/pickers/master_data/ws_tipos_documentos_todas_empresas.h"

#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_tipos_documentos_todas_empresas)
TQ5_REGISTER_CLASS(ws_tipos_documentos_todas_empresas)

void ws_tipos_documentos_todas_empresas::wf_cambiar_Retorno(int64_t row) {
  // EMP-A and TD-A-FC give a key of 5 + 10 + 7 = 22 characters. Splitting at the first separator
  // relies on company ids without a dollar sign.
  is_retorno = dw_1->GetItemString(row, "id_empresa") + Value("$$$$$$$$$$") + dw_1->GetItemString(row, "id_documento");
}

void ws_tipos_documentos_todas_empresas::wf_recuperar(Value parameter) { dw_1->Retrieve(); }

void ws_tipos_documentos_todas_empresas::create() {
  Super::create();
  dw_1->DataObject("d_tipos_documentos_todas_empresas");
}

void ws_tipos_documentos_todas_empresas::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("id_empresa");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
