// The chart-of-accounts lookup over an embedded database holding 10,000 accounts:
// opening it with the company's mask (create, list constructor, mask, Retrieve,
// close), beside the same select read in a plain loop over Firebird's API; and one
// keystroke in its search box over the three search columns, beside the same selection
// by hand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support.h"
#include "common/builtins.h"
#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/expr/pattern.h"
#include "runtime/value/text_case.h"
#include "tq5ws01/selection/ws_basica.h"

namespace {

using namespace tq5;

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

const db::FreshDatabase& chart() {
  static const db::FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// The host's session on the chart, in the context of company EMP-C.
struct Chart : bench::HostSession {
  Chart() : HostSession(chart()) {
    gs_empresa = Value("EMP-C");
    gs_mascara_cuenta = Value("#-#-##-###");
    gi_nivel_cuentas = Value(int64_t{4});
  }
};

// Each iteration opens the lookup (it retrieves the 10,000 accounts) and closes it.
void BM_CuentasContablesRetrieve(benchmark::State& state) {
  Chart host;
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
}
BENCHMARK(BM_CuentasContablesRetrieve)->Arg(10000)->Unit(benchmark::kMillisecond);

// The lookup's select (its definition's, with the same three arguments) read by a plain
// loop over Firebird's API: one output buffer, every column read in place.
void BM_CuentasContablesPlainLoop(benchmark::State& state) {
  const auto def = bench::definition(state, "d_cuentas_contables");
  if (!def) return;
  const bench::PlainConnection c(chart());
  bench::PlainSelect select(c, *def->sql);
  // (company, mask argument, level) as the lookup passes them.
  select.set_text(0, "EMP-C");
  select.set_text(1, gf_mascara_para_sql(Value("#-#-##-###")).as_string());
  select.set_integer(2, 4);
  bench::read_all(state, select, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CuentasContablesPlainLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

// With "gastos de " typed, each iteration types the "a" of "gastos de a" (one
// keystroke: the pattern, the filter over cuenta, cuenta_con_mascara and nombre, the
// sort again and the first row marked).
void BM_CuentasContablesKeystroke(benchmark::State& state) {
  Chart host;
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
}
BENCHMARK(BM_CuentasContablesKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same selection by hand over the same accounts: their three search texts copied
// out of the lookup's list once, then for each account the texts upper-cased and
// joined into one buffer and the pattern of "gastos de a" (compiled once) searched.
void BM_CuentasContablesKeystrokeHandLoop(benchmark::State& state) {
  Chart host;
  user::when_opens("ws_cuentas_contables", {[&](Window& w) {
                     auto& lookup = dynamic_cast<selection::ws_basica&>(w);
                     const auto pattern = expr::Pattern::compile(
                         Upper(Value(lookup.wf_patron_busqueda("gastos de a"))).as_string());
                     std::vector<std::vector<std::string>> texts;
                     for (int64_t r = 1; r <= lookup.dw_1->RowCount(); ++r) {
                       std::vector<std::string> row;
                       for (const std::string& column : lookup.is_columnas) {
                         const Value v = lookup.dw_1->GetItemString(r, column);
                         row.push_back(v.is_null() ? std::string() : v.as_string());
                       }
                       texts.push_back(std::move(row));
                     }
                     if (!pattern || static_cast<int64_t>(texts.size()) != state.range(0)) {
                       state.SkipWithError("the accounts are not listed");
                       return;
                     }
                     std::string joined;
                     for (auto _ : state) {
                       std::vector<size_t> keep;
                       for (size_t i = 0; i < texts.size(); ++i) {
                         joined.clear();
                         for (size_t c = 0; c < texts[i].size(); ++c) {
                           if (c > 0) joined += "ªºª";
                           append_upper(texts[i][c], joined);
                         }
                         if (pattern->search(joined)) keep.push_back(i);
                       }
                       benchmark::DoNotOptimize(keep.data());
                     }
                   },
                                             user::close_plain()});
  OpenWithParm("ws_cuentas_contables", Value(""));
}
BENCHMARK(BM_CuentasContablesKeystrokeHandLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
