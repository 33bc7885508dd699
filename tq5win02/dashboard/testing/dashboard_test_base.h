// Test support of the dashboard: a fresh embedded database from the host schema with
// a company of three fiscal years of figures (and one without), the host's definitions,
// and the dashboard opened on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/host/ancestors.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fresh_database.h"
#include "tq5win02/dashboard/w_dashboard1.h"

namespace tq5::dashboard_test {

// Finds the root of the source tree, under which the fixture looks for the "host" directory. A
// non-empty TQ5_SOURCE_DIR wins; an empty one counts as unset, because `*env` is then the
// terminating zero.
inline std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  // Each parent_path drops one level from this header's own path: the file name, then testing,
  // dashboard and tq5win02, which leaves the root. The four calls are therefore tied to where this
  // header lives: moving it one directory deeper needs a fifth. If the compiler was given a
  // relative path, __FILE__ is relative too and the result depends on the working directory of the
  // test run.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// Company E1: fiscal years 2019 to 2021 with twelve periods each, and 2022 without
// periods. Journal lines (the balancing asset lines do not count):
//   2019 January  income 100.10 + 200.20, costs 50.05, expenses 10.00
//   2020 March    income 1,000.01, costs 400.00 (NIT-A)
//   2020 July     income 500.00, expenses 100.50 (NIT-B)
//   2020 December income 250.00 less a 50.00 return (NIT-A)
//   2021 June     income 10.00, costs 20.00, expenses 30.00 (NIT-B)
// Company E2 has a year 2020 with income of its own, which E1 never sees.
inline const char* const kFiguras = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('E1', 'Empresa uno', 'GTQ');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('E2', 'Empresa dos', 'GTQ');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('E3', 'Empresa sin ejercicios', 'GTQ');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-PD', 'E1', 'PD', 'Partida');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD2-PD', 'E2', 'PD', 'Partida');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-A', 'E1', '1101', 'Caja', 'A');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-I', 'E1', '4101', 'Ventas', 'I');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-C', 'E1', '5101', 'Costo de ventas', 'C');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C-G', 'E1', '6101', 'Sueldos', 'G');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, tipo_de_cuenta) VALUES ('C2-I', 'E2', '4101', 'Ventas', 'I');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-2019', 'E1', 2019);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-2020', 'E1', 2020);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-2021', 'E1', 2021);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-2022', 'E1', 2022);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA2-2020', 'E2', 2020);
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE y INTEGER = 2019;
  DECLARE m INTEGER;
BEGIN
  WHILE (y <= 2021) DO
  BEGIN
    m = 1;
    WHILE (m <= 12) DO
    BEGIN
      INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
        VALUES ('PM-' || :y || '-' || :m, 'E1', 'PA-' || :y, :m, 'Mes ' || :m || ' de ' || :y,
                DATEADD(:m - 1 MONTH TO CAST(:y || '-01-01' AS DATE)));
      m = m + 1;
    END
    y = y + 1;
  END
END^
SET TERM ; ^
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM2-2020-3', 'E2', 'PA2-2020', 3, 'Marzo', '2020-03-01');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2019-1', 'TD-PD', 'PM-2019-1', NULL, NULL);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2020-3', 'TD-PD', 'PM-2020-3', 'NIT-A', 'Cliente A');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2020-7', 'TD-PD', 'PM-2020-7', 'NIT-B', 'Cliente B');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2020-12', 'TD-PD', 'PM-2020-12', 'NIT-A', 'Cliente A');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2021-6', 'TD-PD', 'PM-2021-6', 'NIT-B', 'Cliente B');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D2-2020-3', 'TD2-PD', 'PM2-2020-3', 'NIT-A', 'Cliente A');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-1', 'D-2019-1', 'C-I', NULL, 100.10);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-2', 'D-2019-1', 'C-I', NULL, 200.20);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-3', 'D-2019-1', 'C-C', 50.05, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-4', 'D-2019-1', 'C-G', 10.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-5', 'D-2019-1', 'C-A', 240.25, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-6', 'D-2020-3', 'C-I', NULL, 1000.01);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-7', 'D-2020-3', 'C-C', 400.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-8', 'D-2020-3', 'C-A', 600.01, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-9', 'D-2020-7', 'C-I', NULL, 500.00);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-10', 'D-2020-7', 'C-G', 100.50, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-11', 'D-2020-7', 'C-A', 399.50, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-12', 'D-2020-12', 'C-I', NULL, 250.00);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-13', 'D-2020-12', 'C-I', 50.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-14', 'D-2020-12', 'C-A', 200.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-15', 'D-2021-6', 'C-I', NULL, 10.00);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-16', 'D-2021-6', 'C-C', 20.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-17', 'D-2021-6', 'C-G', 30.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-18', 'D-2021-6', 'C-A', NULL, 40.00);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-19', 'D2-2020-3', 'C2-I', NULL, 9999.00);
)sql";

