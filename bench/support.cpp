/*
 * Builds what the benchmarks run on: databases made from the schema plus fixture scripts, a host
 * session over such a database, and a bare path through Firebird's API to measure the host
 * against. The host side works through process-wide state (runtime, context, windows, current
 * transaction), which a session resets when it starts and again when it ends, so one session must
 * end before the next begins. The plain side attaches on its own, prepares a definition's select,
 * binds its inputs into a message buffer and reads the rows.
 */
#include "bench/support.h"

#include <cstdlib>
#include <stdexcept>

#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/sql_script.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5::bench {

// An empty TQ5_SOURCE_DIR counts as unset. The fallback climbs two levels from this source's
// compile-time path, bench/support.cpp, so moving the file to another depth breaks it.
std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

std::vector<std::string> schema_and(const std::vector<std::string>& fixtures) {
  // The schema has to come first, because the fixtures insert into the tables it creates.
  std::vector<std::string> scripts{db::read_text_file(source_dir() / "host" / "sql" / "schema.sql")};
  scripts.insert(scripts.end(), fixtures.begin(), fixtures.end());
  return scripts;
}

db::FreshDatabase database_with(const std::vector<std::string>& fixtures) {
  return db::fresh_database_from_text(schema_and(fixtures));
}

const std::shared_ptr<const db::SqlCatalogue>& host_startup_once() {
  // A function-local static runs the startup on the first call only; later calls just return the
  // same catalogue.
  static const std::shared_ptr<const db::SqlCatalogue> catalogue =
      host_startup(source_dir() / "host", false).catalogue;
  return catalogue;
}

// Throws when the name is not found, for callers with no benchmark state to report to. The
// overload taking a state marks the benchmark as skipped and returns null, which its caller must
// check.
std::shared_ptr<const dw::Definition> definition(const std::string& name) {
  host_startup_once();
  std::string error;
  auto def = dw::DefinitionRegistry::global().find(name, &error);
  if (!def) throw std::runtime_error(error);
  return def;
}

std::shared_ptr<const dw::Definition> definition(benchmark::State& state, const std::string& name) {
  host_startup_once();
  std::string error;
  auto def = dw::DefinitionRegistry::global().find(name, &error);
  if (!def) state.SkipWithError(error.c_str());
  return def;
}

// --- the host's session -----------------------------------------------------------------------

namespace {

// Clears whatever an earlier benchmark left before installing the transaction. The global keeps a
// pointer to it, so the transaction must outlive the session.
void start_host(Transaction& tr, HostCalls calls) {
  reset_runtime();
  reset_context();
  reset_host_windows();
  reset_host_functions();
  set_event_log_enabled(false);
  set_host_call_recording(calls == HostCalls::recorded);
  gnv_transaccion.set(&tr);
}

}  // namespace

HostSession::HostSession(const db::FreshDatabase& db, HostCalls calls) : tr(db.connect()) {
  tr->set_catalogue(host_startup_once());
  start_host(*tr, calls);
}

// Leaves tr empty: the caller keeps ownership of the transaction, and the destructor then commits
// nothing.
HostSession::HostSession(Transaction& transaction, HostCalls calls) {
  host_startup_once();
  start_host(transaction, calls);
}

// The global pointer is cleared here in the body, before the tr member is destroyed, so it never
// refers to a dead transaction.
HostSession::~HostSession() {
  reset_runtime();
  if (tr) tr->COMMIT();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
  set_host_call_recording(true);
}

DocumentWindowOnNew::DocumentWindowOnNew(const char* fixture)
    : db(database_with({fixture})), host(db, HostCalls::not_recorded) {
  gs_empresa = "EMP-B";
  gs_usuario = "admin";
  gs_moneda_local = "GTQ";
  // Stubbed answers stand in for the two selection windows, so no user is needed. The fixture must
  // hold the period PM-B and the type TD-B.
  user::stub_open("ws_periodos_mensuales", user::Result::returning("PM-B"));
  user::stub_open("ws_documentos_periodo", user::Result::returning("TD-B"));
  OpenWithParm("w_documentos_contables", "");
  run_until_idle();
  w = dynamic_cast<w_documentos_contables*>(find_window("w_documentos_contables"));
  if (!w) return;
  w->ue_nuevo();
  run_until_idle();
}

bool DocumentWindowOnNew::opened(benchmark::State& state) const {
  if (!w) state.SkipWithError("the document window did not open");
  return w != nullptr;
}

// --- the plain loops --------------------------------------------------------------------------

