// Copying a stored document of 2,000 journal lines into an empty one in the accounting
// document window (ue_copiar: the lookup answered, the header question declined), beside
// the same Retrieve followed by InsertRow and SetItem per line written by hand.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support.h"
#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/services.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace {

using namespace tq5;

// A company, a period, a journal type, two accounts and "DOC-SRC" (amount 1000) with
// 2,000 balanced journal lines.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-B', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B', 'EMP-B', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-B', 'EMP-B', 'PA-B', 1, 'Enero 2031', '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-B', 'EMP-B', 'Partida', '0');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta) VALUES ('CC-0', 'EMP-B', '1101001');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta) VALUES ('CC-1', 'EMP-B', '4101001');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor)
  VALUES ('DOC-SRC', 'TD-B', 'PM-B', '2031-01-15', 'Partida grande', 1000);
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE m NUMERIC(18,4);
BEGIN
  WHILE (i < 2000) DO
  BEGIN
    m = (1 + MOD(:i / 2 * 37, 1000)) / 100.0000;
    INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable,
        descripcion, descripcion_larga, debe, haber, cantidad)
      VALUES ('L' || LPAD(:i, 10, '0'), 'DOC-SRC', IIF(MOD(:i, 2) = 0, '1101001', '4101001'), 'CC-' || MOD(:i, 2),
        'Línea ' || :i || ' de la partida', 'Detalle de la línea ' || :i,
        IIF(MOD(:i, 2) = 0, :m, NULL), IIF(MOD(:i, 2) = 1, :m, NULL), IIF(MOD(:i, 2) = 0, :m, -:m));
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

// The window on a new document of amount 500 over the fixture database, opened once.
struct Escena : bench::DocumentWindowOnNew {
  Escena() : DocumentWindowOnNew(kFixture) {
    if (!w) return;
    w->idw_encabezado->SetItem(1, "valor", Value(Decimal(500)));
    script::answer_message_box_when_title("Sobre copiar...", 2);
  }
};

void BM_CopiarDocumento(benchmark::State& state) {
  Escena e;
  if (!e.opened(state)) return;
  DataWindow& lineas = *e.w->idw_detalle;
  for (auto _ : state) {
    state.PauseTiming();
    lineas.Reset();
    user::stub_open("ws_documentos_contables_1tipo", user::Result::returning("DOC-SRC"));
    state.ResumeTiming();
    e.w->TriggerEvent("ue_copiar");
    run_until_idle();
    if (lineas.RowCount() != state.range(0)) {
      state.SkipWithError(("copied " + std::to_string(lineas.RowCount()) + " lines").c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopiarDocumento)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same lines by hand: the source Retrieve, then per line InsertRow and the SetItems
// of a new line (key, document, stamp) and of the copy (descriptions, account, code,
// scaled amount, its side).
void BM_CopiarHandLoop(benchmark::State& state) {
  Escena e;
  if (!e.opened(state)) return;
  DataWindow& lineas = *e.w->idw_detalle;
  const Value documento = e.w->idw_encabezado->GetItemString(1, "id_documento_contable");
  const Value marca(e.w->is_marca_sesion);
  const Value monto = e.w->idw_encabezado->GetItemDecimal(1, "valor");
  for (auto _ : state) {
    state.PauseTiming();
    lineas.Reset();
    state.ResumeTiming();
    DataStoreRef origen = CreateDataStore("d_copia_de_detalles_contables");
    origen->SetTransObject(&gnv_transaccion.of_transaccion());
    const int64_t n = origen->Retrieve("DOC-SRC");
    const Value factor = monto / origen->GetItemDecimal(1, "valor");
    for (int64_t i = 1; i <= n; ++i) {
      const int64_t r = lineas.InsertRow(0);
      lineas.SetItem(r, "id_detalle_de_diario", gf_nuevo_id());
      lineas.SetItem(r, "idf_documento_contable", documento);
      lineas.SetItem(r, "marca_de_tiempo", marca);
      lineas.SetItem(r, "descripcion", origen->GetItemString(i, "descripcion"));
      lineas.SetItem(r, "descripcion_larga", origen->GetItemString(i, "descripcion_larga"));
      lineas.SetItem(r, "cuenta_contable", origen->GetItemString(i, "idf_cuenta_contable"));
      lineas.SetItem(r, "cuenta", origen->GetItemString(i, "cuenta"));
      const Value c = origen->GetItemDecimal(i, "cantidad");
      const Value escalado = c * factor;
      lineas.SetItem(r, "cantidad", escalado);
      lineas.SetItem(r, c.as_decimal().sign() > 0 ? "debe" : "haber", Abs(escalado));
    }
    Destroy(origen);
    if (lineas.RowCount() != state.range(0)) {
      state.SkipWithError(("copied " + std::to_string(lineas.RowCount()) + " lines").c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopiarHandLoop)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
