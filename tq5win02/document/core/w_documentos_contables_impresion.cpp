// The printouts of the accounting document window: sheets of the frame that receive
// the document's id, as the header's related documents are.
#include "common/host/windows.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

void w_documentos_contables::abrir_hoja_del_documento(std::string_view ventana) {
  if (idw_encabezado->RowCount() == 0) return;
  const Value id = idw_encabezado->GetItemString(1, "id_documento_contable");
  if (id.is_null()) return;
  Window* marco = ParentWindow();
  OpenSheetWithParm(ventana, id, marco ? *marco : static_cast<Window&>(*gw_marco));
}

void w_documentos_contables::ue_imprimir() { abrir_hoja_del_documento(kVentanaImpresionAlterna); }

void w_documentos_contables::ue_imprimir2() { abrir_hoja_del_documento(kVentanaImpresion); }

}  // namespace tq5
