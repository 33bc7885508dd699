// The document-type rules of the accounting document window against a real database:
// the type's settings and their defaults, the form configuration by kind, the column
// protection modes, the required flags, the working period and the series check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5 {
namespace {

using namespace script;

// Two periods of one company; a type with no optional value, a fully set type, one type
// per pair of receivable/payable kinds, a type whose initial values hold quotes, and
// stored documents of several VAT forms for the series check (one of another company).
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('USD', 'Dólar', '$');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('Q''~"X', 'Rara', 'R');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-O', '7654321', 'Otra Empresa', 'GTQ');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('SUC''1', 'EMP-T', '7''"', 'Rara');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-O', 'EMP-O', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-04', 'EMP-T', 'PA-T', 4, 'Abril 2031', '2031-04-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-O-03', 'EMP-O', 'PA-O', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-1', 'EMP-T', '1101', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-2', 'EMP-T', '1102', 'Bancos', 4);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre) VALUES ('TD-NULO', 'EMP-T', 'Tipo sin valores');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, nombre_documento, forma_que_afecta_iva, color_rgb,
    signo_contable, idf_cuenta_contable_iva, idf_cuenta_contable_isr_credito, idf_cuenta_contable_docto,
    idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_cambio, base_cxx, base_cx2,
    bloqueo_sesion, usa_nombre, usa_numero, requiere_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica)
  VALUES ('TD-PLENO', 'EMP-T', 'Pleno', 'Factura plena', '1', 65280, -1, 'CC-1', 'CC-2', 'CC-1', 'CC-2', 'CC-1', 'CC-2',
    'PA', 'CA', '1', '0', '2', 'N', '2', 'S');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, base_cxx, base_cx2) VALUES ('TD-PA-CA', 'EMP-T', 'k', 'PA', 'CA');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, base_cxx, base_cx2) VALUES ('TD-PA-XX', 'EMP-T', 'k', 'PA', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, base_cxx, base_cx2) VALUES ('TD-XX-CA', 'EMP-T', 'k', 'XX', 'CA');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, base_cxx, base_cx2) VALUES ('TD-PB-CB', 'EMP-T', 'k', 'PB', 'CB');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, base_cxx, base_cx2) VALUES ('TD-XX-XX', 'EMP-T', 'k', 'XX', 'XX');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, inicial_tipo_fiscal, usa_sucursal, idf_sucursal, idf_moneda)
  VALUES ('TD-COMILLAS', 'EMP-T', 'Comillas', 'a''nit.initial=''H~"' || ASCII_CHAR(9) || 'z', '2', 'SUC''1', 'Q''~"X');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva, idf_moneda_base)
  VALUES ('TD-PD', 'EMP-T', 'Partida', '0', 'USD');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-PD2', 'EMP-T', 'Partida 2', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-VENTA', 'EMP-T', 'Venta', '1');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-VENTA2', 'EMP-T', 'Venta 2', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-COMPRA', 'EMP-T', 'Compra', '6');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, nombre, forma_que_afecta_iva) VALUES ('TD-OTRA', 'EMP-O', 'Venta', '1');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, forma_que_afecta_iva)
  VALUES ('D-V1', 'TD-VENTA', 'PM-T-04', 'A', '100', '1');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, forma_que_afecta_iva)
  VALUES ('D-V2', 'TD-VENTA2', 'PM-T-03', 'B', '200', '2');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, nit, forma_que_afecta_iva)
  VALUES ('D-C1', 'TD-COMPRA', 'PM-T-03', 'F', '300', '111', '6');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, forma_que_afecta_iva)
  VALUES ('D-P1', 'TD-PD', 'PM-T-03', 'P', '400', '0');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, numero, forma_que_afecta_iva)
  VALUES ('D-SS', 'TD-PD', 'PM-T-03', '500', '0');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, serie, numero, forma_que_afecta_iva)
  VALUES ('D-O1', 'TD-OTRA', 'PM-O-03', 'A', '101', '1');
)sql";

// A null typed as a string, used below as a mode, a flag, a series, a NIT and a type id.
const Value kNull = Value::null(ValueType::String);

// Each test runs on its own fresh database holding the rows above, so changes such as a saved
// document do not reach the next test.
class TipoDocumentoTest : public documento_test::DocumentoTestBase {
 protected:
  // The scenario's type and user keep their defaults; the tests here name the type themselves
  // through abrir.
  TipoDocumentoTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03"}) {}

  void SetUp() override {
    // The base comes first because it resets the runtime and sets the host context. The two
    // colours differ from each other and from the fixed white and cyan, so a test can tell which
    // one reached a column: 255 marks the number colour, 65535 the header colour.
    DocumentoTestBase::SetUp();
    gl_color_numero = Value(255);
    gl_color_encabezado = Value(65535);
  }