PlainConnection::PlainConnection(const db::FreshDatabase& db) : session_(db::Session::attach(db.settings())) {
  db::LocalStatus st;
  tra_ = session_->attachment()->startTransaction(&st, 0, nullptr);
  db::throw_if_failed(st, "bench transaction");
}

PlainConnection::~PlainConnection() {
  db::LocalStatus st;
  tra_->commit(&st);
}

namespace {

// The fields of a message, as its metadata lays them out.
template <class Field>
std::vector<Field> fields(Firebird::IMessageMetadata* meta, db::LocalStatus& st) {
  std::vector<Field> out;
  // The low bit of a Firebird type code only marks the column as nullable. Masking it lets 449
  // compare equal to SQL_VARYING, 448.
  for (unsigned i = 0, n = meta->getCount(&st); i < n; ++i)
    out.push_back({meta->getOffset(&st, i), meta->getNullOffset(&st, i), meta->getType(&st, i) & ~1u,
                   meta->getLength(&st, i)});
  db::throw_if_failed(st, "bench metadata");
  return out;
}

}  // namespace

PlainSelect::PlainSelect(const PlainConnection& c, const std::string& sql) : tra_(c.transaction()) {
  stmt_ = c.attachment()->prepare(&st_, tra_, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  db::throw_if_failed(st_, "bench prepare");
  in_meta_ = stmt_->getInputMetadata(&st_);
  out_meta_ = stmt_->getOutputMetadata(&st_);
  db::throw_if_failed(st_, "bench metadata");
  in_ = fields<Field>(in_meta_, st_);
  out_ = fields<Field>(out_meta_, st_);
  in_buf_.resize(in_meta_->getMessageLength(&st_));
  out_buf_.resize(out_meta_->getMessageLength(&st_));
  // Every input starts as NULL, so a marker nobody binds is sent as NULL and not as leftover
  // bytes.
  for (unsigned i = 0; i < inputs(); ++i) set_null(i);
}

PlainSelect::~PlainSelect() {
  in_meta_->release();
  out_meta_->release();
  stmt_->free(&st_);
}

void PlainSelect::set_text(unsigned i, std::string_view s) {
  // The limit is the input's declared length in bytes; a longer text would overwrite the fields
  // behind it.
  if (s.size() > in_[i].length) throw std::length_error("bench: input " + std::to_string(i) + " is too long");
  // A VARCHAR in a message is a two-byte length followed by its bytes: "DOC-BIG" is stored as 7
  // and then seven bytes.
  const uint16_t len = static_cast<uint16_t>(s.size());
  std::memcpy(in_buf_.data() + in_[i].off, &len, sizeof len);
  std::memcpy(in_buf_.data() + in_[i].off + sizeof len, s.data(), s.size());
  set_null_flag(i, 0);
}

// Returns a view into the output buffer, not a copy, so it holds only while that row is there.
// NULL and columns other than VARCHAR give an empty view.
std::string_view PlainSelect::text_at(unsigned i) const {
  if (null_at(i) || out_[i].type != SQL_VARYING) return {};
  uint16_t len;
  std::memcpy(&len, out_buf_.data() + out_[i].off, sizeof len);
  return {reinterpret_cast<const char*>(out_buf_.data() + out_[i].off + sizeof len), len};
}

void read_all(benchmark::State& state, PlainSelect& select, int64_t expected) {
  for (auto _ : state) {
    Touched read;
    const int64_t rows = select.run_all(read);
    if (rows != expected)
      state.SkipWithError(("fetched " + std::to_string(rows) + " rows, not " + std::to_string(expected)).c_str());
    benchmark::DoNotOptimize(read);
  }
}

void bind_arguments(PlainSelect& s, const dw::Definition& def, const std::vector<std::string>& arguments) {
  for (unsigned k = 0; k < def.sql_params.size(); ++k) {
    // A parameter of zero or more indexes the retrieval arguments. A negative one indexes the
    // session values as -1 - a, so -1 is the first and -2 the second.
    const int a = def.sql_params[k];
    std::string session;
    const std::string* v = &session;
    if (a >= 0) {
      v = &arguments.at(static_cast<size_t>(a));
    } else {
      const std::string& name = def.session_values.at(static_cast<size_t>(-1 - a));
      const auto value = dw::session_value(name);
      if (!value) throw std::runtime_error("bench: no session value " + name);
      session = value->as_string();
    }
    if (s.input_type(k) == SQL_VARYING)
      s.set_text(k, *v);
    else if (s.input_type(k) == SQL_LONG)
      s.set_integer(k, std::stoi(*v));
    else
      throw std::runtime_error("bench: an input of " + def.name + " is neither a VARCHAR nor an INTEGER");
  }
}

}  // namespace tq5::bench
