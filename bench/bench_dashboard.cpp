// The dashboard over 200,000 journal lines of three fiscal years, each figure beside
// its selects with the same bound arguments read by a plain loop over Firebird's API:
// the year-over-year graph reloaded as a figure radio button does (the graph type, the
// retrieval of the aggregate select, the graph's categories, series and sums), and the
// way down from pb_ventas to the journal lines of the first client's first month.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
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

// The same company for the drill-down, its documents of 50 clients (seven in a row
// each), and the indexes' statistics brought up to date, as a database in use has
// them.
const char* const kClientes = R"sql(
UPDATE documentos_contables SET nit = 'NIT-' || MOD(CAST(SUBSTRING(id_documento_contable FROM 3) AS INTEGER) / 7, 50),
                                nombre = 'Cliente ' || MOD(CAST(SUBSTRING(id_documento_contable FROM 3) AS INTEGER) / 7, 50);
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE n VARCHAR(63);
BEGIN
  FOR SELECT TRIM(rdb$index_name) FROM rdb$indices WHERE COALESCE(rdb$system_flag, 0) = 0 INTO :n DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX ' || n;
END^
SET TERM ; ^
)sql";

const FreshDatabase& clients() {
  static const FreshDatabase db =
      fresh_database_from_text({read_file(source_dir() / "host" / "sql" / "schema.sql"), kFixture, kClientes});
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

// --- the drill-down ---------------------------------------------------------------------------

// Each iteration: pb_ventas on the monthly page of 2030 (the clients' list, then the
// first client's months, crosstab, graph and the lines of the first month, posted),
// the queue run, then the page's back button.
void BM_DrillDownEnter(benchmark::State& state) {
  register_definitions();
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  const auto tr = clients().connect();
  gnv_transaccion.set(tr.get());
  gs_empresa = Value("EMP-B");
  Open("w_dashboard1");
  run_until_idle();
  auto* w = dynamic_cast<w_dashboard1*>(find_window("w_dashboard1"));
  if (!w) {
    state.SkipWithError("the dashboard did not open");
    return;
  }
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
  tr->COMMIT();
  reset_runtime();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
}
BENCHMARK(BM_DrillDownEnter)->Arg(kLineas)->Unit(benchmark::kMillisecond);

// One definition's select, prepared once, run with arguments bound to its markers as
// the definition maps them (texts and whole numbers), every column read in place.
class Consulta {
 public:
  Consulta(Firebird::IAttachment* att, Firebird::ITransaction* tra, const char* definicion) : tra_(tra) {
    std::string error;
    def_ = dw::DefinitionRegistry::global().find(definicion, &error);
    if (!def_) throw std::runtime_error(error);
    stmt_ = att->prepare(&st_, tra, 0, def_->sql->c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    throw_if_failed(st_, std::string("bench prepare ") + definicion);
    in_ = stmt_->getInputMetadata(&st_);
    out_ = stmt_->getOutputMetadata(&st_);
    in_buf_.resize(in_->getMessageLength(&st_));
    out_buf_.resize(out_->getMessageLength(&st_));
    for (unsigned i = 0; i < out_->getCount(&st_); ++i)
      columnas_.push_back({out_->getOffset(&st_, i), out_->getNullOffset(&st_, i), out_->getType(&st_, i) & ~1u});
  }
  ~Consulta() {
    in_->release();
    out_->release();
    stmt_->free(&st_);
  }

  // Runs the select with the arguments (a text, or a number for a numeric marker);
  // the row count. `primera` gets the first column of the first row when it is a text.
  int64_t correr(const std::vector<std::string>& argumentos, std::string* primera = nullptr) {
    for (unsigned i = 0; i < def_->sql_params.size(); ++i) {
      const std::string& a = argumentos[static_cast<size_t>(def_->sql_params[i])];
      unsigned char* b = in_buf_.data();
      const unsigned tipo = in_->getType(&st_, i) & ~1u;
      const int16_t not_null = 0;
      std::memcpy(b + in_->getNullOffset(&st_, i), &not_null, sizeof not_null);
      if (tipo == SQL_VARYING) {
        const uint16_t len = static_cast<uint16_t>(a.size());
        std::memcpy(b + in_->getOffset(&st_, i), &len, 2);
        std::memcpy(b + in_->getOffset(&st_, i) + 2, a.data(), a.size());
      } else if (tipo == SQL_LONG) {
        const int32_t v = std::stoi(a);
        std::memcpy(b + in_->getOffset(&st_, i), &v, 4);
      } else {
        throw std::runtime_error("an input of " + def_->name + " is neither a VARCHAR nor an INTEGER");
      }
    }
    Firebird::IResultSet* rs = stmt_->openCursor(&st_, tra_, in_, in_buf_.data(), out_, 0);
    throw_if_failed(st_, "bench open " + def_->name);
    int64_t rows = 0, suma = 0;
    size_t texto = 0;
    while (rs->fetchNext(&st_, out_buf_.data()) == Firebird::IStatus::RESULT_OK) {
      ++rows;
      const unsigned char* b = out_buf_.data();
      for (size_t i = 0; i < columnas_.size(); ++i) {
        const Columna& c = columnas_[i];
        int16_t null;
        std::memcpy(&null, b + c.null_off, 2);
        if (null) continue;
        if (c.tipo == SQL_VARYING) {
          uint16_t len;
          std::memcpy(&len, b + c.off, 2);
          texto += len;
          if (rows == 1 && i == 0 && primera) primera->assign(reinterpret_cast<const char*>(b + c.off + 2), len);
        } else if (c.tipo == SQL_INT64) {
          int64_t v;
          std::memcpy(&v, b + c.off, 8);
          suma += v;
        } else if (c.tipo == SQL_LONG || c.tipo == SQL_TYPE_DATE) {
          int32_t v;
          std::memcpy(&v, b + c.off, 4);
          suma += v;
        } else if (c.tipo == SQL_SHORT) {
          int16_t v;
          std::memcpy(&v, b + c.off, 2);
          suma += v;
        }
      }
    }
    rs->close(&st_);
    throw_if_failed(st_, "bench fetch " + def_->name);
    benchmark::DoNotOptimize(suma);
    benchmark::DoNotOptimize(texto);
    return rows;
  }

 private:
  struct Columna {
    unsigned off, null_off, tipo;
  };
  LocalStatus st_;
  Firebird::ITransaction* tra_;
  std::shared_ptr<const dw::Definition> def_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IMessageMetadata* in_ = nullptr;
  Firebird::IMessageMetadata* out_ = nullptr;
  std::vector<unsigned char> in_buf_, out_buf_;
  std::vector<Columna> columnas_;
};

// The five selects of the way down, with the same arguments: the clients (15), the
// first client's months, crosstab and graph (16 each), the lines of its first month
// (2), the keys taken from the first rows as the lists take them.
void BM_DrillDownPlainLoop(benchmark::State& state) {
  register_definitions();
  const auto session = Session::attach(clients().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  {
    Consulta clientes(att, tra, "d_panel_ventas_por_cliente"), meses(att, tra, "d_panel_ventas_cliente_por_mes"),
        cruce(att, tra, "d_panel_cruce_ventas_cliente_anos"), grafica(att, tra, "d_panel_grafica_ventas_cliente_ano"),
        lineas(att, tra, "d_panel_detalle_ventas_cliente");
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
  tra->commit(&st);
}
BENCHMARK(BM_DrillDownPlainLoop)->Arg(kLineas)->Unit(benchmark::kMillisecond);

}  // namespace
