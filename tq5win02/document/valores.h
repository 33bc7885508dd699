// Small tests on script values shared by the document window's files.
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

}  // namespace tq5::documento