  // The window open in the period on an empty form of `tipo`.
  w_documentos_contables& abrir(const char* tipo) {
    // The answers must be in place before the window opens, because abrir_ventana runs until idle
    // and the lookups are answered during that run.
    responder_periodo_y_tipo(tipo);
    auto* w = abrir_ventana("");
    // An ASSERT macro returns without a value and so cannot be used in a function that returns a
    // reference; the exception fails the test instead.
    if (!w) throw std::runtime_error("the window did not open");
    // The header's background, as its definition would give it.
    w->idw_encabezado->Modify("datawindow.color='12632256'");
    // Discards the message boxes of the opening, so later checks see just those raised by the
    // test's own steps.
    take_message_boxes();
    return *w;
  }
};

// --- settings --------------------------------------------------------------------------

TEST_F(TipoDocumentoTest, TypeWithoutOptionalValuesTakesEveryDefault) {
  // The TD-NULO row exists but gives only its id, company and name. This exercises the replacement
  // of single nulls inside a row that was found, unlike the next test, where no row comes back at
  // all.
  w_documentos_contables& w = abrir("TD-NULO");
  EXPECT_EQ(w.is_bloqueo_sesion, Value("2"));
  EXPECT_EQ(w.is_usa_nombre, Value("2"));
  EXPECT_EQ(w.is_usa_sucursal, Value("0"));
  EXPECT_EQ(w.is_usa_tipo_fiscal, Value("1"));
  EXPECT_EQ(w.is_usa_fecha, Value("1"));
  EXPECT_EQ(w.is_usa_numero, Value("1"));
  EXPECT_EQ(w.is_usa_idf_moneda, Value("0"));
  EXPECT_EQ(w.is_usa_retencion_iva, Value("0"));
  EXPECT_EQ(w.is_usa_nit_cxx, Value("N"));
  EXPECT_EQ(w.is_usa_nit2_cxx, Value("N"));
  EXPECT_EQ(w.is_requiere_nit_cxx, Value("N"));
  EXPECT_EQ(w.is_requiere_nit2_cxx, Value("N"));
  EXPECT_EQ(w.is_requiere_retencion_iva, Value("N"));
  EXPECT_EQ(w.is_inicial_tipo_fiscal, Value(""));
  EXPECT_EQ(w.is_clase_cxx_1, Value("XX"));
  EXPECT_EQ(w.is_clase_cxx_2, Value("XX"));
  // These two do not come from a default: the missing bank account forces them to "0" and "N".
  EXPECT_EQ(w.is_usa_cuenta_cuadratica, Value("0"));
  EXPECT_EQ(w.is_requiere_cuenta_cuadratica, Value("N"));
  // Settings copied without a default stay null, which callers must be able to tell from a real
  // value.
  EXPECT_TRUE(w.is_usa_nit.is_null());
  EXPECT_TRUE(w.is_cuenta_linea.is_null());
  EXPECT_TRUE(w.ii_signo_contable.is_null());
  EXPECT_EQ(w.is_nombre_tipo, Value("Tipo sin valores"));
  // The type has no document name of its own, so the title falls back to the type's name.
  EXPECT_EQ(w.st_nombre_documento->Text(), "Tipo sin valores");
  EXPECT_EQ(w.is_tipo_documento, Value("TD-NULO"));
  // The required flags with a default reach the header: fecha and numero "S", the
  // others "N".
  DataWindow& e = *w.idw_encabezado;
  // The property name depends on the column's type: fecha is a date and goes under editmask,
  // numero is text and goes under edit, and tipo_fiscal has its own drop-down list style.
  EXPECT_EQ(e.Describe("fecha.editmask.required"), "Yes");
  EXPECT_EQ(e.Describe("numero.edit.required"), "Yes");
  EXPECT_EQ(e.Describe("nombre.edit.required"), "No");
  EXPECT_EQ(e.Describe("tipo_fiscal.dropdownlistbox.required"), "No");
  EXPECT_TRUE(message_boxes().empty());
}

