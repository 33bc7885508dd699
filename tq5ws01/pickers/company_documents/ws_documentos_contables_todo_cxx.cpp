/*
 * Lists a company's receivable and payable documents and answers the key of the marked row. The
 * parameter goes to the list unparsed and no document is looked for in it, so the base's opening
 * row gets the first mark. Each marking stores the row's key in is_retorno, the value handed back
 * on accepting. The radio buttons each carry an option number, which picks the one optional column
 * to show and affects neither the mark nor the answer.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_todo_cxx.h"

#include <string>

#include "common/datawindow_control.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_contables_todo_cxx_rb)
int ws_documentos_contables_todo_cxx_rb::clicked() {
  // The button passes its own number, so wf_mostrar_columna needs no look at which button is
  // checked.
  w_.wf_mostrar_columna(opcion_);
  return 0;
}

TQ5_HANDLERS(ws_documentos_contables_todo_cxx, TQ5_ON(wf_mostrar_columna))
TQ5_REGISTER_CLASS(ws_documentos_contables_todo_cxx)

void ws_documentos_contables_todo_cxx::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

void ws_documentos_contables_todo_cxx::wf_marcar_fila(int64_t row) {
  // Row 0 clears the highlight on all rows; without it, earlier marks would stay beside the new
  // one.
  dw_1->SelectRow(0, false);
  dw_1->SelectRow(row, true);
  wf_cambiar_Retorno(row);
}

void ws_documentos_contables_todo_cxx::wf_cambiar_Retorno(int64_t row) {
  if (row < 1) return;
  is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

void ws_documentos_contables_todo_cxx::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

int ws_documentos_contables_todo_cxx::wf_mostrar_columna(int opcion) {
  // Hiding all three first means the previously shown column need not be remembered.
  for (const char* c : {"nombre", "descripcion", "librado"}) {
    dw_1->Modify(std::string("t_") + c + ".visible='0'");
    dw_1->Modify(std::string(c) + ".visible='0'");
  }
  // Option 2 gives "librado", so t_librado and librado are turned on; an unknown option such as 7
  // gives nullptr and leaves all three hidden.
  const char* shown = opcion == 1 ? "nombre" : opcion == 2 ? "librado" : opcion == 3 ? "descripcion" : nullptr;
  if (shown) {
    dw_1->Modify(std::string("t_") + shown + ".visible='1'");
    dw_1->Modify(std::string(shown) + ".visible='1'");
  }
  return 1;
}

void ws_documentos_contables_todo_cxx::create() {
  Super::create();
  rb_descripcion = &add_control<ws_documentos_contables_todo_cxx_rb>("rb_descripcion", *this, 3);
  rb_proveedor = &add_control<ws_documentos_contables_todo_cxx_rb>("rb_proveedor", *this, 1);
  rb_librado = &add_control<ws_documentos_contables_todo_cxx_rb>("rb_librado", *this, 2);
  gb_1 = &add_control<GroupBox>("gb_1");
  rb_descripcion->Text("Descripción");
  rb_proveedor->Text("Proveedor");
  rb_librado->Text("Librado");
  gb_1->Text("Mostrar");
  for (RadioButton* rb : {rb_descripcion, rb_proveedor, rb_librado}) rb->Automatic(true);
  // Must agree with the option 1 that dw_1_constructor shows, or the checked button and the
  // visible column would differ at opening.
  rb_proveedor->Checked(true);
  Title("Documentos por cobrar y por pagar");
  dw_1->DataObject("d_documentos_contables_todo_cxx");
}

void ws_documentos_contables_todo_cxx::dw_1_constructor() {
  Super::dw_1_constructor();
  // nombre, descripcion and librado are all registered, whichever of them is on screen, so a match
  // may lie in a hidden column.
  for (const char* c : {"string(secuencia_mes_fiscal)", "abreviatura", "serie", "numero", "descripcion", "nombre",
                        "nit", "string(valor,'0.00')", "fecha_string", "librado"})
    wf_agregar_columna_busqueda(c);
  wf_mostrar_columna(1);
}

}  // namespace tq5::pickers
