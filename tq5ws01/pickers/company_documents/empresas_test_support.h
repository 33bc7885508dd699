// Shared set-up of the company and monthly-note lookup tests: the lookup test set-up
// (SelectionTest) over a fresh embedded database from the host schema and the rows
// below, with the host's SQL catalogue and a frozen clock (timer ticks come only when
// a test moves it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers::testing {

// Companies by name: E-A, E-B (active) and E-C (inactive) link u9 (level "9"); E-A and
// E-B link u1 (level "1"); E-X (active) links only ux. usin has no link row. E-A alone
// has a chart of accounts; E-A and E-B have two monthly notes each.
inline constexpr const char* kFilasEmpresas = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, estado, idf_moneda_local) VALUES ('E-B', '2222222', 'Bodegas del Sur', 'A', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, estado, idf_moneda_local) VALUES ('E-C', '3333333', 'Constructora Central', 'I', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, estado, idf_moneda_local) VALUES ('E-A', '1111111', 'Agroindustrias del Norte', 'A', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, estado, idf_moneda_local) VALUES ('E-X', '9999999', 'Exportadora Lejana', 'A', 'GTQ');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u9', 'Nueve');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('u1', 'Uno');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('usin', 'Sin empresas');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('ux', 'Otro');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u9', 'E-A', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u9', 'E-B', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u9', 'E-C', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u1', 'E-A', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('u1', 'E-B', '1');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ux', 'E-X', '9');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-A', 'E-A', '1101', 'Caja', 1);
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-A2', 'E-A', 'Planilla', 'Pagar el IGSS');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-A1', 'E-A', 'Cierre', 'Conciliar el banco');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-B1', 'E-B', 'IVA', 'Declarar el IVA');
INSERT INTO notas_mensuales (id_nota, id_empresa, nombre_corto, nombre) VALUES ('NM-B2', 'E-B', 'ISR', 'Pagar el ISR trimestral');
)sql";

// The source tree: TQ5_SOURCE_DIR, or the tree this header sits in.
inline std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

class EmpresasTest : public selection::testing::SelectionTest {
 protected:
  static void SetUpTestSuite() { catalogue_ = host_startup(source_dir() / "host", false).catalogue; }

  void SetUp() override {
    SelectionTest::SetUp();
    static const std::string schema = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
    db_ = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text({schema, kFilasEmpresas}));
    tr_ = db_->connect();
    tr_->set_catalogue(catalogue_);
    tr_->set_logging(true);
    gnv_transaccion.set(tr_.get());
    gs_usuario = Value("u9");
    user::advance_clock(0);  // the clock stands still until a test moves it
  }

  void TearDown() override {
    SelectionTest::TearDown();  // the windows go before the transaction they are bound to
    tr_.reset();
  }

  // Opens `clase` with the parameter as the host does, runs the actions in it and
  // returns the text it answered.
  Value abrir(std::string_view clase, const Value& parametro, std::vector<user::Action> acciones) {
    user::when_opens(std::string(clase), std::move(acciones));
    return llamador->abrir(clase, parametro);
  }

  // Remembers `empresa` as the user's last company (in the open unit of work).
  static void recordar(const char* usuario, const Value& empresa) {
    ASSERT_EQ(gf_guardar_ultimo_valor(Value(usuario), Value("EMPRESA"), empresa).as_long(), 1);
  }

  // The first column of the first row, read on a connection of its own (only
  // committed rows count); null when there is no row.
  Value leer(const std::string& sql, std::vector<Value> params = {}) {
    auto otra = db_->connect();
    Value out;
    otra->execute(sql, params, [&](SqlRow row) {
      out = row[0];
      return false;
    });
    return out;
  }

  // The COMMIT and ROLLBACK statements of the log, in order.
  std::vector<std::string> fines() const {
    std::vector<std::string> out;
    for (const auto& s : tr_->log())
      if (s.sql == "COMMIT" || s.sql == "ROLLBACK") out.push_back(s.sql);
    return out;
  }

  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FreshDatabase> db_;
  std::unique_ptr<db::FbTransaction> tr_;
};

// The controls of a lookup.
inline selection::ws_basica& lookup(Window& w) { return dynamic_cast<selection::ws_basica&>(w); }
inline SingleLineEdit& caja(Window& w) { return *w.control<SingleLineEdit>("sle_buscar"); }
inline DataWindow& lista(Window& w) { return *w.control<DataWindow>("dw_1"); }

}  // namespace tq5::pickers::testing