TEST_F(TipoDocumentoTest, NextTypeWithoutRowKeepsNothingOfThePreviousType) {
  w_documentos_contables& w = abrir("TD-PLENO");
  // Stops the test if the full type did not load; the null checks further down prove something
  // only when these members held values before.
  ASSERT_EQ(w.is_cuenta_linea, Value("CC-1"));
  // The fixture alternates CC-1 and CC-2 among the six accounts. The settings at positions 1, 2
  // and 3 give CC-1, CC-2, CC-1, and those at 27 and 28 give CC-2, CC-1, so reading a neighbouring
  // position by mistake shows up.
  EXPECT_EQ(w.is_cuenta_linea_moneda, Value("CC-1"));
  EXPECT_EQ(w.is_cuenta_isr_contrapartida, Value("CC-2"));
  EXPECT_EQ(w.is_cuenta_linea_fijo, Value("CC-2"));
  EXPECT_EQ(w.is_cuenta_isr, Value("CC-1"));
  EXPECT_EQ(w.is_cuenta_linea_moneda_2, Value("CC-2"));
  EXPECT_EQ(w.ii_signo_contable.as_long(), -1);
  EXPECT_EQ(w.is_bloqueo_sesion, Value("1"));
  EXPECT_EQ(w.is_forma_que_afecta_iva, Value("1"));
  EXPECT_EQ(w.st_nombre_documento->Text(), "Factura plena");
  // The one colour has to arrive in three places: the member, the rectangle in the header and the
  // static control.
  EXPECT_EQ(w.il_color_rgb.as_long(), 65280);
  EXPECT_EQ(w.idw_encabezado->Describe("r_color_del_documento_izq.brush.color"), "65280");
  EXPECT_EQ(w.st_color_documento->BackColor(), 65280);
  // No bank account: the quadratic-account settings are forced off.
  EXPECT_EQ(w.is_usa_cuenta_cuadratica, Value("0"));
  EXPECT_EQ(w.is_requiere_cuenta_cuadratica, Value("N"));

  // The query runs but finds no row, so the settings fall back to the null row and the defaults
  // are applied to that.
  w.wf_configurar_tipo_documento("TD-NO-EXISTE");
  for (const Value* cuenta : {&w.is_cuenta_linea, &w.is_cuenta_linea_moneda, &w.is_cuenta_isr_contrapartida,
                              &w.is_cuenta_linea_fijo, &w.is_cuenta_isr, &w.is_cuenta_linea_moneda_2}) {
    EXPECT_TRUE(cuenta->is_null());
  }
  EXPECT_TRUE(w.ii_signo_contable.is_null());
  EXPECT_TRUE(w.is_forma_que_afecta_iva.is_null());
  EXPECT_EQ(w.is_clase_cxx_1, Value("XX"));
  EXPECT_EQ(w.is_clase_cxx_2, Value("XX"));
  EXPECT_EQ(w.is_bloqueo_sesion, Value("2"));
  EXPECT_EQ(w.is_usa_nombre, Value("2"));
  // The id is stored as given, even though no such type exists.
  EXPECT_EQ(w.is_tipo_documento, Value("TD-NO-EXISTE"));

  // No type id: no query, and the colour is red.
  for (const Value& tipo : {Value(""), kNull}) {
    // Both an empty and a null id take the branch without a query. The colour then changes from
    // the null left by the unknown type to 255, which shows that it was set here and not carried
    // over.
    w.wf_configurar_tipo_documento(tipo);
    EXPECT_EQ(w.il_color_rgb.as_long(), 255);
    EXPECT_EQ(w.idw_encabezado->Describe("r_color_del_documento_izq.brush.color"), "255");
    EXPECT_EQ(w.is_tipo_documento, tipo);
  }
  EXPECT_TRUE(message_boxes().empty());
}

TEST_F(TipoDocumentoTest, BranchCheckOfTheCompanySwitchesTheTypesBranchOff) {
  // Replaced before the window opens, because opening already configures the type. TD-COMILLAS
  // asks for mode "2" and names a branch, so both have to be undone by the company's answer.
  override_host_function("gf_usa_sucursales", [](std::vector<Value>&) { return Value(false); });
  w_documentos_contables& w = abrir("TD-COMILLAS");
  EXPECT_EQ(w.is_usa_sucursal, Value("0"));
  DataWindow& e = *w.idw_encabezado;
  // An initial value shows itself in a row inserted after it was set, so a row is added to read it
  // back.
  const int64_t fila = e.InsertRow(0);
  // Either a null or an empty text is accepted as a cleared branch.
  EXPECT_TRUE(e.GetItemString(fila, "idf_sucursal").is_null() || e.GetItemString(fila, "idf_sucursal") == Value(""));
  // With the branch id dropped there is nothing to look up, so the branch number must not be
  // requested.
  for (const HostCall& c : host_calls()) EXPECT_NE(c.function, "gf_sucursal_de_id");

  // usa_sucursal "0": the company is not asked.
  clear_host_calls();
  // The calls recorded during the opening were cleared first, so a call found here could come only
  // from this configuration. TD-NULO has no branch mode and takes the default "0".
  w.wf_configurar_tipo_documento("TD-NULO");
  for (const HostCall& c : host_calls()) EXPECT_NE(c.function, "gf_usa_sucursales");
}

