// Small value rules the FEL window's files share.
#pragma once

#include <cmath>
#include <string_view>

#include "common/builtins.h"
#include "common/host/functions.h"
#include "common/value.h"

namespace tq5::fel::comun {

// A list number as a whole 64-bit value, any fraction dropped; null stays null.
inline Value entero(const Value& n) {
  if (n.is_null()) return Value::null(ValueType::Long);
  if (n.type() == ValueType::Double) {
    const double d = n.as_double();
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return Value::null(ValueType::Long);
    return Value(static_cast<int64_t>(std::trunc(d)));
  }
  return Value(n.as_decimal().truncate(0).to_int64());
}

// Two texts that are both there and equal (a null compares as false).
inline bool iguales(const Value& a, const Value& b) {
  return !a.is_null() && !b.is_null() && a.as_string() == b.as_string();
}

// A document's NIT is the company's when both read the same in the form of
// gf_nit_limpio (upper case, no blanks, no hyphen); `nit_empresa` already has it.
inline bool es_de_la_empresa(const Value& nit, const Value& nit_empresa) {
  return iguales(gf_nit_limpio(nit, Value(" ")), nit_empresa);
}

inline bool es(const Value& a, std::string_view text) { return !a.is_null() && a.as_string() == text; }

// The establishment code that goes into `sucursal`: null unless it is a number.
inline Value establecimiento_numerico(const Value& e) {
  if (e.is_null() || e.as_string().empty() || !IsNumber(e).as_bool()) return Value::null(ValueType::String);
  return e;
}

// The booked count's target: dw_1 only for a count of exactly 0 (null and negative
// counts are set apart).
inline bool sin_operar(const Value& cuenta) { return !cuenta.is_null() && cuenta.as_long() == 0; }
inline bool operado(const Value& cuenta) { return !cuenta.is_null() && cuenta.as_long() > 0; }

}  // namespace tq5::fel::comun
