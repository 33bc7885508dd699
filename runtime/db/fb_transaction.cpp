/*
 * Carries SQL from the caller to Firebird inside one transaction, started on demand, and leaves
 * the outcome in SQLCode, SQLErrText and SQLNRows. execute, run and run_rows meet in run_sql,
 * which logs the statement, opens the unit of work, lets an injected fault take its place, then
 * runs a cached or newly prepared statement. COMMIT and ROLLBACK, as calls or as SQL text, meet in
 * finish, which alone gives tra_ up before destruction. select_read_only stands apart: it has its
 * own transaction and touches neither the result fields, the log nor the cache.
 */
#include "runtime/db/fb_transaction.h"

#include <algorithm>
#include <cctype>

#include "runtime/db/fb_error.h"
#include "runtime/db/statement.h"

namespace tq5::db {

namespace {

// Enough for every DataWindow and catalogue statement of the host; a program that
// prepares more (generated SQL) starts over rather than growing without bound.
constexpr size_t kMaxCachedStatements = 512;

}  // namespace

FbTransaction::FbTransaction(std::unique_ptr<Session> session) : session_(std::move(session)) {}

std::unique_ptr<FbTransaction> FbTransaction::connect(const ConnectionSettings& settings) {
  return std::make_unique<FbTransaction>(Session::attach(settings));
}

FbTransaction::~FbTransaction() {
  // Statements are freed while the transaction and the attachment still exist; session_ is
  // declared before cache_, so the attachment outlives them.
  cache_.clear();
  if (tra_) {
    LocalStatus st;
    tra_->rollback(&st);
    // A successful rollback also gives up the interface; after a failed one it is still held and
    // must be released here.
    if (failed(st)) tra_->release();
    tra_ = nullptr;
  }
}

int FbTransaction::set_result(int code, std::string text, int64_t rows) {
  SQLCode = code;
  SQLErrText = std::move(text);
  SQLNRows = rows;
  // The outcome goes to the newest log entry, so record must come first in every path that ends
  // here.
  if (logging_ && !log_.empty()) log_.back().sqlcode = code;
  return code;
}

const std::string& FbTransaction::note_error(const SqlError& e) {
  if (e.connection_lost) connection_lost_ = true;
  return e.text;
}

int FbTransaction::set_error(const SqlError& e) { return set_result(e.code, note_error(e), 0); }

void FbTransaction::record(std::string_view name, std::string_view sql, std::span<const Value> params) {
  if (!logging_) return;
  log_.push_back(LoggedStatement{std::string(name), std::string(sql), {params.begin(), params.end()}, 0});
}

Firebird::ITransaction* FbTransaction::start_transaction(bool read_only, SqlError& error) {
  LocalStatus st;
  Firebird::IXpbBuilder* tpb = util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
  tpb->insertTag(&st, read_only ? isc_tpb_read : isc_tpb_write);
  tpb->insertTag(&st, isc_tpb_read_committed);
  // With record versions a reader gets the last committed version of a row someone else is
  // changing, instead of failing on it or waiting for it.
  tpb->insertTag(&st, isc_tpb_rec_version);
  // A lock_timeout of 1 waits up to a second for a lock; 0 means nowait, so a locked row fails at
  // once.
  if (!read_only && session_->lock_timeout() > 0) {
    tpb->insertTag(&st, isc_tpb_wait);
    tpb->insertInt(&st, isc_tpb_lock_timeout, session_->lock_timeout());
  } else {
    tpb->insertTag(&st, isc_tpb_nowait);
  }
  Firebird::ITransaction* tra = nullptr;
  if (!failed(st)) tra = session_->attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
  tpb->dispose();
  if (failed(st)) {
    error = translate(st);
    return nullptr;
  }
  return tra;
}

bool FbTransaction::begin() {
  if (tra_) return true;
  SqlError error;
  tra_ = start_transaction(false, error);
  if (!tra_) set_error(error);
  return tra_ != nullptr;
}

int FbTransaction::execute(std::string_view sql, std::span<const Value> params, const RowSink& sink) {
  return run_sql({}, sql, params, sink);
}

int FbTransaction::run_sql(std::string_view name, std::string_view sql, std::span<const Value> params,
                           const RowSink& sink) {
  record(name, sql, params);
  // The unit opens before the fault checks, so even a first statement that fails by injection
  // leaves a transaction to roll back.
  if (!begin()) return SQLCode;
  const std::string_view source = name.empty() ? std::string_view(update_source_) : name;
  // With nth = 3 the countdown goes 2, 1, 0 and the third statement fails. That statement returns
  // before named_fault, so it does not advance the named countdowns.
  if (statement_fault_.countdown > 0 && --statement_fault_.countdown == 0)
    return injected(std::string(source), statement_fault_);
  if (!source.empty()) {
    if (std::optional<Fault> f = named_fault(source)) return injected(std::string(source), *f);
  }
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    SqlError error;
    std::unique_ptr<Statement> stmt = Statement::prepare(session_->attachment(), tra_, sql, error);
    if (!stmt) return set_error(error);
    // Ending the unit of work through SQL text goes through COMMIT/ROLLBACK, so that
    // the handle this object keeps stays right; they log it themselves, once.
    const unsigned type = stmt->type();
    if (type == isc_info_sql_stmt_commit || type == isc_info_sql_stmt_rollback) {
      if (logging_ && !log_.empty()) log_.pop_back();
      return finish(type == isc_info_sql_stmt_commit);
    }
    // At 512 entries the whole cache goes; the statement just prepared is still held by stmt and
    // becomes the first new entry.
    if (cache_.size() >= kMaxCachedStatements) cache_.clear();
    it = cache_.emplace(std::string(sql), std::move(stmt)).first;
  }
  SqlError error;
  int64_t rows = 0;
  const int code = it->second->run(session_->attachment(), tra_, params, sink, rows, error);
  if (code < 0) return set_error(error);
  return set_result(code, {}, rows);
}