// Quotes, tildes, double quotes and a TAB in the initial values become exactly those
// values and set no other property.
TEST_F(TipoDocumentoTest, QuotesInInitialValuesChangeNoOtherProperty) {
  // A true answer keeps the type's branch, so its id and number go through the same quoting as the
  // other initial values.
  override_host_function("gf_usa_sucursales", [](std::vector<Value>&) { return Value(true); });
  w_documentos_contables& w = abrir("TD-COMILLAS");
  DataWindow& e = *w.idw_encabezado;
  const int64_t fila = e.InsertRow(0);
  // The stored text is built to look like a second property setting: if its first quote ended the
  // string, the rest would read as an initial value for nit. The column must receive the whole
  // text, tab included, and nit must stay null.
  EXPECT_EQ(e.GetItemString(fila, "tipo_fiscal"), Value("a'nit.initial='H~\"\tz"));
  EXPECT_EQ(e.GetItemString(fila, "idf_sucursal"), Value("SUC'1"));
  // This value comes from the branch table by way of gf_sucursal_de_id, not from the type's row.
  EXPECT_EQ(e.GetItemString(fila, "sucursal"), Value("7'\""));
  EXPECT_EQ(e.GetItemString(fila, "idf_moneda"), Value("Q'~\"X"));
  EXPECT_EQ(e.GetItemString(fila, "idf_documento"), Value("TD-COMILLAS"));
  EXPECT_TRUE(e.GetItemString(fila, "nit").is_null());
}

TEST_F(TipoDocumentoTest, NullCurrencyTakesTheSecondCurrencyAsInitial) {
  w_documentos_contables& w = abrir("TD-PD");
  DataWindow& e = *w.idw_encabezado;
  // TD-PD sets just the base currency, so the value at position 49 is null and the one at 48, USD,
  // becomes the initial value.
  EXPECT_EQ(e.GetItemString(e.InsertRow(0), "idf_moneda"), Value("USD"));
}

// --- kinds of the application lists ------------------------------------------------------

TEST_F(TipoDocumentoTest, KindsDecideTabPagesButtonAndVersionFields) {
  // The optional members are left empty where the code settles nothing: with the tab hidden, the
  // pages' visible flags and page 1's enabled flag remain from the type before.
  struct Caso {
    const char* tipo;
    bool tab;
    std::optional<bool> pagina_1;  // visible and enabled; nullopt: not settled
    bool pagina_2_habilitada;
    std::optional<bool> pagina_2_visible;
    const char* boton;
    const char* version;
  };
  // The order of the cases counts, because one window goes through them all. TD-PA-XX comes after
  // TD-PA-CA, so page 2 must really be switched off. TD-PB-CB shows the difference between the two
  // rules: both kinds are in use, which gives the button and an enabled page 2, but neither ends
  // in "A", so the tab is hidden.
  const Caso casos[] = {
      {"TD-PA-CA", true, true, true, true, "1", "1\t1"},
      {"TD-PA-XX", true, true, false, false, "1", "1\t1"},
      {"TD-XX-CA", true, false, true, true, "0", "0\t0"},
      {"TD-PB-CB", false, std::nullopt, true, std::nullopt, "1", "1\t1"},
      {"TD-XX-XX", false, std::nullopt, false, std::nullopt, "0", "0\t0"},
  };
  w_documentos_contables& w = abrir("TD-NULO");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    w.wf_configurar_tipo_documento(c.tipo);
    TabPage& p1 = *w.tab_cxx->page(1);
    TabPage& p2 = *w.tab_cxx->page(2);
    EXPECT_EQ(w.tab_cxx->Visible(), c.tab);
    if (c.pagina_1) {
      EXPECT_EQ(p1.Visible(), *c.pagina_1);
      EXPECT_EQ(p1.Enabled(), *c.pagina_1);
    }
    EXPECT_EQ(p2.Enabled(), c.pagina_2_habilitada);
    if (c.pagina_2_visible) {
      EXPECT_EQ(p2.Visible(), *c.pagina_2_visible);
    }
    // With page 1 hidden inside a visible tab, the selection must have moved to page 2.
    if (c.pagina_1 && !*c.pagina_1) {
      EXPECT_EQ(w.tab_cxx->SelectedTab(), 2);
    }
    EXPECT_EQ(w.idw_encabezado->Describe("b_relacionados.visible"), c.boton);
    // Describe gives back the property text as written, with the constant, the tab and the
    // expression, and not the value it has for some row.
    EXPECT_EQ(w.idw_encabezado->Describe("version_cxx.visible"), c.version);
    EXPECT_EQ(w.idw_encabezado->Describe("t_version_cxx.visible"), c.version);
  }
}

