// The receivable/payable document lookup's list over 20,000 receivable documents with
// two applications each: the lookup reloading its list (the SELECT with the balance
// of every document, the conversion of each column, the row buffers), beside the same
// SELECT with the same bound arguments read by a plain loop over Firebird's API.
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
#include "tq5ws01/pickers/company_documents/ws_documentos_cxx_con_saldo.h"

namespace {

using namespace tq5;
using namespace tq5::db;

constexpr int64_t kDocumentos = 20000;

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

const FreshDatabase& receivables() {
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

// The lookup opened by list 1 of a receipt dated in 2099 without a NIT; each iteration
// reloads its list with the kept arguments, as its check box does.
void BM_CxxConSaldoRetrieve(benchmark::State& state) {
  register_definitions();
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  const auto tr = receivables().connect();
  gnv_transaccion.set(tr.get());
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
  tr->COMMIT();
  reset_runtime();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
}
BENCHMARK(BM_CxxConSaldoRetrieve)->Arg(kDocumentos)->Unit(benchmark::kMillisecond);

// Writes a text into a VARCHAR input of the message.
void put_text(Firebird::IMessageMetadata* in, LocalStatus& st, std::vector<unsigned char>& buf, unsigned i,
              const std::string& text) {
  const uint16_t len = static_cast<uint16_t>(text.size());
  std::memcpy(buf.data() + in->getOffset(&st, i), &len, 2);
  std::memcpy(buf.data() + in->getOffset(&st, i) + 2, text.data(), text.size());
  const int16_t not_null = 0;
  std::memcpy(buf.data() + in->getNullOffset(&st, i), &not_null, sizeof not_null);
}

// The lookup's SELECT (its definition's), with its five arguments bound as the lookup
// binds them, every column read in place: the database's share of the figure above.
void BM_CxxConSaldoPlainLoop(benchmark::State& state) {
  register_definitions();
  std::string error;
  const auto def = dw::DefinitionRegistry::global().find("d_documentos_cxx_con_saldo_1", &error);
  if (!def) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto session = Session::attach(receivables().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  Firebird::IStatement* stmt =
      att->prepare(&st, tra, 0, def->sql->c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  throw_if_failed(st, "bench prepare");
  Firebird::IMessageMetadata* in = stmt->getInputMetadata(&st);
  Firebird::IMessageMetadata* out = stmt->getOutputMetadata(&st);
  throw_if_failed(st, "bench metadata");
  std::vector<unsigned char> in_buf(in->getMessageLength(&st));
  put_text(in, st, in_buf, 0, "EMP-B");
  put_text(in, st, in_buf, 1, "C");
  const ISC_DATE fecha = util()->encodeDate(2099, 12, 31);
  std::memcpy(in_buf.data() + in->getOffset(&st, 2), &fecha, sizeof fecha);
  const int16_t not_null = 0, is_null = -1;
  std::memcpy(in_buf.data() + in->getNullOffset(&st, 2), &not_null, sizeof not_null);
  std::memcpy(in_buf.data() + in->getNullOffset(&st, 3), &is_null, sizeof is_null);  // no NIT
  put_text(in, st, in_buf, 4, "S");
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
    int64_t rows = 0, units = 0, days = 0;
    size_t text = 0;
    while (rs->fetchNext(&st, out_buf.data()) == Firebird::IStatus::RESULT_OK) {
      ++rows;
      const unsigned char* b = out_buf.data();
      for (unsigned i = 0; i < n; ++i) {
        int16_t null;
        std::memcpy(&null, b + null_off[i], 2);
        if (null) continue;
        if (type[i] == SQL_VARYING) {
          uint16_t l;
          std::memcpy(&l, b + off[i], 2);
          text += l;
        } else if (type[i] == SQL_INT64) {
          int64_t v;
          std::memcpy(&v, b + off[i], 8);
          units += v;
        } else if (type[i] == SQL_TYPE_DATE) {
          ISC_DATE d;
          std::memcpy(&d, b + off[i], sizeof d);
          days += d;
        }
      }
    }
    rs->close(&st);
    throw_if_failed(st, "bench fetch");
    if (rows != state.range(0)) state.SkipWithError(("fetched " + std::to_string(rows) + " rows").c_str());
    benchmark::DoNotOptimize(units);
    benchmark::DoNotOptimize(days);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  in->release();
  out->release();
  stmt->free(&st);
  tra->commit(&st);
}
BENCHMARK(BM_CxxConSaldoPlainLoop)->Arg(kDocumentos)->Unit(benchmark::kMillisecond);

}  // namespace