// Fixture of the dashboard tests. The host starts once per suite, while each test gets its own
// connection and cleared runtime state. A derived fixture can run on other data by overriding
// database(), which SetUp calls through the virtual.
class DashboardTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first SetUp of a suite. It is static, so a derived
  // fixture that declares its own SetUpTestSuite hides this one and has to call it for the host to
  // be started.
  static void SetUpTestSuite() { host_startup(source_dir() / "host", false); }

  static const std::string& schema() {
    // A function-local static: the file is read on the first call and the text is kept for the
    // rest of the process, so an override of database() can reuse it without reading the file
    // again.
    static const std::string text = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
    return text;
  }
  // The database of the tests: the schema and the figures above.
  virtual const db::FreshDatabase& database() const {
    // Built on the first call and then shared by the tests that use this override, so the schema
    // and the inserts are loaded once per process and not once per test. The schema stands first
    // in the list because the inserts need its tables.
    static const db::FreshDatabase db = db::fresh_database_from_text({schema(), kFiguras});
    return db;
  }

  void SetUp() override {
    // Clearing comes before connecting, so that windows, errors or traces left by an earlier test
    // cannot show up in this one.
    reset_all();
    tr_ = database().connect();
    // The global gets a plain pointer while tr_ keeps ownership. It must be set before abrir(),
    // because the dashboard's controls are bound to whatever gnv_transaccion holds when they ask
    // for it.
    gnv_transaccion.set(tr_.get());
    // E1 is the company that the figures above describe. A test about another company, such as E3
    // without fiscal years, has to change this before abrir(), since opening the window already
    // retrieves the year list and the graph.
    gs_empresa = "E1";
    gs_usuario = "ana";
  }

  void TearDown() override {
    // Runtime errors are collected in a list, so a test could otherwise pass in spite of them.
    // Each one becomes a failure that names its place. This has to run before reset_all, which
    // resets the runtime. A test that provokes an error on purpose fails here unless it empties
    // the list before it ends.
    for (const auto& e : runtime_errors()) ADD_FAILURE() << e.where << ": " << e.message;
    // The runtime and the windows are reset while the transaction still exists, because the
    // controls were bound to it.
    reset_all();
    // The global pointer is cleared before tr_ is destroyed, so it never points to a dead
    // transaction.
    gnv_transaccion.set(nullptr);
    tr_.reset();
    reset_context();
  }

  // Used on both sides of a test. It leaves the transaction and the context values such as
  // gs_empresa alone: SetUp assigns those afterwards, and TearDown ends with reset_context for
  // them.
  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
    clear_ancestor_trace();
  }

  // Opens the dashboard and runs what its open posted.
  w_dashboard1& abrir() {
    Open("w_dashboard1");
    // Open only queues posted events, among them the ue_ajustar_izquierda that the window's open
    // posts last. Draining the queue here lets a test look at a settled window.
    run_until_idle();
    auto* w = dynamic_cast<w_dashboard1*>(find_window("w_dashboard1"));
    EXPECT_NE(w, nullptr);
    return *w;
  }

  // How many selects of the definition `dataobject` the statement log holds (logging
  // is turned on with tr_->set_logging).
  int consultas(const char* dataobject) const {
    std::string error;
    auto def = dw::DefinitionRegistry::global().find(dataobject, &error);
    // An unknown definition, or one without SQL, fails the test with the registry's message.
    // EXPECT_TRUE does not stop the function, so the loop below tests `def` and `def->sql` again
    // and the count stays 0.
    EXPECT_TRUE(def && def->sql) << dataobject << ": " << error;
    int n = 0;
    // Adds 1 for each log entry whose text equals the definition's SQL exactly, and 0 otherwise.
    // Two definitions with identical SQL would be counted together, and a statement run before
    // logging was turned on is not counted.
    for (const auto& e : tr_->log()) n += def && def->sql && *def->sql == e.sql;
    return n;
  }

  // The test's connection, owned here. gnv_transaccion points to it from SetUp to TearDown, so a
  // test that replaces it must set the global again.
  std::unique_ptr<db::FbTransaction> tr_;
};

}  // namespace tq5::dashboard_test
