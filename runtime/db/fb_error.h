// Error translation: Firebird status vectors into the SQLCode/SQLErrText pair the
// transaction reports, and the exception the set-up calls (connect, create, scripts) throw.
#pragma once

#include <stdexcept>
#include <string>

#include <firebird/Interface.h>

namespace tq5::db {

// The Firebird client's master and utility interfaces (process-wide, never null).
Firebird::IMaster* master();
Firebird::IUtil* util();

// The client's status wrapper: records errors, never throws.
using Status = Firebird::CheckStatusWrapper;

// A status owned by its scope (the client's status object is disposed at the end).
class LocalStatus : public Status {
 public:
  LocalStatus() : Status(master()->getStatus()) {}
  ~LocalStatus() { status->dispose(); }
  LocalStatus(const LocalStatus&) = delete;
  LocalStatus& operator=(const LocalStatus&) = delete;
};

// A failure of a statement or call, as the transaction reports it.
struct SqlError {
  int code = 0;          // the SQLCODE Firebird gives (negative), or -1 when it gives none
  std::string text;      // Firebird's message text, lines joined by "\n"
  long gds = 0;          // Firebird's first error number (isc_...), 0 when none
  bool connection_lost = false;  // the attachment is gone (shut down, network failure)
};

// True when the status holds an error.
inline bool failed(const Status& st) { return (st.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

// Translates an error status. Precondition: failed(st).
SqlError translate(Status& st);

// Thrown by the set-up calls (attach, create, scripts, fixtures); never by a statement
// run through the transaction.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& text, long gds = 0) : std::runtime_error(text), code_(code), gds_(gds) {}
  explicit DbError(const SqlError& e) : DbError(e.code, e.text, e.gds) {}
  int code() const { return code_; }
  // Firebird's error number (isc_...), 0 when it gave none.
  long gds() const { return gds_; }

 private:
  int code_;
  long gds_;
};

// Throws DbError (with `context` before Firebird's text) when st holds an error.
void throw_if_failed(Status& st, const std::string& context);

}  // namespace tq5::db
