/*
 * Prepares a statement once and runs it any number of times, turning Firebird's status into an
 * SqlError. A run binds the parameters into the input message, then either opens a cursor and
 * decodes row after row, or executes once and decodes at most one row. Both ways decode into row_,
 * which the next row or run overwrites.
 */
#include "runtime/db/statement.h"

namespace tq5::db {

std::unique_ptr<Statement> Statement::prepare(Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                              std::string_view sql, SqlError& error) {
  LocalStatus st;
  Firebird::IStatement* s = att->prepare(&st, tra, static_cast<unsigned>(sql.size()), sql.data(), 3,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  if (failed(st)) {
    error = translate(st);
    return nullptr;
  }
  const unsigned type = s->getType(&st);
  Firebird::IMessageMetadata* in = s->getInputMetadata(&st);
  Firebird::IMessageMetadata* out = s->getOutputMetadata(&st);
  if (failed(st)) {
    error = translate(st);
    // No Statement owns these yet, so whatever was obtained has to be given back here.
    if (in) in->release();
    if (out) out->release();
    s->release();
    return nullptr;
  }
  std::unique_ptr<Statement> result(new Statement(s, type, in, out));
  // The binder and the reader hold their own references.
  if (in) in->release();
  if (out) out->release();
  return result;
}

// A successful free also gives up the interface, so release is called only when free fails; doing
// both would release it twice.
Statement::~Statement() {
  LocalStatus st;
  stmt_->free(&st);
  if (failed(st)) stmt_->release();
}

std::vector<std::string> Statement::column_names() const {
  std::vector<std::string> out;
  Firebird::IMessageMetadata* meta = out_.metadata();
  if (!meta) return out;
  LocalStatus st;
  for (unsigned i = 0; i < out_.count(); ++i) {
    // A column whose alias cannot be read still gets an entry, an empty one, so that positions
    // keep matching the columns.
    const char* alias = meta->getAlias(&st, i);
    out.emplace_back(failed(st) || !alias ? "" : alias);
  }
  return out;
}

bool Statement::is_select() const {
  return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

int Statement::run(Firebird::IAttachment* att, Firebird::ITransaction* tra, std::span<const Value> params,
                   const RowSink& sink, int64_t& rows, SqlError& error) {
  rows = 0;
  std::string text;
  if (!in_.bind(att, tra, params, text)) {
    error = SqlError{-1, text};
    return error.code;
  }
  LocalStatus st;
  if (is_select()) {
    Firebird::IResultSet* rs = stmt_->openCursor(&st, tra, in_.metadata(), const_cast<unsigned char*>(in_.buffer()),
                                                 out_.metadata(), 0);
    if (failed(st)) {
      error = translate(st);
      return error.code;
    }
    // Closes the cursor however the fetch ends, a sink that throws included, so that the
    // cached statement can open it again.
    struct CursorCloser {
      Firebird::IResultSet* rs;
      ~CursorCloser() {
        LocalStatus close_status;
        rs->close(&close_status);
        if (failed(close_status)) rs->release();
      }
    };
    bool ok = true;
    {
      CursorCloser closer{rs};
      while (rs->fetchNext(&st, out_.buffer()) == Firebird::IStatus::RESULT_OK) {
        // Counted before the sink sees it, so the row at which a sink stops is included: stopping
        // at the second row leaves rows at 2.
        ++rows;
        // Without a sink the rows are still fetched for the count, but not decoded.
        if (!sink) continue;
        if (!out_.read(att, tra, row_, text)) {
          error = SqlError{-1, text};
          ok = false;
          break;
        }
        if (!sink(SqlRow(row_))) break;
      }
      // The loop ends alike at the end of the data and on a fetch error; only the status tells
      // them apart. Testing ok first keeps the error of a failed read.
      if (ok && failed(st)) {
        error = translate(st);
        ok = false;
      }
    }
    if (!ok) return error.code;
    return rows == 0 ? 100 : 0;
  }
  const bool has_row = out_.count() > 0;
  stmt_->execute(&st, tra, in_.metadata(), const_cast<unsigned char*>(in_.buffer()),
                 has_row ? out_.metadata() : nullptr, has_row ? out_.buffer() : nullptr);
  if (failed(st)) {
    error = translate(st);
    return error.code;
  }
  const ISC_UINT64 affected = stmt_->getAffectedRecords(&st);
  // The statement has already run, so a count that cannot be had is reported as 0 rows and not as
  // a failure.
  rows = failed(st) ? 0 : static_cast<int64_t>(affected);
  if (has_row && sink) {
    // A failure to decode here does not undo the statement's work within the transaction.
    if (!out_.read(att, tra, row_, text)) {
      error = SqlError{-1, text};
      return error.code;
    }
    sink(SqlRow(row_));
  }
  return 0;
}

}  // namespace tq5::db
