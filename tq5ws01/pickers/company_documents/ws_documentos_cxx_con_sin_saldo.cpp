/*
 * Turns one positional text into retrieval arguments and lists the matching documents, keeping
 * none of the pieces afterwards. The definition set in create must be in place before wf_recuperar
 * retrieves. The columns registered in dw_1_constructor are the ones a typed search looks in.
 */
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_sin_saldo.h"

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/registry.h"
#include "tq5ws01/pickers/company_documents/parametro_documento.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_documentos_cxx_con_sin_saldo)
TQ5_REGISTER_CLASS(ws_documentos_cxx_con_sin_saldo)

void ws_documentos_cxx_con_sin_saldo::wf_recuperar(Value parameter) {
  // "C31/03/2024111" gives "C", "31/03/2024" and "111". Without a list number, the date and NIT
  // start one position earlier than in ws_documentos_cxx_con_saldo.
  const Value codigo = Left(parameter, Value(int64_t{1}));
  const Value fecha = gf_fecha_para_sql(Mid(parameter, Value(int64_t{2}), Value(int64_t{10})));
  Value nit = Mid(parameter, Value(int64_t{12}), Value(int64_t{255}));
  // Eleven characters leave "", which becomes null so that the list is not limited to one NIT.
  if (!nit.is_null() && nit.as_string().empty()) nit = Value::null(ValueType::String);
  dw_1->Retrieve(gs_empresa, codigo, fecha, nit);
}

void ws_documentos_cxx_con_sin_saldo::wf_cambiar_Retorno(int64_t row) {
  is_retorno = dw_1->GetItemString(row, "id_documento_contable");
}

int64_t ws_documentos_cxx_con_sin_saldo::wf_filtrar(std::string text) { return filtrar_documentos_cxx(*this, text); }

void ws_documentos_cxx_con_sin_saldo::create() {
  Super::create();
  Title("Documentos por cobrar y por pagar");
  dw_1->DataObject("d_documentos_cxx_con_sin_saldo");
}

void ws_documentos_cxx_con_sin_saldo::dw_1_constructor() {
  Super::dw_1_constructor();
  for (const char* c : {"abreviatura", "serie", "numero", "nombre", "nit"}) wf_agregar_columna_busqueda(c);
}

}  // namespace tq5::pickers
