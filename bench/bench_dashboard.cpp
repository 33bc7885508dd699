// The dashboard over 200,000 journal lines of three fiscal years, each figure beside
// its selects with the same bound arguments read by a plain loop over Firebird's API:
// the year-over-year graph reloaded as a figure radio button does (the graph type, the
// retrieval of the aggregate select, the graph's categories, series and sums), and the
// way down from pb_ventas to the journal lines of the first client's first month.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/dashboard/w_dashboard1.h"

namespace {

using namespace tq5;

constexpr int64_t kLineas = 200000;

// A company with three fiscal years of twelve periods, 20,000 documents spread over
// the 36 periods, each with ten journal lines on an income, a cost, an expense and an
// asset account in turn.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-B', 'Empresa', 'GTQ');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-PD', 'EMP-B', 'PD', 'Partida');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-1', 'EMP-B', '4101', 'Ventas', 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-2', 'EMP-B', '5101', 'Costo', 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-3', 'EMP-B', '6101', 'Gastos', 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-0', 'EMP-B', '1101', 'Caja', 'A');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE y INTEGER = 2029;
  DECLARE m INTEGER;
  DECLARE d INTEGER = 0;
  DECLARE l INTEGER;
BEGIN
  WHILE (y <= 2031) DO
  BEGIN
    INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-' || :y, 'EMP-B', :y);
    m = 1;
    WHILE (m <= 12) DO
    BEGIN
      INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
        VALUES ('PM-' || :y || '-' || :m, 'EMP-B', 'PA-' || :y, :m, DATEADD(:m - 1 MONTH TO CAST(:y || '-01-01' AS DATE)));
      m = m + 1;
    END
    y = y + 1;
  END
  WHILE (d < 20000) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, valor)
      VALUES ('D-' || :d, 'TD-PD', 'PM-' || (2029 + MOD(:d, 3)) || '-' || (1 + MOD(:d / 3, 12)), 100);
    l = 0;
    WHILE (l < 10) DO
    BEGIN
      INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber)
        VALUES ('L-' || :d || '-' || :l, 'D-' || :d, 'C-' || MOD(:l, 4),
                IIF(MOD(:l, 2) = 0, NULL, 10.25 + :l), IIF(MOD(:l, 2) = 0, 20.50 + :l, NULL));
      l = l + 1;
    END
    d = d + 1;
  END
END^
SET TERM ; ^
)sql";

const db::FreshDatabase& figures() {
  static const db::FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// The same company for the drill-down, its documents of 50 clients (seven in a row
// each).
const char* const kClientes = R"sql(
UPDATE documentos_contables SET nit = 'NIT-' || MOD(CAST(SUBSTRING(id_documento_contable FROM 3) AS INTEGER) / 7, 50),
                                nombre = 'Cliente ' || MOD(CAST(SUBSTRING(id_documento_contable FROM 3) AS INTEGER) / 7, 50);
)sql";

const db::FreshDatabase& clients() {
  static const db::FreshDatabase db = bench::database_with({kFixture, kClientes});
  return db;
}

// The dashboard of company EMP-B opened on the session, its posted steps run; null, with
// the benchmark skipped, when it did not open.
w_dashboard1* open_dashboard(benchmark::State& state) {
  gs_empresa = Value("EMP-B");
  Open("w_dashboard1");
  run_until_idle();
  auto* w = dynamic_cast<w_dashboard1*>(find_window("w_dashboard1"));
  if (!w) state.SkipWithError("the dashboard did not open");
  return w;
}

