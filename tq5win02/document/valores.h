// Small tests and conversions of script values shared by the document window's files.
#pragma once

#include <string_view>

#include "common/value.h"

namespace tq5::documento {

// True when `v` is the text `texto` (a null or a non-text never is).
inline bool es(const Value& v, std::string_view texto) {
  return !v.is_null() && v.type() == ValueType::String && v.as_string() == texto;
}

// True for null and for "".
inline bool vacio(const Value& v) { return v.is_null() || es(v, ""); }

// True when the VAT form of a document type carries VAT: any form but null and "0".
inline bool con_iva(const Value& forma) { return !forma.is_null() && !es(forma, "0"); }

// The number as a decimal (a null stays null, as a decimal).
inline Value como_decimal(const Value& v) {
  return v.is_null() ? Value::null(ValueType::Decimal) : Value(v.as_decimal());
}

}  // namespace tq5::documento
