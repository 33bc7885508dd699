// The document header's automatic number (ue_autonumeracion on `numero`) over 100,000
// stored documents of the type and series, beside the host's statement for the last
// number run directly on the transaction.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace {

using namespace tq5;

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

// A company, a period, a sale type and 100,000 of its documents in series "A",
// numbered 1 to 100,000.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-B', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B', 'EMP-B', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-B', 'EMP-B', 'PA-B', 1, 'Enero 2031', '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva, usa_serie, usa_numero)
  VALUES ('TD-B', 'EMP-B', 'Factura', '1', '2', '2');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= 100000) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, valor)
      VALUES ('D' || LPAD(:i, 10, '0'), 'TD-B', 'PM-B', '2031-01-15', 'A', :i, 100);
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

// The window on a new document of series "A" with the cursor on `numero`, over the
// fixture database, opened once.
struct Escena {
  std::unique_ptr<db::FreshDatabase> db;
  std::unique_ptr<db::FbTransaction> tr;
  w_documentos_contables* w = nullptr;

  Escena() {
    reset_runtime();
    reset_context();
    reset_host_windows();
    reset_host_functions();
    set_event_log_enabled(false);
    set_host_call_recording(false);
    const auto catalogue = host_startup(source_dir() / "host", false).catalogue;
    db = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text(
        {db::read_text_file(source_dir() / "host" / "sql" / "schema.sql"), kFixture}));
    tr = db->connect();
    tr->set_catalogue(catalogue);
    gnv_transaccion.set(tr.get());
    gs_empresa = "EMP-B";
    gs_usuario = "admin";
    gs_moneda_local = "GTQ";
    user::stub_open("ws_periodos_mensuales", user::Result::returning("PM-B"));
    user::stub_open("ws_documentos_periodo", user::Result::returning("TD-B"));
    OpenWithParm("w_documentos_contables", "");
    run_until_idle();
    w = dynamic_cast<w_documentos_contables*>(find_window("w_documentos_contables"));
    if (!w) return;
    w->ue_nuevo();
    run_until_idle();
    w->idw_encabezado->SetItem(1, "serie", "A");
    w->idw_encabezado->SetColumn("numero");
    // One read of the fresh documents first, so that neither benchmark pays for the
    // first visit of their pages.
    const Value entradas[] = {Value("TD-B"), Value("A")};
    tr->run("ultimo_numero_de_tipo_y_serie", entradas);
  }
  ~Escena() {
    reset_runtime();
    gnv_transaccion.set(nullptr);
    tr.reset();
    reset_context();
    set_event_log_enabled(true);
    set_host_call_recording(true);
  }
};

void BM_Autonumeracion(benchmark::State& state) {
  Escena e;
  if (!e.w) {
    state.SkipWithError("the document window did not open");
    return;
  }
  DataWindow& encabezado = *e.w->idw_encabezado;
  const Value esperado(std::to_string(state.range(0) + 1));
  for (auto _ : state) {
    state.PauseTiming();
    encabezado.SetItem(1, "numero", Value(""));
    state.ResumeTiming();
    encabezado.TriggerEvent("ue_autonumeracion");
    if (encabezado.GetItemString(1, "numero") != esperado) {
      state.SkipWithError(("proposed " + encabezado.GetItemString(1, "numero").to_display()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_Autonumeracion)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

// The host's statement for the last number of the type and series, on the same
// transaction.
void BM_AutonumeracionStatement(benchmark::State& state) {
  Escena e;
  if (!e.w) {
    state.SkipWithError("the document window did not open");
    return;
  }
  const Value entradas[] = {Value("TD-B"), Value("A")};
  std::vector<Value> salida;
  for (auto _ : state) {
    e.tr->run("ultimo_numero_de_tipo_y_serie", entradas, &salida);
    if (salida.empty() || salida[0].is_null() || salida[0].as_long() != state.range(0)) {
      state.SkipWithError("the statement found no last number");
      break;
    }
  }
}
BENCHMARK(BM_AutonumeracionStatement)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