// --- protection modes --------------------------------------------------------------------

TEST_F(TipoDocumentoTest, UsageModesWriteExactTextsAndGovernNewAndStoredRows) {
  // The editable colour and the protected colour differ, so the position of each in the written
  // text can be checked: first for new rows, then for the others.
  constexpr long kEditable = 16776960;
  constexpr long kProtegido = 12632256;
  // The last two members hold the protect flag and the colour joined by a space, in the form the
  // efecto lambda returns.
  struct Caso {
    Value modo;
    const char* fondo;
    const char* protect;
    const char* nuevo;     // protect and colour of a new row
    const char* guardado;  // of a stored row
  };
  // The baseline before each case is mode "2" in 111/222: other modes leave it.
  const char* base_fondo = "1\t if(isrownew(), 111,111)";
  // Mode "2" uses the editable colour in both branches, so the baseline holds 111 twice and 222
  // appears nowhere.
  const char* base_protect = "1\t if(isrownew(),0,0)";
  // The first three cases are the known modes. "N", the empty text and null match none of them, so
  // both properties must still read as the baseline.
  const Caso casos[] = {
      {Value("0"), "1\t if(isrownew(), 12632256,12632256)", "1\t if(isrownew(),1,1)", "1 12632256", "1 12632256"},
      {Value("1"), "1\t if(isrownew(), 16776960,12632256)", "1\t if(isrownew(),0,1)", "0 16776960", "1 12632256"},
      {Value("2"), "1\t if(isrownew(), 16776960,16776960)", "1\t if(isrownew(),0,0)", "0 16776960", "0 16776960"},
      {Value("N"), base_fondo, base_protect, "0 111", "0 111"},
      {Value(""), base_fondo, base_protect, "0 111", "0 111"},
      {kNull, base_fondo, base_protect, "0 111", "0 111"},
  };
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  // EvaluateProperty works the expression out for one row, whereas Describe shows its text; this
  // is what makes the new and the stored row comparable.
  auto efecto = [&e](int64_t fila) {
    return e.EvaluateProperty(fila, "serie.protect") + " " + e.EvaluateProperty(fila, "serie.background.color");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo.to_display() + (c.modo.is_null() ? "(null)" : ""));
    // Starts each case again from one stored row and one new one, so that isrownew() has both
    // answers to give: row 1 is read from the database and row 2 is inserted.
    e.Reset();
    ASSERT_EQ(e.Retrieve("D-P1"), 1);
    const int64_t nueva = e.InsertRow(0);
    // Written before each case, since without it an ignored mode could pass on the texts left by
    // the case before.
    w.wf_proteger_columna(e, "serie", "2", Value(111), Value(222));
    EXPECT_EQ(w.wf_proteger_columna(e, "serie", c.modo, Value(kEditable), Value(kProtegido)), 1);
    EXPECT_EQ(e.Describe("serie.background.color"), c.fondo);
    EXPECT_EQ(e.Describe("serie.protect"), c.protect);
    EXPECT_EQ(efecto(nueva), c.nuevo);
    EXPECT_EQ(efecto(1), c.guardado);
    // What the user can type agrees with the protect flag.
    for (int64_t fila : {int64_t{1}, nueva}) {
      // Typing needs the focus in the cell, so a refused focus would make the next check
      // meaningless.
      ASSERT_EQ(user::focus_cell(e, fila, "serie"), 1);
      // The first character of efecto is the protect flag. Typing must give -1 exactly where that
      // flag is '1': in mode "1", for example, on the stored row but not on the new one.
      EXPECT_EQ(user::type_in_cell(e, "Z") == -1, efecto(fila)[0] == '1') << fila;
    }
  }
}

TEST_F(TipoDocumentoTest, SavedRowTurnsProtectedWithoutAnotherCall) {
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  // Mode "1" with two different colours, so both the flag and the background show which branch of
  // the expression is in force.
  w.wf_proteger_columna(e, "serie", "1", Value(16777215), Value(42));
  const int64_t fila = e.InsertRow(0);
  // The key, type and period the row is stored under; the type and the period exist in the
  // fixture.
  e.SetItem(fila, "id_documento_contable", "D-NUEVO");
  e.SetItem(fila, "idf_documento", "TD-NULO");
  e.SetItem(fila, "idf_periodo_mensual", "PM-T-03");
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.protect"), "0");
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.background.color"), "16777215");
  // Saving ends the row's new state. The properties are not written again, so the change from "0"
  // to "1" and from 16777215 to 42 comes from the same expression.
  ASSERT_EQ(e.Update(), 1);
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.protect"), "1");
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.background.color"), "42");
}

