// The smart search in its combined scope over an embedded database of 5,000 clients,
// 20,000 documents and 100,000 journal lines, 1 % of each holding the word searched:
// opening the window (the three server-side searches with their per-row yield, the
// copy into the result list) and closing it, beside the three bound selects of its
// definitions read in a plain loop over Firebird's API.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"
#include "tq5ws01/smart_search/ws_busqueda_inteligente.h"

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

// Company EMP-S: 12 periods, 10 accounts, 5,000 clients, 20,000 documents of 5 lines;
// every hundredth client, document and line holds "zafiro".
const char* const kFixture = R"sql(
INSERT INTO empresas (id_empresa, nombre, estado, mascara_cuenta) VALUES ('EMP-S', 'Empresa', 'A', '#-#-##-###');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('ana', 'Ana');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-S', '9');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-S', 'EMP-S', 2031);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-S', 'EMP-S', 'FV', 'Factura');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE j INTEGER;
BEGIN
  WHILE (i < 12) DO
  BEGIN
    INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
      VALUES ('PM-S-' || :i, 'EMP-S', 'PA-S', :i + 1, 'Mes ' || (:i + 1), DATEADD(:i MONTH TO DATE '2031-01-01'), 'S');
    i = i + 1;
  END
  i = 0;
  WHILE (i < 10) DO
  BEGIN
    INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre)
      VALUES ('CC-S-' || :i, 'EMP-S', CAST(1101001 + :i AS VARCHAR(7)), 'Cuenta de prueba ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 5000) DO
  BEGIN
    INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial)
      VALUES ('EMP-S', CAST(100000 + :i AS VARCHAR(10)), IIF(MOD(:i, 100) = 0, 'Zafiro ', 'Cliente ') || :i, 'Comercio ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 20000) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre, descripcion, valor, usuario)
      VALUES ('DOC-S-' || :i, 'TD-S', 'PM-S-' || MOD(:i, 12), DATEADD(MOD(:i, 360) DAY TO DATE '2031-01-01'), 'A', CAST(:i AS VARCHAR(10)),
              CAST(100000 + MOD(:i, 5000) AS VARCHAR(10)), 'Cliente ' || MOD(:i, 5000),
              IIF(MOD(:i, 100) = 0, 'Venta de zafiro ', 'Venta de mercadería ') || :i, 1000 + :i, 'ana');
    j = 0;
    WHILE (j < 5) DO
    BEGIN
      INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad)
        VALUES ('DET-S-' || :i || '-' || :j, 'DOC-S-' || :i, CAST(1101001 + :j AS VARCHAR(7)), 'CC-S-' || :j,
                IIF(MOD(:i * 5 + :j, 100) = 1, 'Línea de zafiro ', 'Línea ') || :j, 100, 100);
      j = j + 1;
    END
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

constexpr int64_t kClientes = 50, kDocumentos = 200, kLineas = 1000;

