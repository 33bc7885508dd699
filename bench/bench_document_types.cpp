// The document-type maintenance's load over an embedded database holding 500 types and
// 5,000 accounts: the ten drop-down lists (six of them the company's accounts), the
// types, and the six account codes of every type looked up by id; beside the same
// selects read in a plain loop over Firebird's API.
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
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"
#include "runtime/db/sql_catalogue.h"
#include "tq5win02/document_types/w_documentos.h"

namespace {

using namespace tq5;
using namespace tq5::db;

constexpr int64_t kTipos = 500;
constexpr int64_t kCuentas = 5000;

std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path();
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

const FreshDatabase& datos() {
  static const FreshDatabase db =
      fresh_database_from_text({read_file(source_dir() / "host" / "sql" / "schema.sql"), kFixture});
  return db;
}

const HostStartup& host() {
  static const HostStartup h = host_startup(source_dir() / "host", false);
  return h;
}

std::shared_ptr<const dw::Definition> definicion(const std::string& nombre) {
  std::string error;
  auto d = dw::DefinitionRegistry::global().find(nombre, &error);
  if (!d) throw std::runtime_error(error);
  return d;
}

// Each iteration reloads the open window's list: ue_cargar (the ten drop-downs, the
// types, dw_2's sharing, the account codes) and the posted step after it.
void BM_DocumentTypesLoad(benchmark::State& state) {
  host();
  reset_runtime();
  reset_context();
  set_event_log_enabled(false);
  set_host_call_recording(false);
  auto tr = datos().connect();
  tr->set_catalogue(host().catalogue);
  gnv_transaccion.set(tr.get());
  gs_empresa = Value("EMP-T");
  gs_mascara_cuenta = Value("#-#-##-###");
  gi_nivel_cuentas = Value(int64_t{4});
  gl_color_campo = Value(int64_t{16777215});
  Open("w_documentos");
  run_until_idle();
  auto* w = dynamic_cast<w_documentos*>(find_window("w_documentos"));
  if (!w || !w->idw_tipos || w->idw_tipos->RowCount() != kTipos) {
    state.SkipWithError("the window did not load its types");
  } else {
    for (auto _ : state) {
      w->TriggerEvent("ue_cargar");
      run_until_idle();
      if (w->idw_tipos->RowCount() != kTipos || w->idw_2->RowCount() != kTipos) {
        state.SkipWithError("wrong row count");
        break;
      }
      benchmark::DoNotOptimize(w->idw_tipos->GetItemString(kTipos, "cuenta_contable_isr_credito"));
    }
  }
  state.SetItemsProcessed(state.iterations() * (kTipos + 6 * kCuentas));
  reset_runtime();
  tr->COMMIT();
  gnv_transaccion.set(nullptr);
  reset_context();
  set_event_log_enabled(true);
  set_host_call_recording(true);
}
BENCHMARK(BM_DocumentTypesLoad)->Unit(benchmark::kMillisecond);

// One prepared select read in a plain loop: text inputs and integer inputs written into
// the input message, each fetched row handed over as the output buffer.
class Select {
 public:
  Select(Firebird::IAttachment* att, Firebird::ITransaction* tra, const std::string& sql) : tra_(tra) {
    stmt_ = att->prepare(&st_, tra, 0, sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    throw_if_failed(st_, "bench prepare");
    in_ = stmt_->getInputMetadata(&st_);
    out_ = stmt_->getOutputMetadata(&st_);
    throw_if_failed(st_, "bench metadata");
    in_buf_.resize(in_->getMessageLength(&st_));
    out_buf_.resize(out_->getMessageLength(&st_));
    for (unsigned i = 0; i < out_->getCount(&st_); ++i) {
      off_.push_back(out_->getOffset(&st_, i));
      null_off_.push_back(out_->getNullOffset(&st_, i));
      varying_.push_back((out_->getType(&st_, i) & ~1u) == SQL_VARYING);
    }
  }
  ~Select() {
    in_->release();
    out_->release();
    stmt_->free(&st_);
  }
  void text(unsigned i, std::string_view s) {
    const uint16_t len = static_cast<uint16_t>(s.size());
    std::memcpy(in_buf_.data() + in_->getOffset(&st_, i), &len, 2);
    std::memcpy(in_buf_.data() + in_->getOffset(&st_, i) + 2, s.data(), s.size());
    not_null(i);
  }
  void integer(unsigned i, int32_t v) {
    std::memcpy(in_buf_.data() + in_->getOffset(&st_, i), &v, sizeof v);
    not_null(i);
  }
  // The text of column i of the row just fetched; empty when null.
  std::string_view column(unsigned i) const {
    int16_t null;
    std::memcpy(&null, out_buf_.data() + null_off_[i], 2);
    if (null || !varying_[i]) return {};
    uint16_t len;
    std::memcpy(&len, out_buf_.data() + off_[i], 2);
    return {reinterpret_cast<const char*>(out_buf_.data() + off_[i] + 2), len};
  }
  // Fetches every row, calling `row` after each; the number of rows.
  template <class F>
  int64_t run(F&& row) {
    Firebird::IResultSet* rs = stmt_->openCursor(&st_, tra_, in_, in_buf_.data(), out_, 0);
    throw_if_failed(st_, "bench open");
    int64_t n = 0;
    while (rs->fetchNext(&st_, out_buf_.data()) == Firebird::IStatus::RESULT_OK) {
      ++n;
      row();
    }
    rs->close(&st_);
    throw_if_failed(st_, "bench fetch");
    return n;
  }
  // The total length of the texts of every row.
  int64_t run_all(size_t& texto) {
    return run([&] {
      for (unsigned i = 0; i < off_.size(); ++i) texto += column(i).size();
    });
  }

 private:
  void not_null(unsigned i) {
    const int16_t zero = 0;
    std::memcpy(in_buf_.data() + in_->getNullOffset(&st_, i), &zero, sizeof zero);
  }
  LocalStatus st_;
  Firebird::ITransaction* tra_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IMessageMetadata* in_ = nullptr;
  Firebird::IMessageMetadata* out_ = nullptr;
  std::vector<unsigned char> in_buf_, out_buf_;
  std::vector<unsigned> off_, null_off_;
  std::vector<bool> varying_;
};

// The load's selects (the definitions' and the code look-up's own SQL, with the same
// arguments) in a plain loop: the ten lists, the types, one look-up per account id.
void BM_DocumentTypesPlainLoop(benchmark::State& state) {
  host();
  const auto tipos = definicion("dw_tipos");
  const std::string* codigo_sql = host().catalogue->find("codigo_de_cuenta");
  if (!codigo_sql) {
    state.SkipWithError("no statement codigo_de_cuenta");
    return;
  }
  const auto session = Session::attach(datos().settings());
  Firebird::IAttachment* att = session->attachment();
  LocalStatus st;
  Firebird::ITransaction* tra = att->startTransaction(&st, 0, nullptr);
  throw_if_failed(st, "bench transaction");
  {
    const std::string mascara = gf_mascara_para_sql(Value("#-#-##-###")).as_string();
    std::vector<std::unique_ptr<Select>> listas;
    auto lista = [&](const char* nombre) -> Select& {
      listas.push_back(std::make_unique<Select>(att, tra, *definicion(nombre)->sql));
      return *listas.back();
    };
    lista("dddw_grupos_de_documentos").text(0, "EMP-T");
    for (int k = 0; k < 6; ++k) {
      Select& s = lista("dddw_cuentas_contables_empresa");
      s.text(0, "EMP-T");
      s.text(1, mascara);
      s.integer(2, 4);
    }
    lista("dddw_cuentas_bancarias").text(0, "EMP-T");
    lista("dddw_sucursales").text(0, "EMP-T");
    lista("dddw_monedas");
    Select tipos_sel(att, tra, *tipos->sql);
    tipos_sel.text(0, "EMP-T");
    Select codigo(att, tra, *codigo_sql);
    std::vector<unsigned> ids;
    for (const char* s : {"iva", "docto", "isr_credito", "isr", "complemento", "cambio"})
      ids.push_back(static_cast<unsigned>(tipos->column_index(std::string("idf_cuenta_contable_") + s)));

    for (auto _ : state) {
      size_t texto = 0;
      int64_t filas = 0;
      for (auto& l : listas) filas += l->run_all(texto);
      int64_t codigos = 0;
      const int64_t n = tipos_sel.run([&] {
        for (unsigned i = 0; i < tipos->columns.size(); ++i) texto += tipos_sel.column(i).size();
        for (unsigned i : ids) {
          const std::string_view id = tipos_sel.column(i);
          if (id.empty()) continue;
          codigo.text(0, id);
          codigos += codigo.run([&] { texto += codigo.column(0).size(); });
        }
      });
      if (n != kTipos || codigos != 6 * kTipos || filas != 6 * kCuentas + 10 + 5 + 5 + 2) {
        state.SkipWithError("wrong row count");
        break;
      }
      benchmark::DoNotOptimize(texto);
    }
  }
  state.SetItemsProcessed(state.iterations() * (kTipos + 6 * kCuentas));
  tra->commit(&st);
}
BENCHMARK(BM_DocumentTypesPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
