// A small in-memory RowContext for the expression tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "runtime/expr/expression.h"

namespace tq5::expr::testing {

// Rows are numbered from 1, as in the RowContext interface it implements, while the vectors behind
// them count from 0, so each access to a stored row subtracts one. Tests fill it through the
// constructor or add, then change the public fields to choose the current row, the row flags and
// whether items are shared.
class TableRows : public RowContext {
 public:
  TableRows(std::vector<std::pair<std::string, ValueType>> columns, std::vector<std::vector<Value>> rows = {})
      : columns_(std::move(columns)), rows_(std::move(rows)) {}

  int column_index(std::string_view name) const override {
    // The first of two columns whose names differ only in ASCII case wins.
    for (size_t i = 0; i < columns_.size(); ++i)
      if (same_name(columns_[i].first, name)) return static_cast<int>(i);
    return -1;
  }
  ValueType column_type(int column) const override { return columns_[static_cast<size_t>(column)].second; }
  Value item(int64_t row, int column) const override {
    // With 8 rows, rows 0 and 9 read as a null of the column's own type. The column itself is not
    // range-checked.
    if (row < 1 || row > row_count()) return Value::null(column_type(column));
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
  }
  // The pointer leads into rows_, so it lasts only until add makes the vector grow.
  const Value* item_ptr(int64_t row, int column) const override {
    if (!share || row < 1 || row > row_count()) return nullptr;
    return &rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
  }
  int64_t row_count() const override { return static_cast<int64_t>(rows_.size()); }
  int64_t current_row() const override { return current; }
  bool is_row_new(int64_t row) const override { return flag(new_rows, row); }
  bool is_row_modified(int64_t row) const override { return flag(modified_rows, row); }

  void add(std::vector<Value> row) { rows_.push_back(std::move(row)); }
  // The row must already exist: nothing is added or checked here.
  void set(int64_t row, int column, Value v) {
    rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)] = std::move(v);
  }

  int64_t current = 0;
  bool share = false;  // hand out stored items through item_ptr
  std::vector<int64_t> new_rows, modified_rows;

 private:
  static bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
  static bool flag(const std::vector<int64_t>& v, int64_t row) {
    for (int64_t r : v)
      if (r == row) return true;
    return false;
  }

  std::vector<std::pair<std::string, ValueType>> columns_;
  std::vector<std::vector<Value>> rows_;
};

}  // namespace tq5::expr::testing
