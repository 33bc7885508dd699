// Shared set-up of the master-data lookup tests: the lookup test set-up over a fresh
// embedded database made from the host schema and the rows below (LookupDatabaseTest),
// with the current company EMP-T.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tq5ws01/pickers/master_data/lookup_database_test.h"

namespace tq5::pickers::testing {

// Company EMP-T (mask #-#-##-###) and a second company EMP-O with rows of the same
// kinds, so that a list that ignored its company would show.
inline constexpr const char* kFilas = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-T', 'Empresa de prueba', '#-#-##-###', 4, 'GTQ');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-O', 'Otra empresa', '#-#-##-###', 4, 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal) VALUES ('PA-T', 'EMP-T', 2031);
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-T-02', 'EMP-T', 'PA-T', 2, '2031-02-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, fecha_inicial) VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, '2031-03-01');

INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-1101001', 'EMP-T', '1101001', 'Caja general', '1-1-01-001', 'N', 'N', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-1101002', 'EMP-T', '1101002', 'Caja chica', '1-1-01-002', 'N', 'S', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-1103001', 'EMP-T', '1103001', 'IVA CRÉDITO FISCAL', '1-1-03-001', 'N', NULL, 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-2101001', 'EMP-T', '2101001', 'Proveedores', '2-1-01-001', 'N', 'N', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-4101', 'EMP-T', '4101', 'VENTAS', '4-1-01', 'S', 'N', 3);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, cuenta_con_mascara, totalizadora, bloqueada, nivel) VALUES ('CC-O-1101001', 'EMP-O', '1101001', 'Caja de la otra', '1-1-01-001', 'N', 'N', 4);

INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-T-PD', 'EMP-T', 'PD', 'Partida');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion) VALUES ('DOC-T-1', 'TD-T-PD', 'PM-T-02', '2031-02-10', 'Febrero');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad) VALUES ('DET-T-1', 'DOC-T-1', '1101001', 'CC-1101001', 'Caja', 100, 100);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, haber, cantidad) VALUES ('DET-T-2', 'DOC-T-1', '2101001', 'CC-2101001', 'Proveedor', 100, -100);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion) VALUES ('DOC-T-2', 'TD-T-PD', 'PM-T-03', '2031-03-10', 'Marzo');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad) VALUES ('DET-T-3', 'DOC-T-2', '1103001', 'CC-1103001', 'IVA', 12, 12);

INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-T-1', 'EMP-T', 'Activo', 'Activo corriente', 'Efectivo y equivalentes');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-T-2', 'EMP-T', 'Activo', 'Activo corriente', 'Crédito fiscal por cobrar');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-T-3', 'EMP-T', 'Pasivo', 'Pasivo corriente', 'Débito fiscal');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('', 'EMP-T', 'Sin código', 'Sin código', 'Sin código');
INSERT INTO cuentas_sat (id_cuenta_sat, idf_empresa, n1_nombre, n2_nombre, n3_nombre) VALUES ('SAT-O-1', 'EMP-O', 'Otra', 'Otra', 'Otra');

INSERT INTO cuentas_cuadraticas (id_cuenta_cuadratica, idf_empresa, nombre_corto, nombre) VALUES ('CQ-T-1', 'EMP-T', 'CONC-BI', 'Conciliación bancaria BI');
INSERT INTO cuentas_cuadraticas (id_cuenta_cuadratica, idf_empresa, nombre_corto, nombre) VALUES ('CQ-O-1', 'EMP-O', 'CONC-OT', 'Cuenta de la otra empresa');
INSERT INTO cuentas_cuadraticas (id_cuenta_cuadratica, idf_empresa, nombre_corto, nombre) VALUES (' CQ-sin ', NULL, 'GENERAL', 'Sin empresa');

INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial) VALUES ('EMP-T', '12345679', 'Comercial La Ceiba, S.A.', 'Comercial La Ceiba');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial) VALUES ('EMP-T', '55667783', 'Juan Pablo Pérez Ajú', 'Abarrotería San Judas');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, nombre_comercial) VALUES ('EMP-O', '81357923', 'Energía del Pacífico, S.A.', 'Energía del Pacífico');

INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre) VALUES ('GR-T-VEN', 'EMP-T', 'Ventas');
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre) VALUES ('GR-T-TES', 'EMP-T', 'Tesorería');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, abreviatura, nombre) VALUES ('CB-T-BI', 'EMP-T', 'BI-MON', 'Banco Industrial, monetaria');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, abreviatura, nombre) VALUES ('CB-T-BR', 'EMP-T', 'BR-AHO', 'Banrural, ahorro');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, abreviatura, nombre) VALUES ('CB-O-1', 'EMP-O', 'OT-MON', 'Banco de la otra');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, estado, idf_grupo1) VALUES ('TD-T-FV', 'EMP-T', 'FV', 'Factura de venta', 'A', 'GR-T-VEN');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, estado, idf_grupo1) VALUES ('TD-T-FX', 'EMP-T', 'FX', 'Factura de exportación', 'I', 'GR-T-VEN');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, estado, idf_grupo1, idf_cuentabancaria) VALUES ('TD-T-PP', 'EMP-T', 'PP', 'Pago con cheque', 'A', 'GR-T-TES', 'CB-T-BI');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, estado, idf_grupo1, idf_cuentabancaria) VALUES ('TD-T-DV', 'EMP-T', 'DV', 'Depósito viejo', 'I', 'GR-T-TES', 'CB-T-BR');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre) VALUES ('TD-O-FV', 'EMP-O', 'FV', 'Factura de la otra');
)sql";

// Pairs the rows of kFilas with the host globals set in SetUp, and lets a test open a lookup, look
// at it and get its answer. A test passes abrir an empty Vista; the window is inspected first,
// then the test's own actions run, and the result is what the caller window read. The database is
// rebuilt for each test, so rows changed through sql do not reach the next one.
class MasterDataTest : public LookupDatabaseTest {
 protected:
  // The base keeps only the pointer and reads the text later, in SetUp. That works because kFilas
  // has static storage; a temporary string's text would be gone by then.
  MasterDataTest() : LookupDatabaseTest(kFilas) {}

  void SetUp() override {
    // The base goes first: it builds the database and binds the connection as the host's
    // transaction, which must exist before a lookup retrieves.
    LookupDatabaseTest::SetUp();
    // Must stay equal to the idf_empresa of the rows a test expects to see, since a list filtered
    // by company finds its rows through this value.
    gs_empresa = Value("EMP-T");
    // Repeats by hand the mascara_cuenta of EMP-T's row, as nothing here reads it from the table,
    // so the two must be changed together. Its groups take one, one, two and three digits: 1101001
    // becomes 1-1-01-001.
    gs_mascara_cuenta = Value("#-#-##-###");
    // The same value as nivel_cuentas in EMP-T's row. Accounts with all four groups are at level 4
    // in the rows, while 4101, shown as 4-1-01, is at level 3.
    gi_nivel_cuentas = Value(int64_t{4});
  }

  // What the user sees of an open lookup.
  struct Vista {
    std::vector<std::string> filas;  // the texts of the looked-at column, in order
    // The default differs from 0, which is a real result, so a Vista that was never filled can be
    // told from a list without a highlight.
    int64_t seleccionada = -1;       // the first highlighted row, 0 for none
    // Kept apart from the highlight because a DataWindow can have a current row that is not
    // selected.
    int64_t actual = -1;             // the current row
    std::string orden;               // the list's sort criteria ("?" for none)
    // Read at the moment of looking, before the later actions run, so it can differ from what
    // abrir returns.
    Value retorno;                   // what accepting would answer now
  };
  // The cast is to a reference, so a window that is not a ws_basica throws std::bad_cast instead
  // of giving a null pointer.
  static selection::ws_basica& lookup(Window& w) { return dynamic_cast<selection::ws_basica&>(w); }
  static Vista ver(Window& w, std::string_view columna) {
    auto& l = lookup(w);
    // Fills Vista by position, so this order must follow the member declarations; swapping the two
    // row numbers would still compile. GetSelectedRow(0) searches from the top and therefore gives
    // the first highlighted row.
    return {column_texts(*l.dw_1, columna), l.dw_1->GetSelectedRow(0), l.dw_1->GetRow(),
            l.dw_1->Describe("DataWindow.Table.Sort"), l.is_retorno};
  }
  // Opens `clase` with `parametro` as the system's windows do, looks at it (column
  // `columna`) once it is open, then runs `luego` (accept by default); answers what
  // the caller reads.
  Value abrir(std::string clase, const Value& parametro, std::string columna, Vista& vista,
              std::vector<user::Action> luego = {user::trigger("ue_seleccionar")}) {
    // The inspection comes first so that it sees the window as opening left it, before `luego`
    // types or marks anything. `vista` is held by reference and must outlive the action; `columna`
    // is copied into it, which keeps the text alive for the string_view that ver takes.
    std::vector<user::Action> acciones{[&vista, columna](Window& w) { vista = ver(w, columna); }};
    // `luego` replaces the default instead of adding to it, so a test with its own actions must
    // include the accept among them if it wants the marked key answered.
    acciones.insert(acciones.end(), luego.begin(), luego.end());
    // The actions are tied to the class name and must be registered before the open below, because
    // they run while that window is open.
    user::when_opens(clase, acciones);
    // The answer is taken from the caller window, so it also covers the way back from the lookup
    // and not just its is_retorno.
    return llamador->abrir(clase, parametro);
  }
};

}  // namespace tq5::pickers::testing
