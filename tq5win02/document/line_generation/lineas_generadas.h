// Small pieces shared by the handlers that write journal lines by themselves: reading
// amounts, adding a line, writing one side of a line, the scaled line of a template or
// a copy and the closing step that balances it on its last line.
#pragma once

#include <cstdint>
#include <string>

#include "common/builtins.h"
#include "common/datawindow.h"
#include "common/datawindow_control.h"
#include "common/value.h"
#include "tq5win02/document/valores.h"

namespace tq5::documento {

// The source of the lines of a template or a copy: the stored document's journal lines.
inline constexpr const char* kDefinicionLineasOrigen = "d_copia_de_detalles_contables";

// GetItemNumber carried as a decimal (a null stays null).
inline Value numero(const DataWindowEngine& dw, int64_t fila, std::string_view columna) {
  return como_decimal(dw.GetItemNumber(fila, columna));
}

inline Value decimal_nulo() { return Value::null(ValueType::Decimal); }

// True when the amount shows as "0.00" (a null counts as 0.00).
inline bool muestra_cero(const Value& monto) {
  if (monto.is_null()) return true;
  const Value texto = String(monto, "0.00");
  return texto.as_string() == "0.00" || texto.as_string() == "-0.00";
}

// The scaling factor of a source of lines: current amount / source amount, 1.00 when
// either shows as 0.00.
inline Value factor_de_escala(const Value& actual, const Value& origen) {
  if (muestra_cero(actual) || muestra_cero(origen)) return Value(Decimal::from_parts(100, 2));
  return actual / origen;
}

// Writes the amount as the line's signed amount and on its side: debe when it is above
// 0, haber (its absolute value) otherwise; the other side is cleared, so a line never
// keeps a debit and a credit at once. A null amount clears both sides.
inline void escribir_monto(DataWindowEngine& lineas, int64_t fila, const Value& monto) {
  lineas.SetItem(fila, "cantidad", monto);
  if (!monto.is_null() && monto.as_decimal().sign() > 0) {
    lineas.SetItem(fila, "debe", monto);
    lineas.SetItem(fila, "haber", decimal_nulo());
  } else {
    lineas.SetItem(fila, "haber", monto.is_null() ? decimal_nulo() : -monto);
    lineas.SetItem(fila, "debe", decimal_nulo());
  }
}

// The closing step of a template or a copy on its last added line: whatever the entry
// lacks to balance (por_aplicar_cargos, read after the line was written) comes off the
// line's amount, which is then written on its one side. Nothing changes when the entry
// already balances to the cent.
inline void cuadrar_ultima_linea(DataWindowEngine& lineas, int64_t fila) {
  const Value pendiente = numero(lineas, 1, "por_aplicar_cargos");
  if (pendiente.is_null() || Round(pendiente, 2).as_decimal().is_zero()) return;
  const Value cantidad = numero(lineas, fila, "cantidad");
  escribir_monto(lineas, fila, (cantidad.is_null() ? Value(Decimal(0)) : cantidad) - pendiente);
}

// Adds to the entry the line of row `i` of a template or a copy source (of
// kDefinicionLineasOrigen): the description given, the row's long description, account
// and code, and its amount times `factor` as the signed amount and, as an absolute
// value, on the side of the row's amount (debe above 0, haber otherwise), both rounded
// to 2 places when `redondear`. The source's last row then balances the entry on it.
inline void agregar_linea_escalada(DataWindow& lineas, const DataWindowEngine& origen, int64_t i,
                                   const Value& descripcion, const Value& factor, bool redondear) {
  const Value cantidad = numero(origen, i, "cantidad");
  lineas.TriggerEvent("ue_agregar_fila");
  const int64_t fila = lineas.RowCount();
  lineas.SetItem(fila, "descripcion", descripcion);
  lineas.SetItem(fila, "descripcion_larga", origen.GetItemString(i, "descripcion_larga"));
  lineas.SetItem(fila, "cuenta_contable", origen.GetItemString(i, "idf_cuenta_contable"));
  lineas.SetItem(fila, "cuenta", origen.GetItemString(i, "cuenta"));
  const Value escalado = cantidad * factor;
  lineas.SetItem(fila, "cantidad", redondear ? Round(escalado, 2) : escalado);
  lineas.SetItem(fila, compare(cantidad, Value(0)).value_or(0) > 0 ? "debe" : "haber",
                 redondear ? Round(Abs(escalado), 2) : Abs(escalado));
  if (i == origen.RowCount()) cuadrar_ultima_linea(lineas, fila);
}

}  // namespace tq5::documento
