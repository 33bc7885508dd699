// Test support of the document header's tests: a company in Guatemala with March 2024
// as its period (VAT 12 %), sale, purchase and journal types with the accounts of every
// generated line, clients and suppliers of each kind (plain, withholding agent, small
// taxpayer, subject to withholding, CF and VARIOS), 5 % withholding brackets, a branch
// and a stored sale invoice A-41. Every header field of the types is always editable.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5::encabezado_test {

// Seeds the tables with one SQL script and drives the document window's header on top of it as a
// user would. A test calls nuevo for a clean window of one type, teclear to enter values, and
// avisos or aperturas to see what came of them; responder has to come before the action that asks.
// All of them work on process-wide state: the gs_ globals, the scripted answers and the recorded
// boxes and windows. In the script order matters, because the UPDATE reaches only the EMP-E types
// inserted above it; a type added below would keep its own usa_ values.
inline const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('USD', 'Dólar', '$');
INSERT INTO empresas (id_empresa, nit, nombre, pais, usa_sucursales, idf_moneda_local) VALUES ('EMP-E', '1234567', 'Empresa Encabezado', 'GT', 'S', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, pais, usa_sucursales, idf_moneda_local) VALUES ('EMP-SV', '7654321', 'Empresa Salvadoreña', 'SV', 'S', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-E', 'EMP-E', 2024, '2024');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, tasa_iva)
  VALUES ('PM-E-03', 'EMP-E', 'PA-E', 3, 'Marzo 2024', '2024-03-01', 12);
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-SV', 'EMP-SV', 2024, '2024');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial, tasa_iva)
  VALUES ('PM-SV-03', 'EMP-SV', 'PA-SV', 3, 'Marzo 2024', '2024-03-01', 13);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-E', '1101', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CLI', 'EMP-E', '1102', 'Clientes', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-ISRV', 'EMP-E', '1103', 'ISR retenido por clientes', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-IVAC', 'EMP-E', '1104', 'IVA por cobrar', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-ISRVC', 'EMP-E', '1105', 'Clientes, retenciones', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-PRO', 'EMP-E', '2101', 'Proveedores', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-IVAV', 'EMP-E', '2102', 'IVA por pagar', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-ISRC', 'EMP-E', '2103', 'ISR retenido por pagar', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-VEN', 'EMP-E', '4101', 'Ventas', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAMBIO', 'EMP-E', '4201', 'Diferencial cambiario', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-COM', 'EMP-E', '5101', 'Compras', 4);
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, nombre, idf_cuenta_contable) VALUES ('CB-E', 'EMP-E', 'Banco', 'CC-CAJA');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('SUC-E-1', 'EMP-E', '1', 'Central');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FV', 'EMP-E', 'FV', 'Factura de venta', '1', 1, 'CC-CLI', 'CC-IVAV', 'CC-CAMBIO', 'CC-VEN',
    NULL, NULL, NULL, NULL, 0, 1, 'GTQ', 'DTE:FACT', 'S', '2', NULL, 'CB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FVR', 'EMP-E', 'FVR', 'Factura de venta con retención', '1', 1, 'CC-CLI', 'CC-IVAV', 'CC-CAMBIO', 'CC-VEN',
    'CC-ISRV', 'CC-ISRVC', 1, -1, 0, 1, 'GTQ', 'DTE:FACT', 'N', '2', NULL, 'CB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FC', 'EMP-E', 'FC', 'Factura de compra', '6', -1, 'CC-PRO', 'CC-IVAC', 'CC-CAMBIO', 'CC-COM',
    'CC-ISRC', NULL, -1, NULL, 1, 1, 'GTQ', 'DTE:FACT', 'N', '2', 'CB-E', 'PB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FC0', 'EMP-E', 'FC0', 'Factura de compra sin deducir', '6', -1, 'CC-PRO', 'CC-IVAC', 'CC-CAMBIO', 'CC-COM',
    'CC-ISRC', NULL, -1, NULL, 0, 1, 'GTQ', 'DTE:FACT', 'N', '2', NULL, 'PB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FC4', 'EMP-E', 'FC4', 'Factura de compra calculada', '6', -1, 'CC-PRO', 'CC-IVAC', 'CC-CAMBIO', 'CC-COM',
    NULL, NULL, NULL, NULL, 0, 4, 'GTQ', 'DTE:FACT', 'N', '2', NULL, 'PB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-FCN', 'EMP-E', 'FCN', 'Factura de compra sin modo de valor', '6', -1, 'CC-PRO', 'CC-IVAC', 'CC-CAMBIO', 'CC-COM',
    NULL, NULL, NULL, NULL, 0, NULL, 'GTQ', 'DTE:FACT', 'N', '2', NULL, 'PB', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-NCC', 'EMP-E', 'NCC', 'Nota de crédito de proveedor', '7', 1, 'CC-PRO', 'CC-IVAC', 'CC-CAMBIO', 'CC-COM',
    NULL, NULL, NULL, NULL, 0, 1, 'GTQ', 'DTE:NCRE', 'N', '2', NULL, 'PA', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, signo_contable,
    idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento,
    idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito, signo_isr, signo_isr_credito, retiene_isr_compras, modo_valor,
    idf_moneda_base, inicial_tipo_fiscal, requiere_nit, usa_librado, idf_cuentabancaria, base_cxx, base_cx2)
  VALUES ('TD-PD', 'EMP-E', 'PD', 'Partida de caja', '0', 1, 'CC-CAJA', NULL, NULL, NULL,
    'CC-ISRC', NULL, -1, NULL, 0, 1, 'GTQ', NULL, 'N', '2', 'CB-E', 'XX', 'XX');
