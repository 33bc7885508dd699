// The document-type maintenance's load over an embedded database holding 500 types and
// 5,000 accounts: the ten drop-down lists (six of them the company's accounts), the
// types, and the six account codes of every type looked up by id; beside the same
// selects read in a plain loop over Firebird's API.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document_types/w_documentos.h"

namespace {

using namespace tq5;

// Must equal the bound of the fixture's loop over tipos_de_documento: both benchmarks compare the
// rows they read with it and stop with an error on a difference.
constexpr int64_t kTipos = 500;
// Likewise tied to the fixture's first loop, whose ids run from CC-1000000 to CC-1004999. Every
// MOD(..., 5000) in the types' inserts depends on that range too, or a type would point at an
// account that does not exist.
constexpr int64_t kCuentas = 5000;

// Company EMP-T: 5,000 level-4 accounts, ten groups, five bank accounts, five branches
// and 500 types, each with its six posting accounts set.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO monedas (id_moneda, nombre) VALUES ('USD', 'Dólar');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-T', 'Empresa', '#-#-##-###', 4, 'GTQ');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE c VARCHAR(7);
BEGIN
  WHILE (i < 5000) DO
  BEGIN
    c = CAST(1000000 + :i AS VARCHAR(7));
    INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, nivel)
      VALUES ('CC-' || :c, 'EMP-T', :c, 'Cuenta de gastos de administración ' || :i,
        SUBSTRING(:c FROM 1 FOR 1) || '-' || SUBSTRING(:c FROM 2 FOR 1) || '-' || SUBSTRING(:c FROM 3 FOR 2) || '-' || SUBSTRING(:c FROM 5 FOR 3), 4);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 10) DO
  BEGIN
    INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre) VALUES ('GR-' || :i, 'EMP-T', 'Grupo ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 5) DO
  BEGIN
    INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, nombre) VALUES ('CB-' || :i, 'EMP-T', 'Banco ' || :i);
    INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('SUC-' || :i, 'EMP-T', :i + 1, 'Sucursal ' || :i);
    i = i + 1;
  END
  i = 0;
  WHILE (i < 500) DO
  BEGIN
    INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, id_origen_de_documento,
        color_rgb, forma_que_afecta_iva, signo_contable, idf_grupo1, idf_cuenta_contable_docto, idf_cuenta_contable_iva,
        idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito,
        base_cxx, base_cx2, usa_serie, requiere_serie, usa_numero, requiere_numero)
      VALUES ('TD-' || :i, 'EMP-T', 'T' || :i, 'Tipo de documento ' || :i, 'FC', 'OR-' || :i, :i * 997, '6', -1,
        'GR-' || MOD(:i, 10), 'CC-' || (1000000 + MOD(:i * 7, 5000)), 'CC-' || (1000000 + MOD(:i * 11, 5000)),
        'CC-' || (1000000 + MOD(:i * 13, 5000)), 'CC-' || (1000000 + MOD(:i * 17, 5000)),
        'CC-' || (1000000 + MOD(:i * 19, 5000)), 'CC-' || (1000000 + MOD(:i * 23, 5000)),
        'PB', 'XX', '2', 'N', '1', 'S');
    i = i + 1;
  END
END^
SET TERM ; ^
)sql";

const db::FreshDatabase& datos() {
  // Built on the first call and kept for the whole process, so both benchmarks read the same rows
  // and the inserts are paid for once, outside the timed loops.
  static const db::FreshDatabase db = bench::database_with({kFixture});
  return db;
}

// Each iteration reloads the open window's list: ue_cargar (the ten drop-downs, the
// types, dw_2's sharing, the account codes) and the posted step after it.
void BM_DocumentTypesLoad(benchmark::State& state) {
  const bench::HostSession host(datos(), bench::HostCalls::not_recorded);
  // Company, mask and level repeat the fixture's EMP-T row and are set before the window opens.
  // The plain loop binds the same three values, which keeps the two results comparable.
  gs_empresa = Value("EMP-T");
  gs_mascara_cuenta = Value("#-#-##-###");
  gi_nivel_cuentas = Value(int64_t{4});
  gl_color_campo = Value(int64_t{16777215});
  Open("w_documentos");
  run_until_idle();
  auto* w = dynamic_cast<w_documentos*>(find_window("w_documentos"));
  // The cast gives null for a missing window or one of another class, and the tests short-circuit
  // before any dereference. A failed first load is thus reported instead of timed.
  if (!w || !w->idw_tipos || w->idw_tipos->RowCount() != kTipos) {
    state.SkipWithError("the window did not load its types");
  } else {
    for (auto _ : state) {
      w->TriggerEvent("ue_cargar");
      // Runs the posted work inside the same iteration; otherwise it would be left for a later one
      // and the row counts below could be checked too early.
      run_until_idle();
      if (w->idw_tipos->RowCount() != kTipos || w->idw_2->RowCount() != kTipos) {
        state.SkipWithError("wrong row count");
        // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
        break;
      }
      // Rows count from 1, so this reads the last type's code.
      benchmark::DoNotOptimize(w->idw_tipos->GetItemString(kTipos, "cuenta_contable_isr_credito"));
    }
  }
  // 500 + 6 * 5000 = 30,500 items per iteration. The short lists and the code look-ups are left
  // out, and the plain loop uses the same formula, so the rates compare directly.
  state.SetItemsProcessed(state.iterations() * (kTipos + 6 * kCuentas));
}
BENCHMARK(BM_DocumentTypesLoad)->Unit(benchmark::kMillisecond);

