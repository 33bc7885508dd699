// Shared set-up of the accounting-document lookup tests: a fresh embedded database
// from the host schema with a small company of documents, applications and periods
// of each state, the host's definitions, and the transaction's statement log (the
// retrieval arguments as they reached the database).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "runtime/db/fresh_database.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers::testing {

// EMP-T, the current company, and EMP-O, another one.
//  - Periods of 2024: PM-T-01 (abierto null), PM-T-02 ("N"), PM-T-03 ("S"), PM-T-04 ("").
//  - Types: TD-PD journal (no list), TD-FV sales invoice (list 1 opens a receivable),
//    TD-FC purchase invoice (list 1 opens a payable), TD-RC receipt (applies, list 1),
//    TD-PP payment (applies, list 1), TD-FE a type whose list 2 opens a receivable.
//  - PM-T-03, TD-PD: DOC-PD-01 .. DOC-PD-20 (entry numbers 1..20, names "Nombre T" down
//    to "Nombre A", payees in yet another order, CSV batches LOTE-1..20) and DOC.PUNTO
//    (21, "Nombre U", no payee).
//  - Receivables of list 1: FV-1 (NIT 111, 1000, all applied by RC-1), FV-2 (NIT 111,
//    500, 200 applied by RC-1), FV-3 (NIT 222, 800) in PM-T-03; FV-4 (NIT 111, 300) in
//    PM-T-04, dated in April; FV-5 (NIT 444, 50) in PM-T-02, its name and description
//    holding the pattern's special characters.
//  - Payables of list 1: FC-1 (NIT 333, 700), FC-2 (NIT 333, 400, all applied by PP-1).
//  - Receivable of list 2: FE-1 (nit2_cxx 222, 250) in PM-T-03.
//  - QL-NULL in PM-T-01, QL-N in PM-T-02; DOC-O-1 of EMP-O.
inline constexpr const char* kFilasDocumentos = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-T', 'Empresa de prueba', 'GTQ');
INSERT INTO empresas (id_empresa, nombre, idf_moneda_local) VALUES ('EMP-O', 'Otra empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-T', 'EMP-T', 2024);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-O', 'EMP-O', 2024);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('PM-T-01', 'EMP-T', 'PA-T', 1, 'Enero', '2024-01-01', NULL);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('PM-T-02', 'EMP-T', 'PA-T', 2, 'Febrero', '2024-02-01', 'N');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo', '2024-03-01', 'S');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('PM-T-04', 'EMP-T', 'PA-T', 4, 'Abril', '2024-04-01', '');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, abierto)
  VALUES ('PM-O-03', 'EMP-O', 'PA-O', 3, 'Marzo', '2024-03-01', 'S');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', 'XX', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-FV', 'EMP-T', 'FV', 'Factura de venta', 'CB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-FC', 'EMP-T', 'FC', 'Factura de compra', 'PB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-RC', 'EMP-T', 'RC', 'Recibo de caja', 'CA', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-PP', 'EMP-T', 'PP', 'Pago a proveedores', 'PA', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-FE', 'EMP-T', 'FE', 'Factura de exportación', 'XX', 'CB');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, base_cxx, base_cx2) VALUES ('TD-O', 'EMP-O', 'OT', 'Otro tipo', 'CB', 'XX');
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= 20) DO
  BEGIN
    INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero,
        nit, nombre, librado, descripcion, lote_csv, valor, secuencia)
      VALUES ('DOC-PD-' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), 'TD-PD', 'PM-T-03', DATEADD(:i - 1 DAY TO DATE '2024-03-01'), 'PD',
        CAST(100 + :i AS VARCHAR(10)), '1000' || :i, 'Nombre ' || ASCII_CHAR(85 - :i), 'Librado ' || ASCII_CHAR(64 + MOD(:i * 7, 20)),
        'Partida ' || :i, 'LOTE-' || :i, 10 * :i, :i);
    i = i + 1;
  END
