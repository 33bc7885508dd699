// The dashboard's year-over-year graph over 200,000 journal lines of three fiscal
// years: the graph reloaded as a figure radio button does (the graph type, the
// retrieval of the aggregate select, the graph's categories, series and sums), beside
// the same select with the same bound arguments read by a plain loop over Firebird's
// API.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"
#include "tq5win02/dashboard/w_dashboard1.h"

namespace {

using namespace tq5;
using namespace tq5::db;

constexpr int64_t kLineas = 200000;

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

const FreshDatabase& figures() {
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

// The dashboard on the profit figure ("U", every income, cost and expense line); each
// iteration reloads its year-over-year graph and reads the graph's sums.
void BM_DashboardYearGraph(benchmark::State& state) {
  register_definitions();
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  const auto tr = figures().connect();
  gnv_transaccion.set(tr.get());
  gs_empresa = Value("EMP-B");
  Open("w_dashboard1");
  run_until_idle();
  auto* w = dynamic_cast<w_dashboard1*>(find_window("w_dashboard1"));
  if (!w) {
    state.SkipWithError("the dashboard did not open");
    return;
  }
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
  tr->COMMIT();
  reset_runtime();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
}
BENCHMARK(BM_DashboardYearGraph)->Arg(kLineas)->Unit(benchmark::kMillisecond);

// Writes a text into a VARCHAR input of the message.
void put_text(Firebird::IMessageMetadata* in, LocalStatus& st, std::vector<unsigned char>& buf, unsigned i,
              const std::string& text) {
  const uint16_t len = static_cast<uint16_t>(text.size());
  std::memcpy(buf.data() + in->getOffset(&st, i), &len, 2);
  std::memcpy(buf.data() + in->getOffset(&st, i) + 2, text.data(), text.size());
  const int16_t not_null = 0;
  std::memcpy(buf.data() + in->getNullOffset(&st, i), &not_null, sizeof not_null);
}

// The graph's select (its definition's), with its markers bound as the graph binds
// them, every column read in place.
void BM_DashboardYearGraphPlainLoop(benchmark::State& state) {
  register_definitions();
  std::string error;
  const auto def = dw::DefinitionRegistry::global().find("dw_grafica_interanual", &error);
  if (!def) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto session = Session::attach(figures().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  Firebird::IStatement* stmt =
      att->prepare(&st, tra, 0, def->sql->c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  throw_if_failed(st, "bench prepare");
  Firebird::IMessageMetadata* in = stmt->getInputMetadata(&st);
  Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
  throw_if_failed(st, "bench metadata");
  for (unsigned i = 0; i < in->getCount(&st); ++i)
    if ((in->getType(&st, i) & ~1u) != SQL_VARYING) {
      state.SkipWithError("an input of the select is not a VARCHAR");
      return;
    }
  // The graph's arguments, (company, figure), bound to the markers as its definition
  // maps them.
  const std::string argumentos[] = {"EMP-B", "U"};
  std::vector<unsigned char> in_buf(in->getMessageLength(&st));
  for (unsigned i = 0; i < def->sql_params.size(); ++i)
    put_text(in, st, in_buf, i, argumentos[static_cast<size_t>(def->sql_params[i])]);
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
    int64_t rows = 0, sum = 0, valores = 0;
    size_t text = 0;
    while (rs->fetchNext(&st, out_buf.data()) == Firebird::IStatus::RESULT_OK) {
      ++rows;
      const unsigned char* b = out_buf.data();
      for (unsigned i = 0; i < n; ++i) {
        int16_t null;
        std::memcpy(&null, b + null_off[i], 2);
        if (null) continue;
        if (type[i] == SQL_VARYING) {
          uint16_t len;
          std::memcpy(&len, b + off[i], 2);
          text += len;
        } else if (type[i] == SQL_INT64) {
          int64_t v;
          std::memcpy(&v, b + off[i], 8);
          sum += v;
          if (i == n - 1) valores += v;
        } else if (type[i] == SQL_LONG) {
          int32_t v;
          std::memcpy(&v, b + off[i], 4);
          sum += v;
        }
      }
    }
    rs->close(&st);
    throw_if_failed(st, "bench fetch");
    if (rows != 3 || valores == 0) {  // the years alone, without the figures of their lines
      state.SkipWithError(("fetched " + std::to_string(rows) + " rows, figures " + std::to_string(valores)).c_str());
      break;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kLineas);
  in->release();
  out->release();
  stmt->free(&st);
  tra->commit(&st);
}
BENCHMARK(BM_DashboardYearGraphPlainLoop)->Arg(kLineas)->Unit(benchmark::kMillisecond);

}  // namespace
