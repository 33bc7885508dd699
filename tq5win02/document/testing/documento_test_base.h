// Test support shared by the accounting document window's tests: a fresh embedded
// database from the host schema plus the test's own rows, the transaction with the SQL
// catalogue, the host context, the reset of runtime and host state, and opening the
// window with the period and type lookups answered.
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
#include "common/registry.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5::documento_test {

// The decimal written `text`.
inline Value dec(const char* text) { return Value(*Decimal::parse(text)); }

// The source tree: TQ5_SOURCE_DIR, or the tree this header sits in.
inline std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// What differs between the tests: their rows, the host context and the answers of the
// period and type lookups.
struct Escenario {
  const char* filas;              // the fixture rows, on top of the schema
  const char* empresa;            // gs_empresa
  const char* periodo;            // chosen in ws_periodos_mensuales
  const char* tipo = "TD-PD";     // answered by ws_documentos_periodo unless given
  const char* usuario = "ana";    // gs_usuario
};

class DocumentoTestBase : public ::testing::Test {
 protected:
  explicit DocumentoTestBase(const Escenario& escenario) : escenario_(escenario) {}

  static void SetUpTestSuite() {
    catalogue_ = host_startup(source_dir() / "host", false).catalogue;
    // The lookups the window opens, from the library; the classes this test program
    // defines itself (stand-ins for some of them) stay in force over the library's.
    static const int clases = [] {
      int n = load_class_library(TQ5WS01_LIBRARY);
      for (const ClassDescriptor* d : detail::library_class_list())
        if (d) register_class(d);
      return n;
    }();
    ASSERT_GT(clases, 0) << TQ5WS01_LIBRARY;
  }

  void SetUp() override {
    reset_all();
    static const std::string schema = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
    db_ = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text({schema, escenario_.filas}));
    tr_ = db_->connect();
    tr_->set_catalogue(catalogue_);
    gnv_transaccion.set(tr_.get());
    gs_empresa = escenario_.empresa;
    gs_usuario = escenario_.usuario;
    gs_mascara_cuenta = "#-###";
  }

  void TearDown() override {
    reset_all();
    gnv_transaccion.set(nullptr);
    tr_.reset();
    reset_context();
  }

  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
  }

  // What the user does in the next period lookup: clicks the row of `periodo` and
  // accepts it; with "" he cancels.
  static void elegir_periodo(std::string periodo) {
    if (periodo.empty()) {
      user::when_opens("ws_periodos_mensuales", {user::trigger("ue_cerrar")});
      return;
    }
    user::when_opens("ws_periodos_mensuales", {[periodo](Window& w) {
                                                 DataWindow& lista = *w.control<DataWindow>("dw_1");
                                                 const int64_t fila = lista.Find(
                                                     "id_periodo_mensual='" + periodo + "'", 1, lista.RowCount());
                                                 ASSERT_GT(fila, 0) << periodo << " is not listed";
                                                 user::click(lista, fila, "nombre");
                                               },
                                                user::trigger("ue_seleccionar")});
  }

  // The user picks the scenario's period; the type lookup answers `tipo`.
  void responder_periodo_y_tipo(const char* tipo) const {
    elegir_periodo(escenario_.periodo);
    user::stub_open("ws_documentos_periodo", user::Result::returning(tipo));
  }
  void responder_periodo_y_tipo() const { responder_periodo_y_tipo(escenario_.tipo); }

  // Opens the window with the open parameter and runs its set-up.
  static w_documentos_contables* abrir_ventana(const Value& parametro) {
    OpenWithParm("w_documentos_contables", parametro);
    run_until_idle();
    return dynamic_cast<w_documentos_contables*>(find_window("w_documentos_contables"));
  }

  // The window on a stored document, or (id "") on the period and the scenario's type
  // without one; every record of the opening cleared.
  w_documentos_contables& abrir_sin_registros(const char* id) {
    if (*id == '\0') responder_periodo_y_tipo();
    auto* w = abrir_ventana(id);
    EXPECT_NE(w, nullptr);
    script::take_message_boxes();
    clear_host_calls();
    reset_host_windows();
    clear_event_log();
    return *w;
  }

  // A value read on a connection of its own: only committed data.
  Value leer(const std::string& sql, std::vector<Value> params = {}) {
    auto otra = db_->connect();
    Value out;
    otra->execute(sql, params, [&](SqlRow row) {
      out = row[0];
      return false;
    });
    return out;
  }

  // Every row of a one-column query, as text ("<null>" for null), read on a connection
  // of its own: what the database holds.
  std::vector<std::string> filas(const std::string& sql) {
    auto otra = db_->connect();
    std::vector<std::string> out;
    otra->execute(sql, {}, [&](SqlRow row) {
      out.push_back(row[0].is_null() ? "<null>" : row[0].to_display());
      return true;
    });
    return out;
  }

  // The first statement of the transaction's log that failed: its catalogue name, or
  // its SQL ("COMMIT" for the COMMIT); "" when none did.
  std::string primera_fallida() const {
    for (const auto& s : tr_->log())
      if (s.sqlcode < 0) return s.name.empty() ? s.sql : s.name;
    return "";
  }

  // The recorded calls of the host function `funcion`.
  static int llamadas(std::string_view funcion) {
    int n = 0;
    for (const HostCall& c : host_calls()) n += c.function == funcion;
    return n;
  }

  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  Escenario escenario_;
  std::unique_ptr<db::FreshDatabase> db_;
  std::unique_ptr<db::FbTransaction> tr_;
};

}  // namespace tq5::documento_test