TEST_F(TipoDocumentoTest, FixedRulesUseTheDataWindowsOwnColour) {
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  // Read from the DataWindow instead of written as a number, because the fixed rules take the
  // colour from the same place.
  const std::string d = e.Describe("datawindow.color");
  w.wf_proteger_siempre(e, "serie");
  EXPECT_EQ(e.Describe("serie.background.color"), "1\t if(isrownew(), " + d + "," + d + ")");
  EXPECT_EQ(e.Describe("serie.protect"), "1\t if(isrownew(),1,1)");
  w.wf_proteger_existentes(e, "nit");
  EXPECT_EQ(e.Describe("nit.background.color"), "1\t if(isrownew(), 16777215," + d + ")");
  // This rule differs from the next two in the constant before the tab, "0" and not "1"; the
  // expression after it is the same, so the texts are compared in full.
  EXPECT_EQ(e.Describe("nit.protect"), "0\t if(isrownew(),0,1)");
  w.wf_proteger_existentes_2(e, "nombre");
  // Has the same protection as the rule checked next; the two differ in the new row's background,
  // white here and cyan there.
  EXPECT_EQ(e.Describe("nombre.protect"), "1\t if(isrownew(),0,1)");
  w.wf_proteger_existentes_3(e, "librado");
  EXPECT_EQ(e.Describe("librado.background.color"), "1\t if(isrownew(), 16776960," + d + ")");
  // A new row separates the rules: serie is locked in both branches, while librado is open until
  // the row is stored.
  const int64_t fila = e.InsertRow(0);
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.protect"), "1");
  EXPECT_EQ(e.EvaluateProperty(fila, "serie.background.color"), d);
  EXPECT_EQ(e.EvaluateProperty(fila, "librado.protect"), "0");
}

// --- header protection ------------------------------------------------------------------

TEST_F(TipoDocumentoTest, HeaderFollowsTypeModesAndSavedFormForVoidedOrReversed) {
  w_documentos_contables& w = abrir("TD-PLENO");  // usa_nombre "0", usa_numero "2"
  DataWindow& e = *w.idw_encabezado;
  const std::string d = e.Describe("datawindow.color");
  // The document has to be loaded and current, because the cases change the state and the reversal
  // on row 1 before the type is configured again.
  ASSERT_EQ(e.Retrieve("D-P1"), 1);
  e.SetRow(1);
  struct Caso {
    const char* estado;
    Value anulacion;
    bool del_tipo;
  };
  // State "1" with a null reversal is the one case that follows the type. State "2" is enough for
  // the saved form, and so is an empty reversal id: it is not null and therefore counts as a
  // reversal.
  for (const Caso& c : {Caso{"1", kNull, true}, Caso{"2", kNull, false}, Caso{"1", Value(""), false}}) {
    SCOPED_TRACE(std::string(c.estado) + "/" + c.anulacion.to_display());
    // Puts the three columns back to a plain '0', so that a result left by the case before cannot
    // pass for a new one.
    e.Modify("nombre.protect='0' numero.protect='0' fecha.protect='0'");
    e.SetItem(1, "estado_del_documento", c.estado);
    e.SetItem(1, "idf_documento_anulacion", c.anulacion);
    w.wf_configurar_tipo_documento("TD-PLENO");
    if (c.del_tipo) {
      EXPECT_EQ(e.Describe("nombre.protect"), "1\t if(isrownew(),1,1)");
      EXPECT_EQ(e.Describe("numero.protect"), "1\t if(isrownew(),0,0)");
      // wf_proteger_encabezado lists numero twice. The first entry writes mode "1" with 255; the
      // type's own mode "2" comes later with 65535 and replaces it.
      EXPECT_EQ(e.Describe("numero.background.color"), "1\t if(isrownew(), 65535,65535)");
      // The type leaves the date mode null, so this is the default "1": open on a new row, locked
      // on a stored one.
      EXPECT_EQ(e.Describe("fecha.protect"), "1\t if(isrownew(),0,1)");
    } else {
      EXPECT_EQ(e.Describe("numero.protect"), "1\t if(isrownew(),1,1)");
      // The saved form passes the header's background as both colours, so the column blends into
      // the header whatever the row's state.
      EXPECT_EQ(e.Describe("numero.background.color"), "1\t if(isrownew(), " + d + "," + d + ")");
      // The saved form leaves fecha and nombre alone.
      EXPECT_EQ(e.Describe("nombre.protect"), "0");
      EXPECT_EQ(e.Describe("fecha.protect"), "0");
    }
  }
}

