// The document header's automatic number (ue_autonumeracion on `numero`) over 100,000
// stored documents of the type and series, beside the host's statement for the last
// number run directly on the transaction, and that beside a plain indexed select (one
// document read by its key through Firebird's client API).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support.h"
#include "common/datawindow_control.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace {

using namespace tq5;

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
struct Escena : bench::DocumentWindowOnNew {
  Escena() : DocumentWindowOnNew(kFixture) {
    if (!w) return;
    w->idw_encabezado->SetItem(1, "serie", "A");
    w->idw_encabezado->SetColumn("numero");
    // One read of the fresh documents first, so that neither benchmark pays for the
    // first visit of their pages.
    const Value entradas[] = {Value("TD-B"), Value("A")};
    host.tr->run("ultimo_numero_de_tipo_y_serie", entradas);
  }
};

void BM_Autonumeracion(benchmark::State& state) {
  Escena e;
  if (!e.opened(state)) return;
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
  if (!e.opened(state)) return;
  const Value entradas[] = {Value("TD-B"), Value("A")};
  std::vector<Value> salida;
  for (auto _ : state) {
    e.host.tr->run("ultimo_numero_de_tipo_y_serie", entradas, &salida);
    if (salida.empty() || salida[0].is_null() || salida[0].as_long() != state.range(0)) {
      state.SkipWithError("the statement found no last number");
      break;
    }
  }
}
BENCHMARK(BM_AutonumeracionStatement)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

// One document of the fixture read by its primary key in a plain loop over the client
// API: what one indexed read costs, the statement's reference.
void BM_AutonumeracionIndexedSelect(benchmark::State& state) {
  const db::FreshDatabase db = bench::database_with({kFixture});
  const bench::PlainConnection c(db);
  bench::PlainSelect select(c, "SELECT numero FROM documentos_contables WHERE id_documento_contable = ?");
  select.set_text(0, "D0000100000");
  bench::Touched first;
  select.run_all(first);  // as the other two, not the first visit of the pages
  bench::read_all(state, select, 1);
}
BENCHMARK(BM_AutonumeracionIndexedSelect)->Arg(100000)->MinTime(2)->Unit(benchmark::kMillisecond);

}  // namespace
