// The receivable/payable document lookup's list over 20,000 receivable documents with
// two applications each: the lookup reloading its list (the SELECT with the balance
// of every document, the conversion of each column, the row buffers), beside the same
// SELECT with the same bound arguments read by a plain loop over Firebird's API.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_saldo.h"

namespace {

using namespace tq5;

constexpr int64_t kDocumentos = 20000;

// A company with an invoice type (list 1 opens a receivable) and a receipt type;
// 20,000 invoices of 1,000.00 for 50 NITs, and 200 receipts that apply 100.00 twice to
// each invoice (40,000 applications): every invoice keeps a balance of 800.00.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-B', 'Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-B', 'EMP-B', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial)
  VALUES ('PM-B', 'EMP-B', 'PA-B', 1, '2031-01-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2)
  VALUES ('TD-FV', 'EMP-B', 'FV', 'Factura de venta', 'CB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2)
  VALUES ('TD-RC', 'EMP-B', 'RC', 'Recibo', 'CA', 'XX');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 200) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, valor)
      VALUES ('RC-' || :i, 'TD-RC', 'PM-B', '2031-01-31', 'R', :i, 20000);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 20000) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero,
        nit, nit_cxx, nombre, descripcion, valor, secuencia)
      VALUES ('FV-' || LPAD(:i, 6, '0'), 'TD-FV', 'PM-B', DATEADD(MOD(:i, 28) DAY TO DATE '2031-01-01'), 'A', :i,
        '10' || MOD(:i, 50), '10' || MOD(:i, 50), 'Cliente número ' || MOD(:i, 50), 'Venta de mercadería ' || :i, 1000, :i + 1);
    INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor)
      VALUES ('AP-' || :i || '-1', 'RC-' || MOD(:i, 200), 1, 'FV-' || LPAD(:i, 6, '0'), 100);
    INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor)
      VALUES ('AP-' || :i || '-2', 'RC-' || MOD(:i + 1, 200), 1, 'FV-' || LPAD(:i, 6, '0'), 100);
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

const db::FreshDatabase& receivables() {
  static const db::FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// The lookup opened by list 1 of a receipt dated in 2099 without a NIT; each iteration
// reloads its list with the kept arguments, as its check box does.
void BM_CxxConSaldoRetrieve(benchmark::State& state) {
  const bench::HostSession host(receivables());
  const auto& tr = host.tr;
  gs_empresa = Value("EMP-B");
  int64_t rows = 0;
  user::when_opens("ws_documentos_cxx_con_saldo",
                   {[&](Window& w) {
                      auto& lookup = dynamic_cast<pickers::ws_documentos_cxx_con_saldo&>(w);
                      for (auto _ : state) {
                        lookup.wf_recuperar(Value(""));
                        rows = lookup.dw_1->RowCount();
                        if (rows != state.range(0)) {
                          state.SkipWithError(("listed " + std::to_string(rows) + " rows: " + tr->SQLErrText).c_str());
                          break;
                        }
                      }
                    },
                    user::close_from_outside()});
  OpenWithParm("ws_documentos_cxx_con_saldo", "1C31/12/2099");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CxxConSaldoRetrieve)->Arg(kDocumentos)->Unit(benchmark::kMillisecond);

// The lookup's SELECT (its definition's), with its five arguments bound as the lookup
// binds them, every column read in place: the database's share of the figure above.
void BM_CxxConSaldoPlainLoop(benchmark::State& state) {
  const auto def = bench::definition(state, "d_documentos_cxx_con_saldo_1");
  if (!def) return;
  const bench::PlainConnection c(receivables());
  bench::PlainSelect select(c, *def->sql);
  select.set_text(0, "EMP-B");
  select.set_text(1, "C");
  select.set_date(2, db::util()->encodeDate(2099, 12, 31));
  select.set_null(3);  // no NIT
  select.set_text(4, "S");
  bench::read_all(state, select, state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CxxConSaldoPlainLoop)->Arg(kDocumentos)->Unit(benchmark::kMillisecond);

}  // namespace
