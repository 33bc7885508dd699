// The printouts of the accounting document window: sheets of the frame that receive
// the document's id.
#include "common/host/windows.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

void abrir_impresion(w_documentos_contables& w, std::string_view ventana) {
  if (w.idw_encabezado->RowCount() == 0) return;
  const Value id = w.idw_encabezado->GetItemString(1, "id_documento_contable");
  if (id.is_null()) return;
  Window* marco = w.ParentWindow();
  OpenSheetWithParm(ventana, id, marco ? *marco : static_cast<Window&>(*gw_marco));
}

}  // namespace

void w_documentos_contables::ue_imprimir() { abrir_impresion(*this, kVentanaImpresionAlterna); }

void w_documentos_contables::ue_imprimir2() { abrir_impresion(*this, kVentanaImpresion); }

}  // namespace tq5
