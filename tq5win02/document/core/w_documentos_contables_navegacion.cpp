// Choosing and moving between the documents of the accounting document window.
#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

namespace {

// wf_navegar steps through the rows of this definition in the order it returns them, so its sort
// decides which document counts as previous or next.
constexpr const char* kDefinicionNavegacion = "dws_documentos_contables_1_periodo";
constexpr const char* kLookupDocumentos = "ws_documentos_contables";
constexpr const char* kLookupTipos = "ws_documentos_periodo";
constexpr const char* kPreguntaPerderCambios =
    "El documento tiene cambios que no han sido guardados. ¿Desea perder los cambios?";

}  // namespace

void w_documentos_contables::ue_documento_anterior() {
  const int64_t fila = idw_encabezado->GetRow();
  if (fila == 0) return;
  const DWItemStatus estado = idw_encabezado->GetItemStatus(fila, 0, DWBuffer::Primary);
  // A header that has not been stored yet has no row of its own in the navigation list, so there
  // is no neighbour to move to.
  if (estado == DWItemStatus::New || estado == DWItemStatus::NewModified) return;
  // The question appears only when there are changes; answer 2, "No", keeps the document on
  // screen.
  if (wf_hay_cambios() && gf_pregunta(kPreguntaPerderCambios, "Si", "No", 2) == 2) return;
  wf_navegar(-1);
}

void w_documentos_contables::ue_documento_proximo() {
  const int64_t fila = idw_encabezado->GetRow();
  if (fila == 0) {
    wf_navegar(+1);
    return;
  }
  const DWItemStatus estado = idw_encabezado->GetItemStatus(fila, 0, DWBuffer::Primary);
  if (estado == DWItemStatus::New || estado == DWItemStatus::NewModified) return;
  if (wf_hay_cambios() && gf_pregunta(kPreguntaPerderCambios, "Si", "No", 2) == 2) return;
  wf_navegar(+1);
}

int w_documentos_contables::wf_navegar(long desplazamiento) {
  DataStoreRef lista = CreateDataStore(kDefinicionNavegacion);
  lista->SetTransObject(&gnv_transaccion.of_transaccion());
  const Value actual =
      idw_encabezado->GetRow() == 1 ? idw_encabezado->GetItemString(1, "id_documento_contable") : Value("");
  // A failed retrieve counts as an empty list.
  if (lista->Retrieve(is_periodo, is_tipo_documento) < 1) {
    Destroy(lista);
    return -1;
  }
  int64_t fila = 1;
  if (!vacio(actual)) {
    // The search covers rows 1 to 99999; zero (not found) and negative results (errors) both end
    // the move with -1.
    fila = lista->Find("id_documento_contable='" + lit(actual) + "'", 1, 99999);
    if (fila <= 0) {
      Destroy(lista);
      return -1;
    }
  }
  fila += desplazamiento;
  // The target is clamped to the list: on row 3 of 3, +1 gives 4 and falls back to 3. That is the
  // document already on screen, so the comparison below skips the reload, yet the result is still
  // 1.
  if (fila < 1) {
    fila = 1;
  } else if (fila > lista->RowCount()) {
    fila = lista->RowCount();
  }
  const Value destino = lista->GetItemString(fila, "id_documento_contable");
  if (!destino.is_null() && !actual.is_null() && destino.as_string() != actual.as_string()) {
    wf_cargar_documento(destino);
  }
  Destroy(lista);
  return 1;
}

void w_documentos_contables::ue_abrir() {
  Value actual("");
  if (idw_encabezado->GetRow() == 1) {
    const DWItemStatus estado = idw_encabezado->GetItemStatus(1, 0, DWBuffer::Primary);
    // Just a stored document passes its id to the lookup; an unsaved one leaves the last part
    // empty. A full parameter looks like "PM-T-03.TD-PD.DOC-1".
    if (estado == DWItemStatus::NotModified || estado == DWItemStatus::DataModified) {
      actual = idw_encabezado->GetItemString(1, "id_documento_contable");
    }
  }
  OpenWithParm(kLookupDocumentos, is_periodo + Value(".") + is_tipo_documento + Value(".") + actual);
  const Value elegido = Message().StringParm;
  if (vacio(elegido)) return;
  // Loading drops the unsaved changes of the document on screen: ask first.
  if (wf_hay_cambios() && gf_pregunta(kPreguntaPerderCambios, "Si", "No", 2) == 2) return;
  wf_cargar_documento(elegido);
}

void w_documentos_contables::ue_seleccionar_documento() {
  // Text still being typed must reach the buffers first, or the change check further down would
  // miss it. A rejected edit stops here, before the lookup opens.
  if (idw_encabezado->AcceptText() == -1) return;
  if (idw_detalle->AcceptText() == -1) return;
  OpenWithParm(kLookupTipos, is_periodo);
  const Value tipo = Message().StringParm;
  if (vacio(tipo)) return;
  // This has to precede the resets, which throw away the rows that a save would need. Result -1
  // leaves the window as it was.
  if (wf_preguntar_salvar(false) == -1) return;
  idw_encabezado->Reset();
  idw_detalle->Reset();
  // Clears the default description, so lines inserted under the new type do not start with the
  // earlier text.
  idw_detalle->Modify("descripcion.initial=''");
  st_campo->Text("");
  wf_configurar_tipo_documento(tipo);
}

}  // namespace tq5
