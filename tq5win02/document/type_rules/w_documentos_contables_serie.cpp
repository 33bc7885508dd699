// The series and number check of the accounting document window.
#include <vector>

#include "common/host/context.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

// Stands for a missing series, in the header's series and in the stored documents.
constexpr const char* kSerieNula = "SERIENULL";

// The VAT forms "0" to "3" compare within the type or the form; the rest by NIT. The
// codes are one character, so "0123" holds the form exactly when it is one of these.
bool forma_por_tipo_o_forma(const Value& forma) {
  if (forma.is_null() || forma.type() != ValueType::String || forma.as_string().empty()) return false;
  return std::string_view("0123").find(forma.as_string()) != std::string_view::npos;
}

}  // namespace

bool w_documentos_contables::wf_validar_serie(Value numero) {
  const int64_t fila = idw_encabezado->GetRow();
  Value serie = idw_encabezado->GetItemString(fila, "serie");
  const Value nit = idw_encabezado->GetItemString(fila, "nit");
  if (serie.is_null()) serie = kSerieNula;

  Transaction& transaccion = gnv_transaccion.of_transaccion();
  std::vector<Value> salida;
  if (forma_por_tipo_o_forma(is_forma_que_afecta_iva)) {
    if (is_forma_que_afecta_iva.as_string() == "0") {
      const Value entrada[] = {is_tipo_documento, kSerieNula, serie, numero, gs_empresa};
      transaccion.run("conteo_de_serie_y_numero_por_tipo", entrada, &salida);
    } else {
      const Value entrada[] = {kSerieNula, serie, numero, gs_empresa, is_forma_que_afecta_iva};
      transaccion.run("conteo_de_serie_y_numero_por_forma", entrada, &salida);
    }
  } else {
    const Value entrada[] = {kSerieNula, serie, numero, nit, gs_empresa};
    transaccion.run("conteo_de_serie_y_numero_por_nit", entrada, &salida);
  }
  // A failing count is reported, not taken as a free number.
  if (transaccion.SQLCode < 0) {
    MessageBox("Error", transaccion.SQLErrText);
    return false;
  }
  const Value cuenta = salida.empty() ? Value::null(ValueType::Long) : salida[0];
  return !cuenta.is_null() && cuenta.as_long() != 0;
}

}  // namespace tq5