END^
SET TERM ; ^
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nombre, descripcion, valor, secuencia)
  VALUES ('DOC.PUNTO', 'TD-PD', 'PM-T-03', '2024-03-25', 'PD', '121', 'Nombre U', 'Partida con punto', 5, 21);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FV-1', 'TD-FV', 'PM-T-03', '2024-03-01', 'A', '1', '111', '111', 'Cliente Uno', 'Venta uno', 1000, 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FV-2', 'TD-FV', 'PM-T-03', '2024-03-05', 'A', '2', '111', '111', 'Cliente Uno', 'Venta dos', 500, 2);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FV-3', 'TD-FV', 'PM-T-03', '2024-03-20', 'A', '3', '222', '222', 'Cliente Dos', 'Venta tres', 800, 3);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FV-4', 'TD-FV', 'PM-T-04', '2024-04-15', 'A', '4', '111', '111', 'Cliente Uno', 'Venta cuatro', 300, 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FV-5', 'TD-FV', 'PM-T-02', '2024-02-15', 'A', '5', '444', '444', 'O''Brien', 'a~ a\.b 1+1 (x) ^a', 50, 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, librado, descripcion, valor, secuencia)
  VALUES ('FC-1', 'TD-FC', 'PM-T-03', '2024-03-02', 'B', '1', '333', '333', 'Proveedor Tres', 'Pagaré Tres', 'Compra uno', 700, 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FC-2', 'TD-FC', 'PM-T-03', '2024-03-03', 'B', '2', '333', '333', 'Proveedor Tres', 'Compra dos', 400, 5);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit2_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('FE-1', 'TD-FE', 'PM-T-03', '2024-03-04', 'E', '1', '222', '222', 'Cliente Dos', 'Exportación uno', 250, 6);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('RC-1', 'TD-RC', 'PM-T-03', '2024-03-10', 'R', '1', '111', '111', 'Cliente Uno', 'Cobro', 1200, 7);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('PP-1', 'TD-PP', 'PM-T-03', '2024-03-11', 'P', '1', '333', '333', 'Proveedor Tres', 'Pago', 400, 8);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nombre, descripcion, valor, secuencia)
  VALUES ('QL-NULL', 'TD-PD', 'PM-T-01', '2024-01-10', 'PD', '901', 'Enero', 'Partida de enero', 1, 15);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nombre, descripcion, valor, secuencia)
  VALUES ('QL-N', 'TD-PD', 'PM-T-02', '2024-02-10', 'PD', '902', 'Febrero', 'Partida de febrero', 2, 150);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nit_cxx, nombre, descripcion, valor, secuencia)
  VALUES ('DOC-O-1', 'TD-O', 'PM-O-03', '2024-03-01', 'O', '1', '111', '111', 'Cliente Uno', 'De otra empresa', 90, 1);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor) VALUES ('AP-1', 'RC-1', 1, 'FV-1', 1000);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor) VALUES ('AP-2', 'RC-1', 1, 'FV-2', 200);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor) VALUES ('AP-3', 'PP-1', 1, 'FC-2', 400);
)sql";

inline std::string source_dir() {
  const char* src = std::getenv("TQ5_SOURCE_DIR");
  return src ? src : ".";
}

class DocumentosTest : public selection::testing::SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    static const std::string schema = db::read_text_file(source_dir() + "/host/sql/schema.sql");
    db_ = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text({schema, kFilasDocumentos}));
    tr_ = db_->connect();
    tr_->set_logging(true);
    gnv_transaccion.set(tr_.get());
    gs_empresa = Value("EMP-T");
  }
  void TearDown() override {
    SelectionTest::TearDown();
    gnv_transaccion.set(nullptr);
    tr_.reset();
  }
  // The parameters of the last statement that reached the database.
  std::vector<Value> argumentos() const { return tr_->log().empty() ? std::vector<Value>{} : tr_->log().back().params; }
  // The rows of `dw` that are selected.
  static std::vector<int64_t> seleccionadas(DataWindowEngine& dw) {
    std::vector<int64_t> out;
    for (int64_t r = dw.GetSelectedRow(0); r > 0; r = dw.GetSelectedRow(r)) out.push_back(r);
    return out;
  }

  std::unique_ptr<db::FreshDatabase> db_;
  std::unique_ptr<db::FbTransaction> tr_;
};

}  // namespace tq5::pickers::testing
