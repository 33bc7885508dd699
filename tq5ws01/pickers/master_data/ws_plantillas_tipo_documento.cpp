/*
 * Passes the open parameter to the list's query and answers with a document key: marking a row
 * stores its id in is_retorno, and ue_seleccionar closes with whatever is stored there.
 */
#include "tq5ws01/pickers/master_data/ws_plantillas_tipo_documento.h"

#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_plantillas_tipo_documento)
TQ5_REGISTER_CLASS(ws_plantillas_tipo_documento)

void ws_plantillas_tipo_documento::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_plantillas_tipo_documento::wf_cambiar_Retorno(int64_t row) {
  // Rows count from 1, so a row of 0 means no row and must not reach GetItemString.
  if (row >= 1) is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

void ws_plantillas_tipo_documento::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

void ws_plantillas_tipo_documento::create() {
  Super::create();
  dw_1->DataObject("d_plantillas_tipo_documento");
}

void ws_plantillas_tipo_documento::dw_1_constructor() {
  Super::dw_1_constructor();
  // Only these two columns are searched; typing a document id such as DOC-T1 leaves no row.
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("razon_social");
}

}  // namespace tq5::pickers
