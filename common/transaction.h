// The transaction: one unit of work over the database, shared by DataWindow
// retrieval and update, embedded statements, COMMIT and ROLLBACK.
//
// Every statement's failure is reported through SQLCode/SQLErrText and never throws.
// SQL text never comes from the deliverables: DataWindow SQL comes from the host's
// definitions and embedded statements from the host's SQL catalogue, by name.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/value.h"

namespace tq5 {

// A row handed to a row callback: one Value per selected column, in select order.
using SqlRow = std::span<const Value>;
// Receives each fetched row; returning false stops the fetch.
using RowSink = std::function<bool(SqlRow)>;

class Transaction {
 public:
  virtual ~Transaction() = default;

  // Result of the last operation: 0 success, 100 no row found, negative an error.
  int SQLCode = 0;
  // The database's text for the last error; "" after a success.
  std::string SQLErrText;
  // Rows affected by the last writing statement (or fetched by the last select).
  int64_t SQLNRows = 0;

  // Runs one statement, binding `params` positionally to its "?" markers (a null
  // Value binds SQL NULL). Rows of a select go to `sink` (may be empty for writing
  // statements). Starts the unit of work when none is open. Returns SQLCode.
  virtual int execute(std::string_view sql, std::span<const Value> params, const RowSink& sink) = 0;

  // Runs the host's named statement (an entry of the SQL catalogue) with bound inputs.
  // A select that finds a row fills `outputs` with its first row and leaves SQLCode 0;
  // one that finds none leaves `outputs` untouched and SQLCode 100. An unknown name
  // sets SQLCode -1 with a text naming it.
  virtual int run(std::string_view statement_name, std::span<const Value> inputs,
                  std::vector<Value>* outputs = nullptr) = 0;
  // The same for a select of many rows: each goes to `sink` (until it returns false).
  // A transaction without a catalogue of its own answers SQLCode -1.
  virtual int run_rows(std::string_view statement_name, std::span<const Value> inputs, const RowSink& sink) {
    SQLErrText = "no named statements of many rows: " + std::string(statement_name);
    return SQLCode = -1;
  }

  // End the open unit of work; both set SQLCode. Without an open unit they succeed.
  virtual int COMMIT() = 0;
  virtual int ROLLBACK() = 0;

  // Told by a DataWindow's Update which definition the statements that follow are
  // sent for, and "" once the Update is over (the database's fault injection and
  // statement log use it).
  virtual void update_source(std::string_view dataobject) {}
};

}  // namespace tq5