TEST_F(TipoDocumentoTest, NewDocumentTakesTheTypesProtection) {
  w_documentos_contables& w = abrir("TD-PLENO");  // usa_nombre "0"
  DataWindow& e = *w.idw_encabezado;
  // Opening the window has already applied the type's protection; clearing it makes sure that the
  // expected text is written by the new document's event.
  e.Modify("nombre.protect='0'");
  w.TriggerEvent("ue_nuevo");
  // Lets the posted events finish too before the result is read.
  run_until_idle();
  ASSERT_EQ(e.RowCount(), 1);
  EXPECT_EQ(e.Describe("nombre.protect"), "1\t if(isrownew(),1,1)");
}

TEST_F(TipoDocumentoTest, NumeroFallsBackToNumberColourAndCurrencyListTakesHeaderColour) {
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  const std::string d = e.Describe("datawindow.color");
  // "N" makes the second entry for numero do nothing, which leaves the first one in force: mode
  // "1" with the number colour 255. The members are changed directly and the protection is called
  // on its own, so no type settings interfere.
  w.is_usa_numero = "N";
  w.is_usa_nit_cxx = "N";
  // A plain value that the "N" mode must leave as it is.
  e.Modify("nit_cxx.protect='0'");
  w.wf_proteger_encabezado();
  EXPECT_EQ(e.Describe("numero.background.color"), "1\t if(isrownew(), 255," + d + ")");
  EXPECT_EQ(e.Describe("numero.protect"), "1\t if(isrownew(),0,1)");
  EXPECT_EQ(e.Describe("nit_cxx.protect"), "0");
  DataWindowChild monedas;
  // The drop-down list is a DataWindow of its own and keeps its own background, so it is read
  // through the child and not through the header.
  ASSERT_EQ(e.GetChild("idf_moneda", monedas), 1);
  EXPECT_EQ(monedas.Describe("datawindow.color"), "65535");
}

// --- required columns ---------------------------------------------------------------------

TEST_F(TipoDocumentoTest, RequiredFlagGoesUnderTheStyleOfTheColumnsType) {
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  struct Caso {
    const char* columna;
    Value bandera;
    const char* propiedad;
    const char* valor;
  };
  // Each "No" for nit follows a "Yes", so "N", "s" and null must each really change the property.
  // The remaining columns cover the other styles: the drop-down list, the edit mask for fecha and
  // valor, and the plain edit style for secuencia and version_cxx.
  const Caso casos[] = {
      {"nit", Value("S"), "nit.edit.required", "Yes"},
      {"nit", Value("N"), "nit.edit.required", "No"},
      {"nit", Value("S"), "nit.edit.required", "Yes"},
      {"nit", Value("s"), "nit.edit.required", "No"},
      {"nit", Value("S"), "nit.edit.required", "Yes"},
      {"nit", kNull, "nit.edit.required", "No"},
      {"tipo_fiscal", Value("S"), "tipo_fiscal.dropdownlistbox.required", "Yes"},
      {"fecha", Value("S"), "fecha.editmask.required", "Yes"},
      {"valor", Value("S"), "valor.editmask.required", "Yes"},
      {"secuencia", Value("S"), "secuencia.edit.required", "Yes"},
      {"version_cxx", Value("S"), "version_cxx.edit.required", "Yes"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.propiedad);
    EXPECT_EQ(w.wf_requerido(e, c.columna, c.bandera), 1);
    EXPECT_EQ(e.Describe(c.propiedad), c.valor);
  }
  // Three flags under three different styles are read together, so that a write that landed on one
  // of these columns would show.
  const std::string antes = e.Describe("nit.edit.required fecha.editmask.required tipo_fiscal.dropdownlistbox.required");
  // A column that does not exist still gives 1 and changes nothing.
  EXPECT_EQ(w.wf_requerido(e, "no_existe", "S"), 1);
  EXPECT_EQ(e.Describe("nit.edit.required fecha.editmask.required tipo_fiscal.dropdownlistbox.required"), antes);
}

// --- working period ---------------------------------------------------------------------

