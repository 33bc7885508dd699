// The script's Match built-in over the expression language's matcher.
#include "common/builtins.h"
#include "runtime/expr/expression.h"

namespace tq5 {

Value Match(const Value& s, const Value& pattern) {
  if (s.is_null() || pattern.is_null() || s.type() != ValueType::String || pattern.type() != ValueType::String)
    return Value(false);
  return Value(expr::Match(s.as_string(), pattern.as_string()).value_or(false));
}

}  // namespace tq5
