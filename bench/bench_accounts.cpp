// The chart-of-accounts lookup over an embedded database holding 10,000 accounts:
// opening it with the company's mask (create, list constructor, mask, Retrieve,
// close), beside the same select read in a plain loop over Firebird's API; and one
// keystroke in its search box over the three search columns.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"
#include "tq5ws01/selection/ws_basica.h"

namespace {

using namespace tq5;
using namespace tq5::db;

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
#ifdef TQ5_SOURCE_DIR
  return TQ5_SOURCE_DIR;
#else
  return std::filesystem::path(__FILE__).parent_path().parent_path();
#endif
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Company EMP-C with 10,000 detail accounts 1000000..1009999 under the mask
// #-#-##-###, named with accented words.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-C', 'Empresa', '#-#-##-###', 4, 'GTQ');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE c VARCHAR(7);
BEGIN
  WHILE (i < 10000) DO
  BEGIN
    c = CAST(1000000 + :i AS VARCHAR(7));
    INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel)
      VALUES ('CC-' || :c, 'EMP-C', :c,
        IIF(MOD(:i, 3) = 0, 'Gastos de administración ', IIF(MOD(:i, 3) = 1, 'Crédito fiscal de la sucursal ', 'Depósitos en tránsito ')) || :i,
        SUBSTRING(:c FROM 1 FOR 1) || '-' || SUBSTRING(:c FROM 2 FOR 1) || '-' || SUBSTRING(:c FROM 3 FOR 2) || '-' || SUBSTRING(:c FROM 5 FOR 3),
        'N', 'N', 4);
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

const FreshDatabase& chart() {
  static const FreshDatabase db =
      fresh_database_from_text({read_file(source_dir() / "host" / "sql" / "schema.sql"), kFixture});
  return db;
}

void register_definitions() {
  static const bool done = [] {
    dw::DefinitionRegistry::global().add_folder((source_dir() / "host" / "definitions").string());
    return true;
  }();
  (void)done;
}

// The host's context of company EMP-C, on a transaction of the chart.
std::unique_ptr<FbTransaction> start(benchmark::State& state) {
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  register_definitions();
  auto tr = chart().connect();
  gnv_transaccion.set(tr.get());
  gs_empresa = Value("EMP-C");
  gs_mascara_cuenta = Value("#-#-##-###");
  gi_nivel_cuentas = Value(int64_t{4});
  return tr;
}

void finish(std::unique_ptr<FbTransaction> tr) {
  reset_runtime();
  tr->COMMIT();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
}

// Each iteration opens the lookup (it retrieves the 10,000 accounts) and closes it.
void BM_CuentasContablesRetrieve(benchmark::State& state) {
  auto tr = start(state);
  int64_t rows = 0;
  for (auto _ : state) {
    user::when_opens("ws_cuentas_contables",
                     {[&](Window& w) { rows = dynamic_cast<selection::ws_basica&>(w).dw_1->RowCount(); },
                      user::close_plain()});
    OpenWithParm("ws_cuentas_contables", Value(""));
    if (rows != state.range(0)) {
      state.SkipWithError(("listed " + std::to_string(rows) + " accounts").c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  finish(std::move(tr));
}
BENCHMARK(BM_CuentasContablesRetrieve)->Arg(10000)->Unit(benchmark::kMillisecond);

// The lookup's select (its definition's, with the same three arguments) read by a plain
// loop over Firebird's API: one output buffer, text lengths read in place.
void BM_CuentasContablesPlainLoop(benchmark::State& state) {
  register_definitions();
  std::string error;
  const auto def = dw::DefinitionRegistry::global().find("d_cuentas_contables", &error);
  if (!def) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto session = Session::attach(chart().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  Firebird::IStatement* stmt =
      att->prepare(&st, tra, 0, def->sql->c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  throw_if_failed(st, "bench prepare");
  Firebird::IMessageMetadata* in = stmt->getInputMetadata(&st);
  Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
  throw_if_failed(st, "bench metadata");
  // (company, mask argument, level) as the lookup passes them.
  std::vector<unsigned char> in_buf(in->getMessageLength(&st));
  const int16_t not_null = 0;
  auto put_text = [&](unsigned i, const std::string& s) {
    const uint16_t len = static_cast<uint16_t>(s.size());
    std::memcpy(in_buf.data() + in->getOffset(&st, i), &len, 2);
    std::memcpy(in_buf.data() + in->getOffset(&st, i) + 2, s.data(), s.size());
    std::memcpy(in_buf.data() + in->getNullOffset(&st, i), &not_null, sizeof not_null);
  };
  put_text(0, "EMP-C");
  put_text(1, gf_mascara_para_sql(Value("#-#-##-###")).as_string());
  const int32_t level = 4;
  std::memcpy(in_buf.data() + in->getOffset(&st, 2), &level, sizeof level);
  std::memcpy(in_buf.data() + in->getNullOffset(&st, 2), &not_null, sizeof not_null);
  std::vector<unsigned char> out_buf(out->getMessageLength(&st));
  const unsigned n = out->getCount(&st);
  std::vector<unsigned> off(n), null_off(n), type(n);
  for (unsigned i = 0; i < n; ++i) {
    off[i] = out->getOffset(&st, i);
    null_off[i] = out->getNullOffset(&st, i);
    type[i] = out->getType(&st, i) & ~1u;
  }
  for (auto _ : state) {
    Firebird::IResultSet* rs = stmt->openCursor(&st, tra, in, in_buf.data(), out, 0);
    int64_t rows = 0;
    size_t text = 0;
    while (rs->fetchNext(&st, out_buf.data()) == Firebird::IStatus::RESULT_OK) {
      ++rows;
      const unsigned char* b = out_buf.data();
      for (unsigned i = 0; i < n; ++i) {
        int16_t null;
        std::memcpy(&null, b + null_off[i], 2);
        if (null || type[i] != SQL_VARYING) continue;
        uint16_t l;
        std::memcpy(&l, b + off[i], 2);
        text += l;
      }
    }
    rs->close(&st);
    throw_if_failed(st, "bench fetch");
    if (rows != state.range(0)) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  in->release();
  out->release();
  stmt->free(&st);
  tra->commit(&st);
}
BENCHMARK(BM_CuentasContablesPlainLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

// With "gastos de " typed, each iteration types the "a" of "gastos de a" (one
// keystroke: the pattern, the filter over cuenta, cuenta_con_mascara and nombre, the
// sort again and the first row marked).
void BM_CuentasContablesKeystroke(benchmark::State& state) {
  auto tr = start(state);
  int64_t kept = 0;
  user::when_opens("ws_cuentas_contables", {[&](Window& w) {
                     auto& lookup = dynamic_cast<selection::ws_basica&>(w);
                     if (lookup.dw_1->RowCount() != state.range(0)) {
                       state.SkipWithError("the accounts are not listed");
                       return;
                     }
                     for (auto _ : state) {
                       state.PauseTiming();
                       lookup.dw_1->SetFilter("");
                       lookup.dw_1->Filter();
                       lookup.sle_buscar->Text("gastos de ");
                       state.ResumeTiming();
                       user::type_text(*lookup.sle_buscar, "a");
                       benchmark::DoNotOptimize(kept = lookup.dw_1->RowCount());
                     }
                   },
                                             user::close_plain()});
  OpenWithParm("ws_cuentas_contables", Value(""));
  state.counters["rows_kept"] = static_cast<double>(kept);
  finish(std::move(tr));
}
BENCHMARK(BM_CuentasContablesKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
