// Parser of the expression language: tokens to a tree of nodes, with names resolved
// against a RowContext, types checked where they are known, and constant parts folded.
#pragma once

#include <string>
#include <string_view>

#include "runtime/expr/nodes.h"

namespace tq5::expr {

struct ParseResult {
  NodePtr root;             // null on error
  bool uses_aggregates = false;
  int slots = 0;            // distinct columns read: the size of Ctx::slots
  std::string error;        // "" on success
};

// Never throws for a bad expression.
ParseResult parse(std::string_view text, const RowContext& rows);

}  // namespace tq5::expr