UPDATE tipos_de_documento SET usa_valor = '2', usa_tasa_de_cambio = '2', usa_nit = '2', usa_serie = '2', usa_referencia = '2',
    usa_comentario = '2', usa_descripcion = '2', usa_isr = '2', usa_nombre = '2', usa_sucursal = '2', usa_tipo_fiscal = '2',
    usa_fecha = '2', usa_numero = '2', usa_idf_moneda = '2', usa_nit_cxx = '2', usa_nit2_cxx = '2', usa_retencion_iva = '2'
  WHERE idf_empresa = 'EMP-E';
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('EMP-E', '12345679', 'Comercial La Ceiba, S.A.', 'S', 'S', 'N', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('EMP-E', '3141592K', 'Ferretería El Progreso, S.A.', 'S', 'N', 'N', 'S', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('EMP-E', '24681350', 'Rosa Elvira Tzul Chávez', 'N', 'S', 'S', 'N', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor, pequeno_contribuyente, agente_retencion_isr, retener_isr)
  VALUES ('EMP-E', '70123454', 'Transportes del Altiplano, S.A.', 'N', 'S', 'N', 'N', 'S');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor) VALUES ('EMP-E', 'CF', 'Consumidor final', 'S', 'N');
INSERT INTO clientes_y_proveedores (idf_empresa, nit, razon_social, es_cliente, es_proveedor) VALUES ('EMP-E', 'VARIOS', 'Clientes varios', 'S', 'N');
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-E-V', 'EMP-E', 'V', 0, NULL, 0, 5);
INSERT INTO tramos_isr (id_tramo_isr, idf_empresa, aplica_a, desde, hasta, importe_fijo, porcentaje) VALUES ('TR-E-C', 'EMP-E', 'C', 0, NULL, 0, 5);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit,
    descripcion, valor, secuencia, estado_del_documento, forma_que_afecta_iva)
  VALUES ('DOC-E-41', 'TD-FV', 'PM-E-03', '2024-03-04', 'A', '41', '12345679', 'Venta', 112, 1, '1', '1');
)sql";

// Tests derive from this class and pick a row of kFixture by its id. The types come in near pairs:
// TD-FVR has the ISR accounts and signs that TD-FV leaves NULL, TD-FC has retiene_isr_compras 1
// where TD-FC0 has 0, and TD-FC4 and TD-FCN carry modo_valor 4 and NULL where the others carry 1.
// Changing such a column can make two types alike and empty a test of its meaning. The stored
// invoice's 112 is 100 plus the period's 12 % VAT (100 + 12), so the amount and the rate must
// change together.
class EncabezadoTestBase : public documento_test::DocumentoTestBase {
 protected:
  // The ids must match rows of kFixture, so renaming one there means renaming it here. TD-FV is
  // only the scenario's starting type: nuevo takes another by argument, while the company and the
  // period stay those given here.
  EncabezadoTestBase()
      : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-E", .periodo = "PM-E-03", .tipo = "TD-FV"}) {}

  // Runs before each test. The base goes first, so that the values of contexto are the last ones
  // written to the globals. A derived class that overrides SetUp has to call this one before it
  // relies on them.
  void SetUp() override {
    DocumentoTestBase::SetUp();
    contexto();
  }

  // Only the company comes from the scenario; the NIT and the currency are literals that repeat
  // the EMP-E row. A test that switches to EMP-SV must therefore set gs_nit_empresa to 7654321
  // itself, while GTQ holds for both companies. Since nuevo calls this again, such changes belong
  // after nuevo, or they are overwritten.
  void contexto() {
    gs_empresa = escenario_.empresa;
    gs_nit_empresa = "1234567";
    gs_moneda_local = "GTQ";
  }