// The dashboard on the profit figure ("U", every income, cost and expense line); each
// iteration reloads its year-over-year graph and reads the graph's sums.
void BM_DashboardYearGraph(benchmark::State& state) {
  const bench::HostSession host(figures());
  const auto& tr = host.tr;
  auto* w = open_dashboard(state);
  if (!w) return;
  w_dashboard1_tabpage_1& p = *w->tab().tabpage_1;
  p.rb_ingresos->Checked(false);
  p.rb_utilidad->Checked(true);
  for (auto _ : state) {
    p.dw_grafica_interanual->TriggerEvent("ue_recuperar");
    const GraphData* g = p.dw_grafica_interanual->graph_data();
    if (!g || g->categories.size() != 3 || g->series.size() != 1) {
      state.SkipWithError(("the graph holds " + std::to_string(g ? g->categories.size() : 0) + " years: " +
                           tr->SQLErrText).c_str());
      break;
    }
    benchmark::DoNotOptimize(g->values[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_DashboardYearGraph)->Arg(kLineas)->Unit(benchmark::kMillisecond);

// The graph's select (its definition's), with its markers bound as the graph binds
// them, every column read in place.
void BM_DashboardYearGraphPlainLoop(benchmark::State& state) {
  const auto def = bench::definition(state, "dw_grafica_interanual");
  if (!def) return;
  const bench::PlainConnection c(figures());
  bench::PlainSelect select(c, *def->sql);
  // The graph's arguments, (company, figure), bound to the markers as its definition
  // maps them.
  bench::bind_arguments(select, *def, {"EMP-B", "U"});
  const unsigned valor = select.columns() - 1;
  for (auto _ : state) {
    bench::Touched read;
    int64_t valores = 0;
    const int64_t rows = select.run([&] {
      select.touch_row(read);
      valores += select.number_at(valor);
    });
    if (rows != 3 || valores == 0) {  // the years alone, without the figures of their lines
      state.SkipWithError(("fetched " + std::to_string(rows) + " rows, figures " + std::to_string(valores)).c_str());
      break;
    }
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_DashboardYearGraphPlainLoop)->Arg(kLineas)->Unit(benchmark::kMillisecond);

// --- the drill-down ---------------------------------------------------------------------------

// Each iteration: pb_ventas on the monthly page of 2030 (the clients' list, then the
// first client's months, crosstab, graph and the lines of the first month, posted),
// the queue run, then the page's back button.
void BM_DrillDownEnter(benchmark::State& state) {
  const bench::HostSession host(clients());
  const auto& tr = host.tr;
  auto* w = open_dashboard(state);
  if (!w) return;
  w_dashboard1_tabpage_2& p2 = *w->tab().tabpage_2;
  w_dashboard1_tabpage_3& p3 = *w->tab().tabpage_3;
  w->tab().SelectTab(2);
  user::click(*p2.dw_6, 2, "ano_fiscal");
  run_until_idle();
  for (auto _ : state) {
    user::click(*p2.pb_ventas);
    run_until_idle();
    if (p3.maestra().RowCount() != 50 || p3.meses().RowCount() != 12 || p3.lineas().RowCount() == 0 ||
        p3.cruce().crosstab_data()->columns.size() != 2) {
      state.SkipWithError(("the page holds " + std::to_string(p3.maestra().RowCount()) + " clients, " +
                           std::to_string(p3.meses().RowCount()) + " months, " +
                           std::to_string(p3.lineas().RowCount()) + " lines: " + tr->SQLErrText)
                              .c_str());
      break;
    }
    benchmark::DoNotOptimize(p3.grafica().graph_data()->values[0][0]);
    user::click(*p3.pb_regresar);
  }
  state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_DrillDownEnter)->Arg(kLineas)->Unit(benchmark::kMillisecond);

// One definition's select, prepared once, run with arguments bound to its markers as
// the definition maps them, every column read in place.
class Consulta {
 public:
  Consulta(const bench::PlainConnection& c, const char* definicion)
      : def_(bench::definition(definicion)), select_(c, *def_->sql) {}

  // Runs the select with the arguments (a text, or a number for a numeric marker);
  // the row count. `primera` gets the first column of the first row when it is a text.
  int64_t correr(const std::vector<std::string>& argumentos, std::string* primera = nullptr) {
    bench::bind_arguments(select_, *def_, argumentos);
    bench::Touched read;
    int64_t fila = 0;
    const int64_t rows = select_.run([&] {
      if (++fila == 1 && primera) *primera = select_.text_at(0);
      select_.touch_row(read);
    });
    benchmark::DoNotOptimize(read);
    return rows;
  }

 private:
  std::shared_ptr<const dw::Definition> def_;
  bench::PlainSelect select_;
};

// The five selects of the way down, with the same arguments: the clients (15), the
// first client's months, crosstab and graph (16 each), the lines of its first month
// (2), the keys taken from the first rows as the lists take them.
void BM_DrillDownPlainLoop(benchmark::State& state) {
  const bench::PlainConnection c(clients());
  {
    Consulta clientes(c, "d_panel_ventas_por_cliente"), meses(c, "d_panel_ventas_cliente_por_mes"),
        cruce(c, "d_panel_cruce_ventas_cliente_anos"), grafica(c, "d_panel_grafica_ventas_cliente_ano"),
        lineas(c, "d_panel_detalle_ventas_cliente");
    const std::vector<std::string> banderas(12, "S");
    for (auto _ : state) {
      std::vector<std::string> quince{"EMP-B", "2030", "I"};
      quince.insert(quince.end(), banderas.begin(), banderas.end());
      std::string nit, mes;
      const int64_t n_clientes = clientes.correr(quince, &nit);
      std::vector<std::string> dieciseis{"EMP-B", "2030", nit, "I"};
      dieciseis.insert(dieciseis.end(), banderas.begin(), banderas.end());
      const int64_t n_meses = meses.correr(dieciseis, &mes);
      cruce.correr(dieciseis);
      grafica.correr(dieciseis);
      const int64_t n_lineas = lineas.correr({mes, nit});
      if (n_clientes != 50 || n_meses != 12 || n_lineas == 0) {
        state.SkipWithError(("fetched " + std::to_string(n_clientes) + " clients, " + std::to_string(n_meses) +
                             " months, " + std::to_string(n_lineas) + " lines")
                                .c_str());
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_DrillDownPlainLoop)->Arg(kLineas)->Unit(benchmark::kMillisecond);

}  // namespace
