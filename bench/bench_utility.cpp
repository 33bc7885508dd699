// The small-taxpayer reclassification over 10,000 documents: the window's whole job
// (the list's Retrieve, one bound UPDATE a document, the COMMIT), beside the same bound
// UPDATEs run in a plain loop on the transaction and committed.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/utility/w_actualiza_pequenos_contribuyentes.h"

namespace {

using namespace tq5;
using namespace tq5::db;

constexpr int64_t kDocumentos = 10000;

// A company with the 21 periods of April 2012 to December 2013, 100 clients and
// suppliers (every third a small taxpayer) and 10,000 documents over them: every VAT
// form, short and long series, dates in and out of the range.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-R', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-R', 'EMP-R', 2012);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-R', 'EMP-R', 'FC', 'Documento');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 21) DO
  BEGIN
    INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
      VALUES ('PM-' || :i, 'EMP-R', 'PA-R', :i + 1, DATEADD(:i MONTH TO DATE '2012-04-01'));
    i = i + 1;
  END
  i = 0;
  WHILE (i < 100) DO
  BEGIN
    INSERT INTO clientes_y_proveedores (idf_empresa, nit, pequeno_contribuyente)
      VALUES ('EMP-R', 'NIT-' || :i, IIF(MOD(:i, 3) = 0, 'S', 'N'));
    i = i + 1;
  END
  i = 0;
  WHILE (i < 10000) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero,
        nit, forma_que_afecta_iva)
      VALUES ('DOC-' || LPAD(:i, 6, '0'), 'TD-R', 'PM-' || MOD(:i, 21), DATEADD(MOD(:i, 640) DAY TO DATE '2012-03-20'),
        IIF(MOD(:i, 5) = 0, 'FACE-63-A-001', 'A'), :i, 'NIT-' || MOD(:i, 100),
        SUBSTRING('12367806' FROM MOD(:i, 8) + 1 FOR 1));
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

// The host's session on a copy of the benchmark's database of its own: each run of a
// benchmark (each repetition) starts from the same rows, without the record versions
// that an earlier run's updates left for the engine to collect.
struct Documents {
  const FreshDatabase db = bench::database_with({kFixture});
  const bench::HostSession session{db};
  Documents() {
    // Naming the class ties the program to its library, whose classes register on loading.
    benchmark::DoNotOptimize(&utility::w_actualiza_pequenos_contribuyentes::static_class_info());
  }
};

int64_t coded(FbTransaction& tr) {
  int64_t n = 0;
  tr.execute("SELECT COUNT(*) FROM documentos_contables WHERE codigo_reclasificacion IS NOT NULL", {},
             [&](SqlRow row) {
               n = row[0].as_long();
               return false;
             });
  return n;
}

// Opening the window: the whole job, committed, the window closed.
void BM_Reclasificacion(benchmark::State& state) {
  const Documents host;
  const auto& tr = host.session.tr;
  for (auto _ : state) {
    Open("w_actualiza_pequenos_contribuyentes");
    if (find_window("w_actualiza_pequenos_contribuyentes") != nullptr || tr->SQLCode != 0) {
      state.SkipWithError(("the job failed: " + tr->SQLErrText).c_str());
      break;
    }
  }
  if (coded(*tr) != state.range(0)) state.SkipWithError("not every document has its code");
  tr->COMMIT();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Reclasificacion)->Arg(kDocumentos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same statement with the same bound inputs (each document's code, then its id),
// one run a document in the order the job lists them, then the COMMIT: the database's
// share of the figure above.
void BM_ReclasificacionPlainLoop(benchmark::State& state) {
  const Documents host;
  const auto& tr = host.session.tr;
  Open("w_actualiza_pequenos_contribuyentes");  // stores the codes the loop writes again
  std::vector<std::pair<Value, Value>> rows;
  tr->execute("SELECT codigo_reclasificacion, id_documento_contable FROM documentos_contables "
              "ORDER BY id_documento_contable",
              {}, [&](SqlRow row) {
                rows.emplace_back(row[0], row[1]);
                return true;
              });
  tr->COMMIT();
  if (static_cast<int64_t>(rows.size()) != state.range(0)) state.SkipWithError("the fixture is not as expected");
  for (auto _ : state) {
    for (const auto& [code, id] : rows) {
      const Value inputs[] = {code, id};
      tr->run("codigo_reclasificacion_de_documento", inputs);
    }
    if (tr->COMMIT() != 0) {
      state.SkipWithError(tr->SQLErrText.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReclasificacionPlainLoop)->Arg(kDocumentos)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
