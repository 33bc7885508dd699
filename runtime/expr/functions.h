// The table of plain functions of the expression language (those that need nothing
// but their argument values). IF, IsNull, Match, Upper, Lower, the row functions and
// the aggregates have nodes of their own and are not in this table.
#pragma once

#include <string_view>

#include "runtime/expr/nodes.h"

namespace tq5::expr {

// What an argument must be when its type is known at compile time.
enum class Want : uint8_t { Any, Text, Number, DateLike };

struct FunctionSpec {
  std::string_view name;  // lower case
  int min_args;
  int max_args;
  CallNode::Fn fn;
  ValueType result;           // Any: see result_from_arg
  bool result_from_arg = false;  // result has the type of the first argument
  Want want[CallNode::kMaxArgs] = {};
};

// The function named `lower_name`, or null.
const FunctionSpec* find_function(std::string_view lower_name);

bool fits(Want w, ValueType t);

}  // namespace tq5::expr
