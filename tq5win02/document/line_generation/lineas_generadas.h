// Small pieces shared by the handlers that write journal lines by themselves: reading
// amounts, adding a line, writing one side of a line, and the closing step that
// balances a template or a copy on its last line.
#pragma once

#include <cstdint>
#include <string>

#include "common/builtins.h"
#include "common/datawindow.h"
#include "common/value.h"
#include "tq5win02/document/valores.h"

namespace tq5::documento {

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

}  // namespace tq5::documento
