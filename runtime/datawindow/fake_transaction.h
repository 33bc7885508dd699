// An in-memory Transaction for the engine's tests: records every statement with its
// parameters, answers selects with scripted rows and can fail the Nth statement.
#pragma once

#include <string>
#include <vector>

#include "common/transaction.h"

namespace tq5::dw::testing {

class FakeTransaction : public Transaction {
 public:
  struct Call {
    std::string sql;
    std::vector<Value> params;
    std::string source;  // the definition whose Update sent it; "" for none
  };
  std::string source;  // as update_source() last set it
  std::vector<Call> calls;
  std::vector<std::vector<Value>> rows;  // what every select returns
  int fail_at = 0;                       // 1-based statement number that fails; 0 none
  int64_t rows_touched = 1;              // SQLNRows of every statement that succeeds
  std::string fail_text = "violation of PRIMARY or UNIQUE KEY constraint";

  int execute(std::string_view sql, std::span<const Value> params, const RowSink& sink) override {
    calls.push_back({std::string(sql), std::vector<Value>(params.begin(), params.end()), source});
    if (fail_at == static_cast<int>(calls.size())) {
      SQLCode = -1;
      SQLErrText = fail_text;
      return SQLCode;
    }
    SQLCode = 0;
    SQLErrText.clear();
    SQLNRows = rows_touched;
    if (sink) {
      for (const auto& r : rows) {
        std::vector<Value> fetched = r;  // a sink may take the values
        if (!sink(SqlRow(fetched))) break;
      }
    }
    return 0;
  }
  int run(std::string_view, std::span<const Value>, std::vector<Value>*) override { return SQLCode = -1; }
  int COMMIT() override { return SQLCode = 0; }
  int ROLLBACK() override { return SQLCode = 0; }
  void update_source(std::string_view dataobject) override { source = dataobject; }
};

}  // namespace tq5::dw::testing
