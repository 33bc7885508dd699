// The statement: one prepared Firebird statement with its input and output messages,
// run as many times as needed (the transaction caches them by SQL text).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <firebird/Interface.h>

#include "common/transaction.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/input_binding.h"
#include "runtime/db/output_binding.h"

namespace tq5::db {

class Statement {
 public:
  // Prepares `sql` (dialect 3) on the attachment within `tra`. Returns null with `error`
  // filled when Firebird refuses it.
  static std::unique_ptr<Statement> prepare(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                            std::string_view sql, SqlError& error);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The statement's kind (isc_info_sql_stmt_select, _insert, _ddl, _commit, ...).
  unsigned type() const { return type_; }
  bool is_select() const;
  unsigned parameter_count() const { return in_.count(); }
  unsigned column_count() const { return out_.count(); }
  // The select's column names (their aliases), in order.
  std::vector<std::string> column_names() const;

  // Binds `params` and runs the statement within `tra`. A select hands each row to
  // `sink` (when given) until it returns false; a statement with outputs that is not a
  // select (EXECUTE PROCEDURE, RETURNING) hands its one row. `rows` gets the rows
  // fetched by a select or affected by a writing statement. Returns 0, 100 for a
  // select without rows, or a negative code with `error` filled.
  int run(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::span<const Value> params,
          const RowSink& sink, int64_t& rows, SqlError& error);

 private:
  Statement(Firebird::IStatement* s, unsigned type, Firebird::IMessageMetadata* in,
            Firebird::IMessageMetadata* out)
      : stmt_(s), type_(type), in_(in), out_(out) {}
  Firebird::IStatement* stmt_;
  unsigned type_;
  InputBinder in_;
  OutputReader out_;
  std::vector<Value> row_;
};

}  // namespace tq5::db