const FreshDatabase& ledger() {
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

// Each iteration opens the search for "zafiro" (it runs while the window opens) and
// closes it.
void BM_SmartSearch(benchmark::State& state) {
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  register_definitions();
  auto tr = ledger().connect();
  gnv_transaccion.set(tr.get());
  gs_empresa = Value("EMP-S");
  gs_usuario = Value("ana");
  gs_mascara_cuenta = Value("#-#-##-###");
  for (auto _ : state) {
    OpenWithParm("ws_busqueda_inteligente", Value("zafiro"));
    auto* w = dynamic_cast<smart_search::ws_busqueda_inteligente*>(last_opened_window());
    const int64_t rows = w ? w->dw_1->RowCount() : 0;
    if (rows != kClientes + kDocumentos + kLineas) {
      state.SkipWithError(("found " + std::to_string(rows) + " rows").c_str());
      break;
    }
    Close(*w);
  }
  reset_runtime();
  tr->COMMIT();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
}
BENCHMARK(BM_SmartSearch)->Arg(100000)->Unit(benchmark::kMillisecond);

// One definition's select, prepared once, its "?" markers bound as the engine binds
// them (retrieval arguments and session values, all texts here).
struct Select {
  Firebird::IStatement* stmt = nullptr;
  Firebird::IMessageMetadata* in = nullptr;
  Firebird::IMessageMetadata* out = nullptr;
  std::vector<unsigned char> in_buf, out_buf;
  std::vector<unsigned> off, null_off, type;
  int64_t expected = 0;
};

Select prepare(Firebird::IAttachment* att, Firebird::ITransaction* tra, const char* name,
               const std::vector<std::string>& arguments, int64_t expected) {
  LocalStatus st;
  std::string error;
  const auto def = dw::DefinitionRegistry::global().find(name, &error);
  if (!def) throw std::runtime_error(error);
  Select s;
  s.expected = expected;
  s.stmt = att->prepare(&st, tra, 0, def->sql->c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  throw_if_failed(st, "bench prepare");
  s.in = s.stmt->getInputMetadata(&st);
  s.out = s.stmt->getOutputMetadata(&st);
  throw_if_failed(st, "bench metadata");
  s.in_buf.resize(s.in->getMessageLength(&st));
  const int16_t not_null = 0;
  for (size_t k = 0; k < def->sql_params.size(); ++k) {
    const int a = def->sql_params[k];
    const std::string v = a >= 0 ? arguments.at(static_cast<size_t>(a))
                                 : dw::session_value(def->session_values[static_cast<size_t>(-1 - a)])->as_string();
    const unsigned i = static_cast<unsigned>(k);
    const uint16_t len = static_cast<uint16_t>(v.size());
    std::memcpy(s.in_buf.data() + s.in->getOffset(&st, i), &len, 2);
    std::memcpy(s.in_buf.data() + s.in->getOffset(&st, i) + 2, v.data(), v.size());
    std::memcpy(s.in_buf.data() + s.in->getNullOffset(&st, i), &not_null, sizeof not_null);
  }
  s.out_buf.resize(s.out->getMessageLength(&st));
  const unsigned n = s.out->getCount(&st);
  s.off.resize(n), s.null_off.resize(n), s.type.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    s.off[i] = s.out->getOffset(&st, i);
    s.null_off[i] = s.out->getNullOffset(&st, i);
    s.type[i] = s.out->getType(&st, i) & ~1u;
  }
  return s;
}

// Reads every row, summing the lengths of its texts; false when the row count is not
// the expected one.
bool read_all(Select& s, Firebird::ITransaction* tra, size_t& text) {
  LocalStatus st;
  Firebird::IResultSet* rs = s.stmt->openCursor(&st, tra, s.in, s.in_buf.data(), s.out, 0);
  throw_if_failed(st, "bench open");
  int64_t rows = 0;
  while (rs->fetchNext(&st, s.out_buf.data()) == Firebird::IStatus::RESULT_OK) {
    ++rows;
    const unsigned char* b = s.out_buf.data();
    for (size_t i = 0; i < s.off.size(); ++i) {
      int16_t null;
      std::memcpy(&null, b + s.null_off[i], 2);
      if (null || s.type[i] != SQL_VARYING) continue;
      uint16_t l;
      std::memcpy(&l, b + s.off[i], 2);
      text += l;
    }
  }
  rs->close(&st);
  throw_if_failed(st, "bench fetch");
  return rows == s.expected;
}

void BM_SmartSearchPlainLoop(benchmark::State& state) {
  register_definitions();
  reset_context();
  gs_empresa = Value("EMP-S");
  gs_usuario = Value("ana");
  const auto session = Session::attach(ledger().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  // The pattern the window makes of "zafiro".
  const std::string patron = "_*_*ZAFIRO_*";
  std::vector<Select> selects;
  selects.push_back(prepare(att, tra, "d_busqueda_er_clientes_y_proveedores", {patron}, kClientes));
  selects.push_back(prepare(att, tra, "d_busqueda_er_documentos", {"EMP-S", patron}, kDocumentos));
  selects.push_back(prepare(att, tra, "d_busqueda_er_detalles", {"EMP-S", patron}, kLineas));
  for (auto _ : state) {
    size_t text = 0;
    for (Select& s : selects) {
      if (!read_all(s, tra, text)) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(text);
  }
  for (Select& s : selects) {
    s.in->release();
    s.out->release();
    s.stmt->free(&st);
  }
  tra->commit(&st);
  reset_context();
}
BENCHMARK(BM_SmartSearchPlainLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