// The load's selects (the definitions' and the code look-up's own SQL, with the same
// arguments) in a plain loop: the ten lists, the types, one look-up per account id.
void BM_DocumentTypesPlainLoop(benchmark::State& state) {
  const auto tipos = bench::definition(state, "dw_tipos");
  if (!tipos) return;
  const std::string* codigo_sql = bench::host_startup_once()->find("codigo_de_cuenta");
  if (!codigo_sql) {
    state.SkipWithError("no statement codigo_de_cuenta");
    return;
  }
  const bench::PlainConnection c(datos());
  {
    // Converted once, outside the timing; the account select takes this form of the mask as its
    // second argument.
    const std::string mascara = gf_mascara_para_sql(Value("#-#-##-###")).as_string();
    // Held by pointer so that the references lista returns stay valid when the vector grows.
    std::vector<std::unique_ptr<bench::PlainSelect>> listas;
    auto lista = [&](const char* nombre) -> bench::PlainSelect& {
      listas.push_back(std::make_unique<bench::PlainSelect>(c, *bench::definition(nombre)->sql));
      return *listas.back();
    };
    lista("dddw_grupos_de_documentos").set_text(0, "EMP-T");
    // Six separate selects over the same accounts, because each of the window's six account lists
    // is counted as its own read.
    for (int k = 0; k < 6; ++k) {
      bench::PlainSelect& s = lista("dddw_cuentas_contables_empresa");
      s.set_text(0, "EMP-T");
      s.set_text(1, mascara);
      s.set_integer(2, 4);
    }
    lista("dddw_cuentas_bancarias").set_text(0, "EMP-T");
    lista("dddw_sucursales").set_text(0, "EMP-T");
    lista("dddw_monedas");
    bench::PlainSelect tipos_sel(c, *tipos->sql);
    tipos_sel.set_text(0, "EMP-T");
    bench::PlainSelect codigo(c, *codigo_sql);
    std::vector<unsigned> ids;
    // Positions are resolved once by name and later passed to text_at, which relies on the
    // definition's columns standing in the order of the select's output.
    for (const char* s : {"iva", "docto", "isr_credito", "isr", "complemento", "cambio"})
      ids.push_back(static_cast<unsigned>(tipos->column_index(std::string("idf_cuenta_contable_") + s)));

    for (auto _ : state) {
      bench::Touched read;
      int64_t filas = 0;
      for (auto& l : listas) filas += l->run_all(read);
      int64_t codigos = 0;
      // The look-ups run nested, while the types' select is still being read, so they need a
      // statement of their own.
      const int64_t n = tipos_sel.run([&] {
        tipos_sel.touch_row(read);
        for (unsigned i : ids) {
          const std::string_view id = tipos_sel.text_at(i);
          // A type without this account costs no look-up. The fixture sets all six, so none is
          // skipped here.
          if (id.empty()) continue;
          codigo.set_text(0, id);
          codigos += codigo.run_all(read);
        }
      });
      // Expected are 500 types, 3,000 codes and 30,022 list rows. Type 499's isr_credito, for
      // example, is 499 * 23 = 11,477, modulo 5000 = 1,477, hence CC-1001477, which matches
      // exactly one account.
      if (n != kTipos || codigos != 6 * kTipos || filas != 6 * kCuentas + 10 + 5 + 5 + 2) {
        state.SkipWithError("wrong row count");
        break;
      }
      benchmark::DoNotOptimize(read);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kTipos + 6 * kCuentas));
}
BENCHMARK(BM_DocumentTypesPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
