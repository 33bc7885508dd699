// The functions that put an amount on an account's journal line (the document line,
// the VAT line, the exchange-difference line, a named account, the complement line)
// and the default description of generated lines.
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/line_generation/lineas_generadas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::como_decimal;
using documento::escribir_monto;
using documento::numero;
using documento::vacio;

namespace {

// The line that is to carry the account: the first line that has it already (its code,
// account and description stay), else the last line while it is free (untouched, or
// new and still without an amount), else a new line. A line taken or added gets the
// code, the account and the description.
int64_t linea_de_cuenta(w_documentos_contables& w, const Value& cuenta, const Value& codigo,
                        const Value& descripcion) {
  DataWindow& lineas = *w.idw_detalle;
  // Account ids come from the type's settings or the chart and hold no quote.
  const int64_t encontrada = lineas.Find("cuenta_contable='" + cuenta.to_display() + "'", 0, 999999);
  if (encontrada != 0) return encontrada;
  int64_t fila = lineas.RowCount();
  bool agregar = fila == 0;
  if (!agregar) {
    switch (lineas.GetItemStatus(fila, 0, DWBuffer::Primary)) {
      case DWItemStatus::New:
        break;
      case DWItemStatus::NewModified: {
        const Value cantidad = numero(lineas, fila, "cantidad");
        agregar = !cantidad.is_null() && !cantidad.as_decimal().is_zero();
        break;
      }
      default:
        agregar = true;
        break;
    }
  }
  if (agregar) {
    lineas.TriggerEvent("ue_agregar_fila");
    fila = lineas.RowCount();
  }
  lineas.SetItem(fila, "cuenta", codigo);
  lineas.SetItem(fila, "cuenta_contable", cuenta);
  lineas.SetItem(fila, "descripcion", descripcion);
  return fila;
}

// The common part of the family: the account's line gets the amount. Returns 1.
int escribir_en_cuenta(w_documentos_contables& w, const Value& cuenta, const Value& codigo, const Value& monto,
                       const Value& descripcion) {
  const int64_t fila = linea_de_cuenta(w, cuenta, codigo, descripcion);
  escribir_monto(*w.idw_detalle, fila, monto);
  return 1;
}

// Abs(monto) compared with one cent: negative below, 0 equal, positive above; null for
// a null amount (which passes every minimum).
std::optional<int> contra_un_centavo(const Value& monto) {
  if (monto.is_null()) return std::nullopt;
  return compare(Abs(monto), Value(Decimal::from_parts(1, 2)));
}

}  // namespace

int w_documentos_contables::wf_agregar_linea(Value monto, Value descripcion) {
  const Value codigo = gf_cuenta_de_id(is_cuenta_linea);
  if (vacio(codigo)) return 0;
  return escribir_en_cuenta(*this, is_cuenta_linea, codigo, como_decimal(monto), descripcion);
}

int w_documentos_contables::wf_agregar_linea_moneda(Value, Value monto, Value descripcion) {
  Value moneda = idw_encabezado->GetItemString(1, "idf_moneda");
  if (moneda.is_null()) moneda = gs_moneda_local;
  Value tasa(Decimal(1));
  if (!moneda.is_null() && !gs_moneda_local.is_null() && moneda.to_display() != gs_moneda_local.to_display()) {
    tasa = numero(*idw_encabezado, 1, "tasa_de_cambio");
    if (tasa.is_null()) tasa = Value(Decimal(1));
  }
  const Value convertido = como_decimal(monto) * tasa;
  const auto centavo = contra_un_centavo(convertido);
  if (centavo && *centavo <= 0) return 1;
  const Value codigo = gf_cuenta_de_id(is_cuenta_linea_moneda);
  if (vacio(codigo)) return -1;
  return escribir_en_cuenta(*this, is_cuenta_linea_moneda, codigo, convertido, descripcion);
}

