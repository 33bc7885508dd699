// The smart search in its combined scope over an embedded database of 5,000 clients,
// 20,000 documents and 100,000 journal lines, 1 % of each holding the word searched:
// opening the window (the three server-side searches with their per-row yield, the
// copy into the result list) and closing it, beside the three bound selects of its
// definitions read in a plain loop over Firebird's API.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5ws01/smart_search/ws_busqueda_inteligente.h"

namespace {

using namespace tq5;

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

const db::FreshDatabase& ledger() {
  static const db::FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// Each iteration opens the search for "zafiro" (it runs while the window opens) and
// closes it.
void BM_SmartSearch(benchmark::State& state) {
  const bench::HostSession host(ledger());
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
}
BENCHMARK(BM_SmartSearch)->Arg(100000)->Unit(benchmark::kMillisecond);

// The three definitions' selects, their "?" markers bound as the engine binds them
// (retrieval arguments and session values, all texts here), each read whole in turn.
void BM_SmartSearchPlainLoop(benchmark::State& state) {
  reset_context();
  gs_empresa = Value("EMP-S");
  gs_usuario = Value("ana");
  const bench::PlainConnection c(ledger());
  // The pattern the window makes of "zafiro".
  const std::string patron = "_*_*ZAFIRO_*";
  struct Busqueda {
    std::unique_ptr<bench::PlainSelect> select;
    int64_t expected;
  };
  std::vector<Busqueda> busquedas;
  auto busqueda = [&](const char* nombre, const std::vector<std::string>& argumentos, int64_t expected) {
    const auto def = bench::definition(nombre);
    busquedas.push_back({std::make_unique<bench::PlainSelect>(c, *def->sql), expected});
    bench::bind_arguments(*busquedas.back().select, *def, argumentos);
  };
  busqueda("d_busqueda_er_clientes_y_proveedores", {patron}, kClientes);
  busqueda("d_busqueda_er_documentos", {"EMP-S", patron}, kDocumentos);
  busqueda("d_busqueda_er_detalles", {"EMP-S", patron}, kLineas);
  for (auto _ : state) {
    bench::Touched read;
    for (Busqueda& b : busquedas) {
      if (b.select->run_all(read) != b.expected) state.SkipWithError("wrong row count");
    }
    benchmark::DoNotOptimize(read);
  }
  reset_context();
}
BENCHMARK(BM_SmartSearchPlainLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
