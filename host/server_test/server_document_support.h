// Test support for the accounting document window through a Firebird server: a fresh
// database on the test server (scripts/test starts one), the window's user on one
// connection, and more connections for the other users.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5::server_test {

inline std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return TQ5_SOURCE_DIR;
}

// One company with a period, a journal type, two accounts, an earlier invoice that
// documents apply to, and a stored, balanced document DOC-1 with two lines.
inline const char* const kCompany = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', '0');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-T', '1101', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-BANCO', 'EMP-T', '1102', 'Bancos', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion, valor, secuencia)
  VALUES ('DOC-PREVIO', 'TD-PD', 'PM-T-03', '2031-03-02', 'A', '125', 'Factura anterior', 1500, 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia)
  VALUES ('DOC-1', 'TD-PD', 'PM-T-03', '2031-03-05', 'Traslado', 200, 2);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad)
  VALUES ('DET-1', 'DOC-1', '1101', 'CC-CAJA', 'Entrada', 200, 200);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, haber, cantidad)
  VALUES ('DET-2', 'DOC-1', '1102', 'CC-BANCO', 'Salida', 200, -200);
)sql";

inline Value dec(const char* text) { return Value(*Decimal::parse(text)); }

// The host, its catalogue and one window user on `settings`; the window opens on the
// company's period and journal type.
class WindowUser {
 public:
  WindowUser(const db::ConnectionSettings& settings, const char* usuario) {
    reset_all();
    catalogue_ = host_startup(source_dir() / "host", false).catalogue;
    tr_ = db::FbTransaction::connect(settings);
    tr_->set_catalogue(catalogue_);
    gnv_transaccion.set(tr_.get());
    // This process's keys must differ from those of every other user of the database.
    start_key_generator(*tr_);
    tr_->COMMIT();
    gs_empresa = "EMP-T";
    gs_usuario = usuario;
    gs_mascara_cuenta = "#-###";
  }
  ~WindowUser() {
    reset_all();
    gnv_transaccion.set(nullptr);
    tr_.reset();
    reset_context();
  }
  WindowUser(const WindowUser&) = delete;
  WindowUser& operator=(const WindowUser&) = delete;

  db::FbTransaction& transaction() { return *tr_; }

  // The window on stored document `id`, or ("") on a new document of the journal type.
  w_documentos_contables& open(const char* id) {
    user::stub_open("ws_periodos_mensuales", user::Result::returning("PM-T-03"));
    user::stub_open("ws_documentos_periodo", user::Result::returning("TD-PD"));
    OpenWithParm("w_documentos_contables", id);
    run_until_idle();
    auto* w = dynamic_cast<w_documentos_contables*>(find_window("w_documentos_contables"));
    if (!w) throw std::runtime_error("the document window did not open");
    if (*id == '\0') w->ue_nuevo();
    script::take_message_boxes();
    return *w;
  }

  static void line(w_documentos_contables& w, const char* cuenta, const Value& debe, const Value& haber) {
    DataWindow& d = *w.idw_detalle;
    const int64_t fila = d.InsertRow(0);
    d.SetItem(fila, "id_detalle_de_diario", gf_nuevo_id());
    d.SetItem(fila, "idf_documento_contable", w.idw_encabezado->GetItemString(1, "id_documento_contable"));
    d.SetItem(fila, "cuenta_contable", cuenta);
    d.SetItem(fila, "descripcion", "Línea " + std::to_string(fila));
    d.SetItem(fila, "debe", debe);
    d.SetItem(fila, "haber", haber);
    d.SetItem(fila, "cantidad", (debe.is_null() ? Value(0) : debe) - (haber.is_null() ? Value(0) : haber));
  }

  static int64_t modified(w_documentos_contables& w) {
    int64_t n = 0;
    for (DataWindow* d : std::initializer_list<DataWindow*>{w.idw_encabezado, w.idw_detalle, w.idw_cxx_1, w.idw_cxx_2})
      n += d->ModifiedCount() + d->DeletedCount();
    return n;
  }

 private:
  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
  }
  std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FbTransaction> tr_;
};

// The schema with `rows`, on the test server; null when there is none.
inline std::unique_ptr<db::FreshDatabase> server_database(const char* rows = kCompany) {
  const auto server = db::test_server();
  if (!server) return nullptr;
  static const std::string schema = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
  return std::make_unique<db::FreshDatabase>(db::fresh_database_on(*server, {schema, rows}));
}

// One value read on a connection of its own: only committed data.
inline Value read_value(const db::FreshDatabase& db, const std::string& sql, std::vector<Value> params = {}) {
  auto tr = db.connect();
  Value out;
  tr->execute(sql, params, [&](SqlRow row) {
    out = row[0];
    return false;
  });
  tr->ROLLBACK();
  return out;
}

}  // namespace tq5::server_test
