/*
 * Offers the documents of one period and type and answers with the id of the marked one. Marking a
 * row stores its id in is_retorno, and accepting closes the window with that value without looking
 * at the list again. Radio buttons choose which of four columns is visible, and a click on a
 * heading sorts by its column. Headings are tied to columns by name: "to_" followed by the column
 * name.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_contables.h"

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/parametro_documento.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_contables_rb)
int ws_documentos_contables_rb::clicked() {
  w_.wf_mostrar_columna(opcion_);
  return 0;
}

TQ5_HANDLERS(ws_documentos_contables, TQ5_ON(wf_mostrar_columna))
TQ5_REGISTER_CLASS(ws_documentos_contables)

void ws_documentos_contables::wf_recuperar(Value parameter) {
  documento_marcado_ = recuperar_documentos_del_periodo(*this, parameter);
}

void ws_documentos_contables::wf_marcar_fila(int64_t row) {
  dw_1->SelectRow(0, false);
  dw_1->SelectRow(row, true);
  // The answer is updated together with the highlight, so the id returned on acceptance is that of
  // the highlighted row.
  wf_cambiar_Retorno(row);
}

void ws_documentos_contables::wf_cambiar_Retorno(int64_t row) {
  // Row 0 or below leaves the earlier answer in place.
  if (row < 1) return;
  is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

void ws_documentos_contables::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

int ws_documentos_contables::wf_mostrar_columna(int opcion) {
  // All four columns and their headings are hidden first, so at most one pair is visible
  // afterwards; an option outside 1 to 4 leaves them all hidden.
  for (const char* c : {"nombre", "descripcion", "librado", "lote_csv"}) {
    dw_1->Modify(std::string("to_") + c + ".visible='0'");
    dw_1->Modify(std::string(c) + ".visible='0'");
  }
  const char* shown = opcion == 1   ? "nombre"
                      : opcion == 2 ? "librado"
                      : opcion == 3 ? "descripcion"
                      : opcion == 4 ? "lote_csv"
                                    : nullptr;
  if (shown) {
    dw_1->Modify(std::string("to_") + shown + ".visible='1'");
    dw_1->Modify(std::string(shown) + ".visible='1'");
  }
  return 1;
}

void ws_documentos_contables::create() {
  Super::create();
  rb_descripcion = &add_control<ws_documentos_contables_rb>("rb_descripcion", *this, 3);
  rb_proveedor = &add_control<ws_documentos_contables_rb>("rb_proveedor", *this, 1);
  rb_librado = &add_control<ws_documentos_contables_rb>("rb_librado", *this, 2);
  rb_lote_csv = &add_control<ws_documentos_contables_rb>("rb_lote_csv", *this, 4);
  gb_1 = &add_control<GroupBox>("gb_1");
  rb_descripcion->Text("Descripción");
  rb_proveedor->Text("Proveedor");
  rb_librado->Text("Librado");
  rb_lote_csv->Text("Lote CSV");
  gb_1->Text("Mostrar");
  for (RadioButton* rb : {rb_descripcion, rb_proveedor, rb_librado, rb_lote_csv}) rb->Automatic(true);
  // Must agree with the wf_mostrar_columna(1) call in dw_1_constructor: option 1 is this button's,
  // and setting Checked does not itself choose the column there.
  rb_proveedor->Checked(true);
  Title("Documentos contables");
  dw_1->DataObject("d_documentos_contables");
}

void ws_documentos_contables::dw_1_constructor() {
  Super::dw_1_constructor();
  for (const char* c : {"string(secuencia_mes_fiscal)", "abreviatura", "serie", "numero", "descripcion", "nombre",
                        "nit", "string(valor,'0.00')", "fecha_string", "librado"})
    wf_agregar_columna_busqueda(c);
  wf_mostrar_columna(1);
}

long ws_documentos_contables::dw_1_clicked(int64_t row, std::string dwo) {
  if (row > 0) {
    wf_marcar_fila(row);
  } else if (row == 0 && Left(Value(dwo), Value(int64_t{3})).as_string() == "to_") {
    ordenar_por_encabezado(dwo);
  }
  return 0;
}

// The previous header's marker is dropped by cutting three characters: it relies on
// that header carrying the marker this function gave it. Captions go into the
// Modify texts through lit, so a quote in a caption cannot end the value early.
void ws_documentos_contables::ordenar_por_encabezado(const std::string& header) {
  const Value three(int64_t{3});
  Value caption(dw_1->Describe(header + ".text"));
  const std::string end = Right(caption, Value(int64_t{2})).as_string();
  // A heading already sorted on carries its marker, so "Serie /A" goes back to "Serie" before a
  // new marker is added.
  if (end == "/A" || end == "/D") caption = Left(caption, Len(caption) - three);
  const std::string column = Mid(Value(header), Value(int64_t{4}), Value(int64_t{255})).as_string();

  const Value sort(dw_1->Describe("Datawindow.Table.sort"));
  // The sort text is the column, a space and a direction letter: "serie A" splits into "serie" and
  // "A", so another click on to_serie gives "D". A different column, or a sort over several
  // columns, does not match and starts at "A".
  const std::string sorted_by = Left(sort, Len(sort) - Value(int64_t{2})).as_string();
  const std::string direction_now = Right(sort, Value(int64_t{1})).as_string();
  const char* direction = sorted_by == column ? (direction_now == "A" ? "D" : "A") : "A";

  // Empty until the first heading click, when there is no marker to remove.
  if (!is_columna_orden.empty()) {
    const Value previous(dw_1->Describe(is_columna_orden + ".text"));
    dw_1->Modify(is_columna_orden + ".text='" + lit(Left(previous, Len(previous) - three)) + "'");
  }
  is_columna_orden = header;
  // Written after the previous heading is restored: when the same heading is clicked twice both
  // are one object, and the reverse order would cut off the new marker.
  dw_1->Modify(header + ".text='" + lit(caption.as_string() + " /" + direction) + "'");
  dw_1->SetSort(column + " " + direction);
  // SetSort only stores the criterion; the rows move here.
  dw_1->Sort();
}

}  // namespace tq5::pickers
