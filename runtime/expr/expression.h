// The DataWindow expression language: filter, find, sort, computed-field and
// property expressions. An expression is compiled once against the columns of a
// definition and evaluated per row.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/value.h"

namespace tq5::expr {

// What an expression can see of the rows it runs over. Implemented by the DataWindow
// engine. Rows are 1-based positions in the primary buffer.
class RowContext {
 public:
  virtual ~RowContext() = default;
  // Index of a column or computed field by name, without regard to case; -1 if none.
  virtual int column_index(std::string_view name) const = 0;
  virtual ValueType column_type(int column) const = 0;
  // The item of a row; rows outside 1..row_count() give a null of the column's type.
  virtual Value item(int64_t row, int column) const = 0;
  virtual int64_t row_count() const = 0;
  virtual int64_t current_row() const = 0;
  virtual bool is_row_new(int64_t row) const = 0;
  virtual bool is_row_modified(int64_t row) const = 0;
};

// A compiled expression. Immutable and cheap to evaluate many times.
class Program {
 public:
  virtual ~Program() = default;
  // Evaluates for one row. Never throws for data-dependent problems (a type mismatch
  // at run time, a division by zero): those give a null.
  virtual Value evaluate(const RowContext& rows, int64_t row) const = 0;
  // True when the expression reads whole-buffer aggregates (sum, count, ...), so a
  // caller caching per-row results knows they depend on every row.
  virtual bool uses_aggregates() const = 0;
};

struct CompileResult {
  std::unique_ptr<Program> program;  // null on error
  std::string error;                 // why it failed; "" on success
};

// Compiles `text` against the names `rows` knows. Unknown names, bad syntax and
// unknown functions are compile errors (never exceptions).
CompileResult compile(std::string_view text, const RowContext& rows);

// The Match dialect: does `text` contain a match of `pattern`? Returns nullopt when
// the pattern is not valid.
std::optional<bool> Match(std::string_view text, std::string_view pattern);

}  // namespace tq5::expr
