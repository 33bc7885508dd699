/*
 * Offers the documents with a balance for one period and type, and answers the key of the marked
 * row. Retrieval also tries to mark the document named in the parameter, and its result decides
 * whether row 1 is marked at opening. Each marking copies the row's key into is_retorno, which
 * accepting the window returns. Separately, the radio buttons switch two columns that share one
 * position, so exactly one of them may be visible at a time.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_con_saldo.h"

#include "common/datawindow_control.h"
#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/parametro_documento.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_contables_con_saldo_rb)
int ws_documentos_contables_con_saldo_rb::clicked() {
  w_.wf_mostrar_columna();
  return 0;
}

TQ5_HANDLERS(ws_documentos_contables_con_saldo, TQ5_ON(wf_mostrar_columna))
TQ5_REGISTER_CLASS(ws_documentos_contables_con_saldo)

void ws_documentos_contables_con_saldo::wf_recuperar(Value parameter) {
  // fila_al_abrir reads this flag: with FV-3 marked on row 2 it gives 0, so that row 1 does not
  // take over the mark and the answer.
  documento_marcado_ = recuperar_documentos_del_periodo(*this, parameter);
}

void ws_documentos_contables_con_saldo::wf_marcar_fila(int64_t row) {
  // Row 0 stands for all rows, so the old highlight goes before the new one is set.
  dw_1->SelectRow(0, false);
  dw_1->SelectRow(row, true);
  wf_cambiar_Retorno(row);
}

void ws_documentos_contables_con_saldo::wf_cambiar_Retorno(int64_t row) {
  if (row < 1) return;
  is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

void ws_documentos_contables_con_saldo::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

int ws_documentos_contables_con_saldo::wf_mostrar_columna() {
  // Both buttons end here and only this state is read, so it must be up to date by the time
  // clicked runs.
  const bool nombre = rb_proveedor->Checked();
  dw_1->Modify(nombre ? "t_nombre.visible='1'" : "t_nombre.visible='0'");
  dw_1->Modify(nombre ? "nombre.visible='1'" : "nombre.visible='0'");
  dw_1->Modify(nombre ? "t_descripcion.visible='0'" : "t_descripcion.visible='1'");
  dw_1->Modify(nombre ? "descripcion.visible='0'" : "descripcion.visible='1'");
  return 1;
}

void ws_documentos_contables_con_saldo::create() {
  Super::create();
  rb_descripcion = &add_control<ws_documentos_contables_con_saldo_rb>("rb_descripcion", *this);
  rb_proveedor = &add_control<ws_documentos_contables_con_saldo_rb>("rb_proveedor", *this);
  gb_1 = &add_control<GroupBox>("gb_1");
  rb_descripcion->Text("Descripción");
  rb_proveedor->Text("Proveedor");
  gb_1->Text("Mostrar");
  rb_descripcion->Automatic(true);
  rb_proveedor->Automatic(true);
  // Has to be set before dw_1_constructor runs, since its call to wf_mostrar_columna reads this
  // button to choose the first column shown.
  rb_proveedor->Checked(true);
  Title("Documentos contables con saldo");
  dw_1->DataObject("d_documentos_contables_con_saldo");
}

// x is a number: it goes into the Modify text as Describe gave it.
void ws_documentos_contables_con_saldo::dw_1_constructor() {
  Super::dw_1_constructor();
  // Describe answers text, so an x of 1410 yields "t_descripcion.x=1410".
  dw_1->Modify("t_descripcion.x=" + dw_1->Describe("t_nombre.x"));
  dw_1->Modify("descripcion.x=" + dw_1->Describe("t_nombre.x"));
  // The amount is searched as formatted text: 500 is found as "500.00".
  for (const char* c : {"string(secuencia_mes_fiscal)", "abreviatura", "serie", "numero", "descripcion", "nombre",
                        "nit", "string(valor,'0.00')"})
    wf_agregar_columna_busqueda(c);
  wf_mostrar_columna();
}

}  // namespace tq5::pickers