int FbTransaction::run(std::string_view statement_name, std::span<const Value> inputs,
                       std::vector<Value>* outputs) {
  RowSink first_row;
  // Returning false stops the select after its first row. With no row the sink is not called, so
  // outputs keeps its old contents.
  if (outputs) {
    first_row = [outputs](SqlRow row) {
      outputs->assign(row.begin(), row.end());
      return false;
    };
  }
  return run_rows(statement_name, inputs, first_row);
}

int FbTransaction::run_rows(std::string_view statement_name, std::span<const Value> inputs, const RowSink& sink) {
  const std::string* sql = catalogue_ ? catalogue_->find(statement_name) : nullptr;
  if (!sql) {
    // An unknown name is logged with empty SQL and reaches neither the database nor the fault
    // countdowns.
    record(statement_name, {}, inputs);
    return set_result(-1, "unknown SQL statement: " + std::string(statement_name), 0);
  }
  return run_sql(statement_name, *sql, inputs, sink);
}

int FbTransaction::finish(bool commit) {
  record({}, commit ? "COMMIT" : "ROLLBACK", {});
  // Faults come before the check for an open transaction, so a COMMIT with nothing open can fail
  // too. tra_ is kept, as after a real failed commit.
  if (commit && commit_fault_.countdown > 0) {
    commit_fault_.countdown = 0;
    return injected("COMMIT", commit_fault_);
  }
  if (commit) {
    if (std::optional<Fault> f = named_fault("commit")) return injected("COMMIT", *f);
  }
  if (!tra_) return set_result(0, {}, 0);
  LocalStatus st;
  if (commit) {
    tra_->commit(&st);
  } else {
    tra_->rollback(&st);
  }
  if (failed(st)) {
    // Firebird keeps a transaction whose commit failed: the caller may still roll back.
    return set_error(translate(st));
  }
  tra_ = nullptr;
  return set_result(0, {}, 0);
}

int FbTransaction::select_read_only(std::string_view sql, std::span<const Value> params, const RowSink& sink,
                                    std::vector<std::string>* columns, std::string& error) {
  auto refuse = [&](std::string why) {
    error = std::move(why);
    return -1;
  };
  // Only the leading word is read here: " select 1" passes as SELECT, while blank text, a WITH
  // query or a leading comment is refused before a transaction starts.
  size_t start = sql.find_first_not_of(" \t\r\n");
  std::string first;
  for (size_t i = start; i != std::string_view::npos && i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
    first += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
  if (first != "SELECT") return refuse("only a single SELECT is run");
  SqlError started;
  Firebird::ITransaction* tra = start_transaction(true, started);
  if (!tra) return refuse(note_error(started));
  int code = -1;
  {
    // The inner scope ends the statement before its transaction is rolled back.
    SqlError e;
    std::unique_ptr<Statement> stmt = Statement::prepare(session_->attachment(), tra, sql, e);
    // After prepare, the server's own statement type decides; FOR UPDATE has a type of its own and
    // is refused.
    if (!stmt) {
      error = note_error(e);
    } else if (stmt->type() != isc_info_sql_stmt_select) {
      error = "only a single SELECT is run";
    } else if (stmt->parameter_count() != params.size()) {
      error = "the query has " + std::to_string(stmt->parameter_count()) + " markers (?) and " +
              std::to_string(params.size()) + " values";
    } else {
      if (columns) *columns = stmt->column_names();
      int64_t rows = 0;
      code = stmt->run(session_->attachment(), tra, params, sink, rows, e);
      if (code < 0) {
        error = note_error(e);
        code = -1;
      }
    }
  }
  LocalStatus end;
  tra->rollback(&end);
  if (failed(end)) tra->release();
  return code;
}

int FbTransaction::COMMIT() { return finish(true); }
int FbTransaction::ROLLBACK() { return finish(false); }

void FbTransaction::fail_statement(int nth, std::string text, int code) {
  statement_fault_ = Fault{nth > 0 ? nth : 0, std::move(text), code};
}

void FbTransaction::fail_next_commit(std::string text, int code) {
  commit_fault_ = Fault{1, std::move(text), code};
}

void FbTransaction::clear_faults() {
  statement_fault_ = Fault{};
  commit_fault_ = Fault{};
  named_faults_.clear();
}

void FbTransaction::fail_named(std::string name, int nth, std::string text, int code) {
  if (nth < 1) return;
  // Stored in lower case because named_fault folds only the name it is given.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  named_faults_.push_back({std::move(name), Fault{nth, std::move(text), code}});
}

std::optional<FbTransaction::Fault> FbTransaction::named_fault(std::string_view name) {
  std::optional<Fault> due;
  for (auto it = named_faults_.begin(); it != named_faults_.end();) {
    bool same = it->name.size() == name.size() &&
                std::equal(name.begin(), name.end(), it->name.begin(), [](char a, char b) {
                  return std::tolower(static_cast<unsigned char>(a)) == b;
                });
    // Every fault of this name counts the same run: with nth 1 and 2 armed, the first run fires
    // one and the second run the other. If two fall due together, both are erased and the first
    // armed is returned.
    if (same && --it->fault.countdown == 0) {
      if (!due) due = it->fault;
      it = named_faults_.erase(it);
      continue;
    }
    ++it;
  }
  return due;
}

int FbTransaction::injected(const std::string& what, const Fault& f) {
  if (fault_hook_) fault_hook_(what, f.code, f.text);
  return set_result(f.code, f.text, 0);
}

}  // namespace tq5::db