  // A new document of the type in March 2024, every record of the opening cleared.
  w_documentos_contables& nuevo(const char* tipo) {
    // Comes before everything else, so that nothing left by SetUp or by an earlier nuevo in the
    // same test reaches the new window. Answers a test has scripted for its own questions should
    // likewise be given after nuevo returns.
    reset_all();
    // Set again after the reset, so that the window opens under EMP-E whatever the reset left in
    // the globals.
    contexto();
    // Has to precede abrir_ventana: the period and type answers must be in place by the time the
    // opening needs them.
    responder_periodo_y_tipo(tipo);
    w_documentos_contables* w = abrir_ventana("");
    EXPECT_NE(w, nullptr) << tipo;
    w->ue_nuevo();
    // Lets the calls posted by the opening and by ue_nuevo finish here. Left in the queue, they
    // would run inside the test's first teclear and mix their effects with those of the typed
    // value.
    run_until_idle();
    // The returned boxes are dropped on purpose: taking them is what empties the list, so the
    // first avisos of a test reports only its own. This and the two resets below must follow
    // run_until_idle, since posted calls can still add records.
    script::take_message_boxes();
    clear_host_calls();
    reset_host_windows();
    return *w;
  }

  // The user types `texto` into the header's column (moving there first unless the
  // cursor is on it, where a refused text may wait) and the edit is accepted, as leaving
  // the field does; the posted calls then run. 1 taken (or dropped with code 2), -1
  // refused.
  static int teclear(w_documentos_contables& w, const char* columna, const std::string& texto) {
    DataWindow& h = *w.idw_encabezado;
    // GetColumnName gives a std::string, so this compares text and not pointers. Focusing again
    // would be a move of its own and could disturb a refused text still waiting in the cell. For
    // example, ue_agregar_fila ends on fecha, so typing a date right after it needs no move.
    if (h.GetColumnName() != columna) {
      // Row 1 is the document's row in the header. A failed move is recorded without stopping the
      // method, so the failures that follow it usually have the same cause; the message names the
      // column.
      EXPECT_EQ(user::focus_cell(h, 1, columna), 1) << columna;
    }
    // At this point the text is only in the edit field; the row gets the value when AcceptText
    // below takes it.
    EXPECT_EQ(user::type_in_cell(h, texto), 1) << columna;
    // Stays 0 if the action below never runs AcceptText, which keeps that case apart from 1 and
    // -1.
    int r = 0;
    // The lambda writes r through a reference, so it must have run before this method returns.
    user::perform("AcceptText", [&] { r = h.AcceptText(); });
    // Runs after r is set, so the result tells how the edit itself was received, while the test
    // sees the document as the posted calls leave it.
    run_until_idle();
    return r;
  }

  // The next `veces` questions of gf_pregunta / gf_pregunta3 (every one with -1) are
  // answered `respuesta`.
  static void responder(int respuesta, int veces = -1) {
    // Matches by title alone. In ue_agregar_fila and ue_eliminar the question goes through
    // gf_pregunta only while is_operacion is "T"; otherwise they call MessageBox under a title of
    // their own, which needs its own scripted answer. There 1 is "Si" and 2 is "No": ue_eliminar
    // goes on only with 1, ue_agregar_fila stops only on 2.
    script::answer_message_box_when_title(std::string(kTituloPregunta), respuesta, veces);
  }

  // The boxes shown since the last call other than the host's questions (host_questions
  // holds those), as "title: text".
  static std::vector<std::string> avisos() {
    std::vector<std::string> out;
    // Taking empties the list, so a second call with no new box in between returns an empty
    // vector. The questions filtered out below are consumed as well and cannot be read from here
    // later.
    for (const auto& b : script::take_message_boxes()) {
      // A deletion refused for lack of rights gives "No puedo eliminar el documento: Solamente el
      // administrador o usuarios con derecho pueden eliminar documentos". Tests compare the whole
      // string, so a change to either part of a message shows up.
      if (b.title != kTituloPregunta) out.push_back(b.title + ": " + b.text);
    }
    return out;
  }

  // Counts opening records of exactly this class name, case included. Unlike avisos it takes
  // nothing away, so repeated calls add up: a class opened once before and once after the first
  // call gives 1 and then 2.
  static int aperturas(std::string_view clase) {
    int n = 0;
    // The comparison counts as 1 or 0, so n grows only on a match; no match at all gives 0.
    for (const OpenRecord& o : opened_windows()) n += o.class_name == clase;
    return n;
  }
};

}  // namespace tq5::encabezado_test
