// The statements an Update sends: built from the definition's update properties and
// the row statuses, with every value bound as a "?" parameter.
#pragma once

#include <string>
#include <vector>

#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/rows.h"

namespace tq5::dw {

struct Statement {
  std::string sql;
  std::vector<Value> params;
  DWBuffer buffer = DWBuffer::Primary;
  int64_t row = 0;  // row number in its buffer
  bool finds_row = false;  // an UPDATE or DELETE: it must find its row as retrieved
};

// Deletes first (delete-buffer rows that were stored), then for the primary and filter
// rows in order: UPDATE of the modified updatable columns of DataModified rows, by the
// keys as stored and the modified columns as retrieved (so that it finds no row when
// another user changed or deleted them meanwhile); INSERT of every updatable column of
// NewModified rows. New and NotModified rows send nothing. Empty when the definition
// has no update table.
std::vector<Statement> update_statements(const Definition& def, const RowStore& rows);

}  // namespace tq5::dw