int w_documentos_contables::wf_agregar_linea_moneda_2(Value monto, Value descripcion) {
  const Value moneda = idw_encabezado->GetItemString(1, "idf_moneda");
  if (moneda.is_null()) return 1;
  if (!is_moneda_alterna.is_null() && moneda.to_display() == is_moneda_alterna.to_display()) return 1;
  if (vacio(is_cuenta_linea_moneda_2)) return -1;
  const Value tasa = numero(*idw_encabezado, 1, "tasa_de_cambio");
  if (tasa.is_null()) return -1;
  const Value diferencia = como_decimal(monto) * (tasa - Value(Decimal(1)));
  const Value codigo = gf_cuenta_de_id(is_cuenta_linea_moneda_2);
  if (vacio(codigo)) return 0;
  return escribir_en_cuenta(*this, is_cuenta_linea_moneda_2, codigo, diferencia, descripcion);
}

int w_documentos_contables::wf_agregar_linea_3(Value cuenta, Value monto, Value descripcion) {
  const Value codigo = gf_cuenta_de_id(cuenta);
  if (vacio(codigo)) return 0;
  const auto centavo = contra_un_centavo(monto);
  if (centavo && *centavo < 0) return 0;
  return escribir_en_cuenta(*this, cuenta, codigo, como_decimal(monto), descripcion);
}

int w_documentos_contables::wf_agregar_linea_fijo(Value monto, Value modo, Value descripcion) {
  // The complement would land on the document line.
  if (!is_cuenta_linea.is_null() && !is_cuenta_linea_fijo.is_null() &&
      is_cuenta_linea.to_display() == is_cuenta_linea_fijo.to_display())
    return 0;
  if (is_cuenta_linea_fijo.is_null()) return 0;
  const Value codigo = gf_cuenta_de_id(is_cuenta_linea_fijo);
  if (vacio(codigo)) return 0;
  DataWindow& lineas = *idw_detalle;
  const int64_t fila = linea_de_cuenta(*this, is_cuenta_linea_fijo, codigo, descripcion);
  Value nuevo = como_decimal(monto);
  if (documento::es(modo, "FIJO")) {
    // The line's amount less what the entry lacks to balance, in double precision.
    const Value actual = lineas.GetItemNumber(fila, "cantidad");
    const Value pendiente = lineas.GetItemNumber(fila, "por_aplicar_cargos");
    nuevo = pendiente.is_null()
                ? documento::decimal_nulo()
                : Value(Decimal::from_double((actual.is_null() ? 0.0 : actual.as_double()) - pendiente.as_double()));
  }
  escribir_monto(lineas, fila, nuevo);
  return 1;
}

// --- default description ------------------------------------------------------------

Value w_documentos_contables::wf_descripcion_por_defecto(Value extra, Value modo) {
  DataWindow& encabezado = *idw_encabezado;
  const int64_t fila = encabezado.GetRow();
  auto texto = [&](const char* columna) {
    const Value v = encabezado.GetItemString(fila, columna);
    return v.is_null() ? std::string() : v.as_string();
  };
  std::string librado = texto("librado");
  const std::string descripcion = texto("descripcion");
  std::string referencia = texto("referencia");
  if (!referencia.empty()) referencia += " ";
  Value documento = Value("(" + referencia + texto("serie") + "-" + texto("numero") + ")");
  // Reference, series and number all empty or blank.
  if (Match(documento, "\\(\\ *\\-\\ *\\)").as_bool()) documento = Value("(Sin docto)");
  Value corchetes("");
  if (extra.is_null()) {
    corchetes = Value::null(ValueType::String);
  } else if (extra.to_display() != "") {
    corchetes = Value("[" + extra.to_display() + "]");
  }
  const int64_t estilo = modo.is_null() ? 0 : modo.as_long();
  if (estilo == 2) {
    if (librado.empty()) return corchetes + Value(" ") + documento + Value(" " + descripcion);
    return Value(librado + ". " + descripcion);
  }
  if (estilo == 1) {
    if (librado.empty()) librado = descripcion;
    return Value(librado + ". ") + documento;
  }
  return Value(descripcion);
}

}  // namespace tq5