TEST_F(TipoDocumentoTest, NewHeaderRowTakesThePeriodsIdAndDate) {
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  // The opening has already chosen this period; the call is repeated to check its result directly.
  EXPECT_EQ(w.wf_fijar_periodo("PM-T-03"), 1);
  const int64_t primera = e.InsertRow(0);
  EXPECT_EQ(e.GetItemString(primera, "idf_periodo_mensual"), Value("PM-T-03"));
  // The start date travels as text inside the initial value and has to come back as the same date,
  // 1 March 2031.
  EXPECT_EQ(e.GetItemDate(primera, "fecha"), Value(Date(2031, 3, 1)));
  EXPECT_EQ(w.is_nombre_periodo, Value("Marzo 2031"));

  w.wf_fijar_periodo("PM-T-04");
  // The second row is inserted after the change and takes April, while the first one keeps March:
  // initial values act at insertion and do not reach back to existing rows.
  const int64_t segunda = e.InsertRow(0);
  EXPECT_EQ(e.GetItemString(segunda, "idf_periodo_mensual"), Value("PM-T-04"));
  EXPECT_EQ(e.GetItemDate(segunda, "fecha"), Value(Date(2031, 4, 1)));
  EXPECT_EQ(e.GetItemString(primera, "idf_periodo_mensual"), Value("PM-T-03"));
  EXPECT_EQ(w.is_periodo, Value("PM-T-04"));
  EXPECT_EQ(w.is_nombre_periodo, Value("Abril 2031"));

  // The id is stored even when no period has it.
  w.wf_fijar_periodo("PM-NO-EXISTE");
  EXPECT_EQ(w.is_periodo, Value("PM-NO-EXISTE"));
}

// --- series and number ---------------------------------------------------------------------

TEST_F(TipoDocumentoTest, SeriesCheckComparesByTypeVatFormOrNit) {
  // The expected result is true when a stored document already uses the series and number, so true
  // means taken.
  struct Caso {
    const char* tipo;
    Value serie;
    Value nit;
    const char* numero;
    bool existe;
  };
  // The type's VAT form picks the query: "0" compares within the type, "1" and "2" within the
  // form, and "6" or a null form by NIT. The window is in PM-T-03 while A-100 is stored in
  // PM-T-04, so the period plays no part. A null series is replaced by a marker and meets D-SS,
  // which has none; an empty text is not null and finds nothing.
  const Caso casos[] = {
      {"TD-VENTA", Value("A"), kNull, "100", true},     // same form, another period
      {"TD-VENTA2", Value("A"), kNull, "100", false},   // the only A-100 has form "1"
      {"TD-VENTA", Value("B"), kNull, "200", false},    // B-200 has form "2"
      {"TD-VENTA", Value("A"), kNull, "101", false},    // A-101 is another company's
      {"TD-COMPRA", Value("F"), Value("111"), "300", true},
      {"TD-COMPRA", Value("F"), Value("222"), "300", false},  // another supplier
      {"TD-NULO", Value("F"), Value("111"), "300", true},     // no form: by NIT
      {"TD-PD", Value("P"), kNull, "400", true},
      {"TD-PD2", Value("P"), kNull, "400", false},  // form "0": within the type
      {"TD-PD", kNull, kNull, "500", true},         // no series meets no series
      {"TD-PD", Value(""), kNull, "500", false},
      {"TD-PD", Value("x' OR '1'='1"), kNull, "400", false},
  };
  w_documentos_contables& w = abrir("TD-NULO");
  DataWindow& e = *w.idw_encabezado;
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.serie.to_display() + "-" + c.numero);
    // Comes before the row is inserted, so the row takes this type's initial values, and the check
    // reads the type and the form stored by this call.
    w.wf_configurar_tipo_documento(c.tipo);
    e.Reset();
    const int64_t fila = e.InsertRow(0);
    // wf_validar_serie reads the series and the NIT from the current row, so the new row is made
    // current explicitly.
    e.SetRow(fila);
    e.SetItem(fila, "serie", c.serie);
    // Written even when null, so each case states the NIT it compares with.
    e.SetItem(fila, "nit", c.nit);
    EXPECT_EQ(w.wf_validar_serie(c.numero), c.existe);
  }
  // A failed query also returns false, but with a message box. Without this check, the cases that
  // expect false could pass on an error.
  EXPECT_TRUE(message_boxes().empty());
}

// The result alone cannot tell a free number from a failed query, since both give false; the
// message box is what makes the difference, so its title and text are checked.
TEST_F(TipoDocumentoTest, FailingSeriesCheckIsReportedWithTheDatabasesText) {
  w_documentos_contables& w = abrir("TD-VENTA");
  DataWindow& e = *w.idw_encabezado;
  e.SetRow(e.InsertRow(0));
  e.SetItem(1, "serie", "A");
  // A number longer than any stored one makes the database refuse the statement.
  EXPECT_FALSE(w.wf_validar_serie(Value(std::string(1001, '9'))));
  // Taking the boxes also removes them, and the size is asserted before the first one is read.
  const auto cajas = take_message_boxes();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].title, "Error");
  EXPECT_FALSE(cajas[0].text.empty());
  // Compared before another statement runs, while the transaction still holds the error text of
  // the failed one.
  EXPECT_EQ(cajas[0].text, tr_->SQLErrText);
  // Afterwards the check works again.
  EXPECT_TRUE(w.wf_validar_serie("100"));
}

}  // namespace
}  // namespace tq5
