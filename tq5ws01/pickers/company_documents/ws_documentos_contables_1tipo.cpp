/*
 * Lists the documents of one type by passing the opening parameter whole to Retrieve and naming
 * six columns for the search box; marking and answering are left to ws_basica_clave, which gets
 * the key column's name from columna_clave.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_1tipo.h"

#include "common/datawindow_control.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_contables_1tipo)
TQ5_REGISTER_CLASS(ws_documentos_contables_1tipo)

void ws_documentos_contables_1tipo::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

void ws_documentos_contables_1tipo::create() {
  Super::create();
  Title("Documentos contables del tipo");
  dw_1->DataObject("d_documentos_contables_1tipo");
}

void ws_documentos_contables_1tipo::dw_1_constructor() {
  Super::dw_1_constructor();
  // The first entry is an expression that turns the number into text, so that typed text can match
  // it.
  for (const char* c : {"string(secuencia_mes_fiscal)", "abreviatura", "referencia", "serie", "numero", "descripcion"})
    wf_agregar_columna_busqueda(c);
}

}  // namespace tq5::pickers
