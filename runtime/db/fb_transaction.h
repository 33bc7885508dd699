// The transaction over Firebird: the Transaction of common/transaction.h on one
// attachment, with its prepared statements cached by SQL text, the host's SQL
// catalogue for named statements, and (for tests) a fault injector and a statement log.
//
// One unit of work: the first statement starts a Firebird transaction (read
// committed, record versions, waiting on another user's lock for the settings'
// lock_timeout); COMMIT or ROLLBACK ends it. A failing
// statement changes nothing (Firebird undoes it alone) and leaves the unit open.
// A select that finds no row gives SQLCode 100; a writing statement gives 0 whatever
// the number of rows it touched (SQLNRows tells). "COMMIT"/"ROLLBACK" sent as SQL text
// act as COMMIT()/ROLLBACK().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/transaction.h"
#include "runtime/db/session.h"
#include "runtime/db/sql_catalogue.h"

namespace Firebird {
class ITransaction;
}

namespace tq5::db {

class Statement;
struct SqlError;

// The SQLErrText of an injected failure unless the test gives its own.
inline constexpr std::string_view kInjectedFailureText = "injected failure";

// One entry of the statement log.
struct LoggedStatement {
  std::string name;           // the catalogue name for run(); "" for execute()
  std::string sql;            // the SQL text, or "COMMIT" / "ROLLBACK"
  std::vector<Value> params;  // the bound values
  int sqlcode = 0;            // the outcome
};

class FbTransaction final : public Transaction {
 public:
  explicit FbTransaction(std::unique_ptr<Session> session);
  // Attaches with the settings. Throws DbError when the database cannot be opened.
  static std::unique_ptr<FbTransaction> connect(const ConnectionSettings& settings);
  // Rolls back a unit of work left open, then detaches.
  ~FbTransaction() override;

  int execute(std::string_view sql, std::span<const Value> params, const RowSink& sink) override;
  int run(std::string_view statement_name, std::span<const Value> inputs,
          std::vector<Value>* outputs = nullptr) override;
  int run_rows(std::string_view statement_name, std::span<const Value> inputs, const RowSink& sink) override;
  int COMMIT() override;
  int ROLLBACK() override;

  // The catalogue that run() looks names up in (shared, read only). Without one, every
  // name is unknown.
  void set_catalogue(std::shared_ptr<const SqlCatalogue> catalogue) { catalogue_ = std::move(catalogue); }
  const SqlCatalogue* catalogue() const { return catalogue_.get(); }

  bool in_unit_of_work() const { return tra_ != nullptr; }

  // Runs one plain SELECT (no FOR UPDATE, no WITH LOCK) in a read-only, read-committed
  // transaction of its own, so that it changes nothing and sees what is committed;
  // `params` bind its "?" markers (their count must match). The unit of work is not
  // touched. `columns` (when given) gets the column names. Returns 0, 100 for no row,
  // or -1 with `error` set: anything but a single SELECT is refused before it runs.
  int select_read_only(std::string_view sql, std::span<const Value> params, const RowSink& sink,
                       std::vector<std::string>* columns, std::string& error);

  // True once a statement or COMMIT failed because the connection to the database is
  // gone (the engine shut it, the server went away): nothing more can be done on it.
  bool connection_lost() const { return connection_lost_; }
  Session& session() { return *session_; }
  size_t cached_statements() const { return cache_.size(); }

  // Fault injection. The `nth` statement from now (1 = the next one) fails without
  // reaching the database, with SQLCode `code` and SQLErrText `text`.
  void fail_statement(int nth, std::string text = std::string(kInjectedFailureText), int code = -1);
  // The next COMMIT fails the same way and leaves the unit of work open.
  void fail_next_commit(std::string text = std::string(kInjectedFailureText), int code = -1);
  void clear_faults();
  // The `nth` run from now (1 = the next) of the catalogue statement `name`, or of a
  // statement an Update of the DataWindow definition `name` sends (a row each), fails
  // the same way; the name "commit" (any case) counts COMMITs. Each waits for its own
  // name, beside the faults above.
  void fail_named(std::string name, int nth, std::string text = std::string(kInjectedFailureText), int code = -1);
  // Told what failed each time an injected fault happens (the catalogue name, the
  // definition, or "COMMIT"); empty removes it.
  void on_fault(std::function<void(const std::string& what, int code, const std::string& text)> hook) {
    fault_hook_ = std::move(hook);
  }

  void update_source(std::string_view dataobject) override { update_source_ = dataobject; }

  // The statement log (off until enabled): every statement, COMMIT and ROLLBACK, in order.
  void set_logging(bool on) { logging_ = on; }
  const std::vector<LoggedStatement>& log() const { return log_; }
  void clear_log() { log_.clear(); }

 private:
  struct Fault {
    int countdown = 0;  // 0: none
    std::string text;
    int code = -1;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  int run_sql(std::string_view name, std::string_view sql, std::span<const Value> params, const RowSink& sink);
  bool begin();
  // A new Firebird transaction, read committed with record versions: writing (waiting
  // for locks up to the session's timeout, if it has one), or read only and not
  // waiting. Null with `error` set when it cannot start.
  Firebird::ITransaction* start_transaction(bool read_only, SqlError& error);
  int finish(bool commit);
  int set_result(int code, std::string text, int64_t rows);
  int set_error(const SqlError& e);
  // Notes a lost connection; the error's text.
  const std::string& note_error(const SqlError& e);
  void record(std::string_view name, std::string_view sql, std::span<const Value> params);

  std::unique_ptr<Session> session_;
  Firebird::ITransaction* tra_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Statement>, StringHash, std::equal_to<>> cache_;
  std::shared_ptr<const SqlCatalogue> catalogue_;
  struct NamedFault {
    std::string name;
    Fault fault;
  };
  // The injected failure of a statement or COMMIT known by `name`, if one falls due.
  std::optional<Fault> named_fault(std::string_view name);
  int injected(const std::string& what, const Fault& f);

  Fault statement_fault_;
  Fault commit_fault_;
  std::vector<NamedFault> named_faults_;
  std::function<void(const std::string&, int, const std::string&)> fault_hook_;
  std::string update_source_;
  bool logging_ = false;
  std::vector<LoggedStatement> log_;
  bool connection_lost_ = false;
};

}  // namespace tq5::db
