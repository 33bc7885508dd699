/*
 * Fills the list from a text cut by position and can fill it again without that text. The
 * definition set in create is a starting point: wf_recuperar may replace it by list number before
 * it retrieves. The check box changes is_saldo and calls wf_recuperar with an empty text, which is
 * why the cut pieces live in members and not in locals.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_saldo.h"

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/parametro_documento.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_cxx_con_saldo_cbx_1)
int ws_documentos_cxx_con_saldo_cbx_1::clicked() {
  w_.cbx_1_clicked();
  return 0;
}

TQ5_HANDLERS(ws_documentos_cxx_con_saldo)
TQ5_REGISTER_CLASS(ws_documentos_cxx_con_saldo)

void ws_documentos_cxx_con_saldo::wf_recuperar(Value parameter) {
  if (!parameter.is_null() && !parameter.as_string().empty()) {
    // Positions count from 1: "1C15/03/2024111" gives "1", "C", "15/03/2024" and "111".
    is_lista = Left(parameter, Value(int64_t{1}));
    is_clase_cxx = Mid(parameter, Value(int64_t{2}), Value(int64_t{1}));
    idt_fecha = gf_fecha_para_sql(Mid(parameter, Value(int64_t{3}), Value(int64_t{10})));
    is_nit = Mid(parameter, Value(int64_t{13}), Value(int64_t{255}));
    // A text of twelve characters leaves "" here. Null is the value that does not limit the list
    // to one NIT.
    if (is_nit.as_string().empty()) is_nit = Value::null(ValueType::String);
    if (is_lista.as_string() == "1") {
      dw_1->DataObject(is_dataobject_1);
    } else if (is_lista.as_string() == "2") {
      dw_1->DataObject(is_dataobject_2);
    }
    // Changing a DataWindow's definition drops its transaction, so this must follow DataObject and
    // precede Retrieve.
    dw_1->SetTransObject(&gnv_transaccion.of_transaccion());
  }
  dw_1->Retrieve(gs_empresa, is_clase_cxx, idt_fecha, is_nit, is_saldo);
}

void ws_documentos_cxx_con_saldo::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

int64_t ws_documentos_cxx_con_saldo::wf_filtrar(std::string text) { return filtrar_documentos_cxx(*this, text); }

void ws_documentos_cxx_con_saldo::cbx_1_clicked() {
  // Checked() already holds the state after the click. The flag must change before the reload,
  // which passes it as the last argument.
  is_saldo = Value(cbx_1->Checked() ? "N" : "S");
  wf_recuperar(Value(""));
}

void ws_documentos_cxx_con_saldo::create() {
  Super::create();
  cbx_1 = &add_control<ws_documentos_cxx_con_saldo_cbx_1>("cbx_1", *this);
  cbx_1->Text("Mostrar también los documentos sin saldo");
  Title("Documentos con saldo");
  dw_1->DataObject(is_dataobject_1);
}

void ws_documentos_cxx_con_saldo::dw_1_constructor() {
  Super::dw_1_constructor();
  for (const char* c : {"abreviatura", "serie", "numero", "nombre", "nit", "descripcion"})
    wf_agregar_columna_busqueda(c);
}

}  // namespace tq5::pickers
