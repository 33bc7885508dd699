// Deleting and voiding the document of the accounting document window.
#include "common/builtins.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

// Passes the window's delete and void commands on to the lists that carry them out.
// ue_eliminar_detalle picks the list by ii_dw_activo, while ue_eliminar and wf_anular_documento
// trigger events of the header. The void checks the state first, then whether the row was saved,
// then the reversal, and asks the user only when these pass. Both predicates read the header's
// current row.
void w_documentos_contables::ue_anular() { wf_anular_documento(true); }

void w_documentos_contables::ue_eliminar_detalle() {
  is_operacion = "M";
  // Any other value, such as 0, 1 or 5, deletes nothing, though is_operacion has been set by then.
  switch (ii_dw_activo) {
    case 2:
      idw_detalle->TriggerEvent("ue_eliminar_fila");
      break;
    case 3:
      idw_cxx_1->TriggerEvent("ue_eliminar_fila");
      break;
    case 4:
      idw_cxx_2->TriggerEvent("ue_eliminar_fila");
      break;
    default:
      break;
  }
}

void w_documentos_contables::ue_eliminar() {
  is_operacion = "M";
  idw_encabezado->TriggerEvent("ue_eliminar");
}

bool w_documentos_contables::wf_estado_es(Value estado) {
  if (idw_encabezado->GetRow() == 0) return false;
  const Value actual = idw_encabezado->GetItemString(idw_encabezado->GetRow(), "estado_del_documento");
  if (actual.is_null() || estado.is_null()) return false;
  return actual.as_string() == estado.to_display();
}

bool w_documentos_contables::wf_tiene_reversion() {
  if (idw_encabezado->GetRow() == 0) return false;
  return !idw_encabezado->GetItemString(idw_encabezado->GetRow(), "idf_documento_anulacion").is_null();
}

void w_documentos_contables::wf_anular_documento(bool mensaje_estandar) {
  if (idw_encabezado->GetRow() == 0) return;
  // A voided document, or one without state, is not voided again.
  if (!wf_estado_es("1")) return;
  // Column 0 asks for the status of the whole row; New and NewModified both mean that the database
  // does not hold it yet.
  const DWItemStatus estado = idw_encabezado->GetItemStatus(1, 0, DWBuffer::Primary);
  if (estado == DWItemStatus::New || estado == DWItemStatus::NewModified) {
    MessageBox("Lo lamento", "No puedo anular  un documento que no ha sido grabado");
    return;
  }
  if (wf_tiene_reversion()) {
    MessageBox("Lo lamento", "No puedo anular un documento que tiene reversión");
    return;
  }
  int respuesta = 0;
  if (mensaje_estandar) {
    respuesta = MessageBox("Operación delicada...", "¿Está seguro que desea hacer una ANULACIÓN POR REDUCCIÓN A CERO?",
                           Icon::Question, Buttons::YesNo, 2);
  } else {
    str_pregunta_botones pregunta;
    pregunta.texto = "ANULACIÓN\n¿Desea anular el documento?";
    pregunta.boton1 = "SI anular";
    pregunta.boton2 = "NO anular";
    pregunta.boton3 = "";
    pregunta.boton_defecto = 2;
    OpenWithParm(kVentanaPregunta, pregunta);
    // The answer comes back as text in StringParm, so "2" becomes 2, the number that MessageBox
    // gives for No.
    respuesta = static_cast<int>(Integer(Message().StringParm).as_long());
  }
  if (respuesta == 2) return;
  idw_encabezado->TriggerEvent("ue_anular");
}

}  // namespace tq5
