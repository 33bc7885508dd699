// What the benchmarks share: where the repository is, a fresh database of the host's
// schema and a fixture, the host's session for the benchmarks that drive windows, and,
// for the reference figures, a select read in a plain loop over Firebird's client API.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <firebird/Interface.h>

#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fb_transaction.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"

namespace tq5 {

class Transaction;
class w_documentos_contables;

namespace bench {

// The repository's folder: TQ5_SOURCE_DIR from the environment, else the folder above
// bench/.
std::filesystem::path source_dir();

// host/sql/schema.sql followed by `fixtures`, in order: the scripts of a benchmark's
// database. Throws db::DbError when the schema cannot be read.
std::vector<std::string> schema_and(const std::vector<std::string>& fixtures);
// A new embedded database of those scripts (the caller owns it). Throws db::DbError when
// a script fails.
db::FreshDatabase database_with(const std::vector<std::string>& fixtures);

// The host's start-up as the benchmarks want it, once a process: its definitions
// registered and its statement catalogue read (returned; no frame window). Throws
// std::runtime_error when the catalogue cannot be read.
const std::shared_ptr<const db::SqlCatalogue>& host_startup_once();
// The host's definition `name`. Throws std::runtime_error with the registry's message
// when there is none.
std::shared_ptr<const dw::Definition> definition(const std::string& name);
// The same for a benchmark's set-up: null, with the benchmark skipped with that message,
// when there is none.
std::shared_ptr<const dw::Definition> definition(benchmark::State& state, const std::string& name);

// Whether the host's functions record their calls during the benchmark (they do in the
// program; the benchmarks of the document windows switch it off).
enum class HostCalls { recorded, not_recorded };

// The runtime and the host's context as a benchmark of windows starts them: windows,
// context and the host's records reset, the event log off, `calls` applied, and a
// transaction as gnv_transaccion. The destructor closes every window, commits the
// transaction it opened, clears gnv_transaccion and turns the log and the recording on
// again, whether the benchmark ran to the end or skipped.
class HostSession {
 public:
  // On a new transaction of `db` with the host's catalogue, owned by the session. Throws
  // db::DbError when it cannot connect.
  explicit HostSession(const db::FreshDatabase& db, HostCalls calls = HostCalls::recorded);
  // On `tr`, which the caller owns and which must outlive the session; `tr` stays null.
  explicit HostSession(Transaction& tr, HostCalls calls = HostCalls::recorded);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  const std::unique_ptr<db::FbTransaction> tr;
};

// The accounting document window over a new database of the schema and `fixture`
// (company EMP-B, user admin, currency GTQ; the period and type lookups answer PM-B and
// TD-B), opened once and on a new document. `w` is null when the window did not open.
struct DocumentWindowOnNew {
  explicit DocumentWindowOnNew(const char* fixture);
  // False, with the benchmark skipped, when the window did not open.
  bool opened(benchmark::State& state) const;

  db::FreshDatabase db;
  HostSession host;
  w_documentos_contables* w = nullptr;
};

// An attachment of the client API to a database and one transaction on it, for the
// reference loops: nothing of the runtime stands between them and Firebird. Commits and
// detaches on destruction (the selects on it must be gone by then). Throws db::DbError
// when it cannot attach or start.
class PlainConnection {
 public:
  explicit PlainConnection(const db::FreshDatabase& db);
  ~PlainConnection();
  PlainConnection(const PlainConnection&) = delete;
  PlainConnection& operator=(const PlainConnection&) = delete;

  Firebird::IAttachment* attachment() const { return session_->attachment(); }
  Firebird::ITransaction* transaction() const { return tra_; }

 private:
  std::unique_ptr<db::Session> session_;
  Firebird::ITransaction* tra_ = nullptr;
};

// What reading every column of rows in place adds up: the texts' lengths and the whole
// numbers and dates, for benchmark::DoNotOptimize.
struct Touched {
  int64_t sum = 0;
  size_t text = 0;
};

// One select prepared on a plain connection and read in a plain loop: inputs written into
// its input message, every row fetched into one output buffer and its columns read there.
class PlainSelect {
 public:
  // Prepares `sql` (its inputs all null until set). Throws db::DbError when Firebird
  // refuses it.
  PlainSelect(const PlainConnection& c, const std::string& sql);
  ~PlainSelect();
  PlainSelect(const PlainSelect&) = delete;
  PlainSelect& operator=(const PlainSelect&) = delete;

