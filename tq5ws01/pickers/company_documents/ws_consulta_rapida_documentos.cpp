/*
 * Lists the current company's documents and, on acceptance, hands the chosen id to another window
 * instead of answering its caller. A click on numero, a double-click and the accept event all end
 * in ue_seleccionar, which works on the current row. The period's state decides which window
 * opens.
 */
#include "tq5ws01/pickers/company_documents/ws_consulta_rapida_documentos.h"

#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::pickers {

namespace {

bool periodo_abierto(DataWindowEngine& dw, int64_t row) {
  const Value abierto = dw.GetItemString(row, "abierto");
  // Only an exact "S" counts as open; null, "" and "N" all lead to the read-only window.
  return !abierto.is_null() && abierto.as_string() == "S";
}

}  // namespace

TQ5_HANDLERS(ws_consulta_rapida_documentos)
TQ5_REGISTER_CLASS(ws_consulta_rapida_documentos)

void ws_consulta_rapida_documentos::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_consulta_rapida_documentos::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = Value("");
}

// The id goes into StringParm before the window opens: the document window reads it
// at its open.
void ws_consulta_rapida_documentos::ue_seleccionar() {
  const int64_t row = dw_1->GetRow();
  if (row == 0) return;
  const bool abierto = periodo_abierto(*dw_1, row);
  Message().StringParm = dw_1->GetItemString(row, "id_documento_contable");
  gnv_ventanas.of_abrir_ventana(abierto ? kVentanaDocumento : kVentanaDocumentoLectura);
  Close(*this);
}

void ws_consulta_rapida_documentos::create() {
  Super::create();
  Title("Consulta rápida de documentos");
  dw_1->DataObject("d_consulta_rapida_documentos");
}

void ws_consulta_rapida_documentos::dw_1_constructor() {
  Super::dw_1_constructor();
  // These are expressions, not just column names: the slash put before secuencia lets "/15" find
  // 15 and 150 but not 215.
  for (const char* c : {"nit", "tipo_documento", "mes", "'/'+string(secuencia)", "string(fecha,\"dd/mm/yyyy\")",
                        "serie", "referencia", "razon_social", "string(valor,'0.00')", "librado"})
    wf_agregar_columna_busqueda(c);
}

long ws_consulta_rapida_documentos::dw_1_clicked(int64_t row, std::string dwo) {
  if (row < 1) return 0;
  // Marking comes before accepting because ue_seleccionar reads the current row, not the row
  // clicked.
  wf_marcar_fila(row);
  if (dwo == "numero" && periodo_abierto(*dw_1, row)) TriggerEvent("ue_Seleccionar");
  return 0;
}

long ws_consulta_rapida_documentos::dw_1_doubleclicked(int64_t row, std::string dwo) {
  const int64_t current = dw_1->GetRow();
  // Tested before the current row is looked at, so the aids also work on an empty list.
  if (KeyDown(Key::Shift)) {
    mostrar_ayudas_de_lista();
    return 0;
  }
  if (current > 0) {
    wf_marcar_fila(current);
    TriggerEvent("ue_Seleccionar");
  }
  return 0;
}

}  // namespace tq5::pickers