  // Input i as a VARCHAR (throws std::length_error when longer than the marker takes),
  // an INTEGER, a BIGINT, a DATE, or null.
  void set_text(unsigned i, std::string_view s);
  void set_integer(unsigned i, int32_t v) { set_value(i, &v, sizeof v); }
  void set_bigint(unsigned i, int64_t v) { set_value(i, &v, sizeof v); }
  void set_date(unsigned i, ISC_DATE d) { set_value(i, &d, sizeof d); }
  void set_null(unsigned i) { set_null_flag(i, -1); }
  // The number of inputs, and the type of input i (SQL_VARYING, SQL_LONG, ... without
  // the nullable bit).
  unsigned inputs() const { return static_cast<unsigned>(in_.size()); }
  unsigned input_type(unsigned i) const { return in_[i].type; }

  // Opens the select, calls row() after each row fetched, closes it; the number of rows.
  // Throws db::DbError when the select fails.
  template <class F>
  int64_t run(F&& row);
  // run(), each row's columns read by touch_row().
  int64_t run_all(Touched& t) {
    return run([&] { touch_row(t); });
  }

  // Reads every column of the row just fetched in place: a text's length, the value of a
  // SMALLINT, INTEGER, BIGINT (scaled numbers as stored) or DATE; other types and nulls
  // are passed over.
  void touch_row(Touched& t) const;
  // Column i of the row just fetched: its text (empty when null or not a VARCHAR), its
  // whole number or date as touch_row reads it (0 when null or of another type).
  std::string_view text_at(unsigned i) const;
  int64_t number_at(unsigned i) const;
  unsigned columns() const { return static_cast<unsigned>(out_.size()); }

 private:
  struct Field {
    unsigned off, null_off, type, length;
  };
  void set_value(unsigned i, const void* v, size_t size) {
    std::memcpy(in_buf_.data() + in_[i].off, v, size);
    set_null_flag(i, 0);
  }
  void set_null_flag(unsigned i, int16_t flag) {
    std::memcpy(in_buf_.data() + in_[i].null_off, &flag, sizeof flag);
  }
  // The whole number or date of field f of `row`; 0 for another type.
  static int64_t number(const Field& f, const unsigned char* row);
  bool null_at(unsigned i) const {
    int16_t null;
    std::memcpy(&null, out_buf_.data() + out_[i].null_off, sizeof null);
    return null != 0;
  }

  db::LocalStatus st_;
  Firebird::ITransaction* tra_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IMessageMetadata* in_meta_ = nullptr;
  Firebird::IMessageMetadata* out_meta_ = nullptr;
  std::vector<unsigned char> in_buf_, out_buf_;
  std::vector<Field> in_, out_;
};

// The reference loop: each iteration runs `select` with its columns read in place (run_all)
// and hands what it read to benchmark::DoNotOptimize; the benchmark is skipped, naming the
// count, when an iteration fetches other than `expected` rows.
void read_all(benchmark::State& state, PlainSelect& select, int64_t expected);

// Binds the select of `def` as the engine binds it: marker k takes the retrieval argument
// def.sql_params[k] of `arguments` (or, when negative, the session value it names) as a
// text for a VARCHAR marker or as a number for an INTEGER one. Throws std::runtime_error
// for a marker of another type or a session value nobody registered.
void bind_arguments(PlainSelect& s, const dw::Definition& def, const std::vector<std::string>& arguments);

template <class F>
int64_t PlainSelect::run(F&& row) {
  Firebird::IResultSet* rs = stmt_->openCursor(&st_, tra_, in_meta_, in_buf_.data(), out_meta_, 0);
  db::throw_if_failed(st_, "bench open");
  int64_t rows = 0;
  while (rs->fetchNext(&st_, out_buf_.data()) == Firebird::IStatus::RESULT_OK) {
    ++rows;
    row();
  }
  rs->close(&st_);
  db::throw_if_failed(st_, "bench fetch");
  return rows;
}

inline int64_t PlainSelect::number(const Field& f, const unsigned char* row) {
  const unsigned char* p = row + f.off;
  switch (f.type) {
    case SQL_INT64: {
      int64_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case SQL_LONG:
    case SQL_TYPE_DATE: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case SQL_SHORT: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    default:
      return 0;
  }
}

inline void PlainSelect::touch_row(Touched& t) const {
  const unsigned char* b = out_buf_.data();
  for (const Field& f : out_) {
    int16_t null;
    std::memcpy(&null, b + f.null_off, sizeof null);
    if (null) continue;
    if (f.type == SQL_VARYING) {
      uint16_t len;
      std::memcpy(&len, b + f.off, sizeof len);
      t.text += len;
    } else {
      t.sum += number(f, b);
    }
  }
}

inline int64_t PlainSelect::number_at(unsigned i) const {
  return null_at(i) ? 0 : number(out_[i], out_buf_.data());
}

}  // namespace bench
}  // namespace tq5
