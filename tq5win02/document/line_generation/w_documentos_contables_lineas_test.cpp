// Putting an amount on an account's journal line, the default line description and the
// receivable/payable version switch, on a real database.
#include <gtest/gtest.h>

#include <functional>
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

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// A purchase type with the four accounts of generated lines (document, VAT, exchange
// difference, complement) and GTQ as the currency without exchange line; an account
// the type does not name; a stored document with two lines.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('USD', 'Dólar', '$');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-DOC', 'EMP-T', '2101', 'Proveedores', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-IVA', 'EMP-T', '1103', 'IVA', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAMBIO', 'EMP-T', '4201', 'Diferencial', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-COMP', 'EMP-T', '5101', 'Compras', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-OTRA', 'EMP-T', '6101', 'Gastos', 4);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, idf_cuenta_contable_docto,
    idf_cuenta_contable_iva, idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_moneda_base, base_cxx)
  VALUES ('TD-FC', 'EMP-T', 'FC', 'Factura de compra', '6', 'CC-DOC', 'CC-IVA', 'CC-CAMBIO', 'CC-COMP', 'GTQ', 'PB');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia)
  VALUES ('DOC-1', 'TD-FC', 'PM-T-03', '2031-03-05', 'Compra', 200, 1);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad)
  VALUES ('DET-1', 'DOC-1', '5101', 'CC-COMP', 'Compra', 200, 200);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, haber, cantidad)
  VALUES ('DET-2', 'DOC-1', '6101', 'CC-OTRA', 'Compra', 200, -200);
)sql";

// "cuenta_contable cuenta descripcion cantidad debe haber" of every line, nulls as "~".
std::vector<std::string> lineas(w_documentos_contables& w) {
  std::vector<std::string> out;
  DataWindow& d = *w.idw_detalle;
  auto t = [](const Value& v) { return v.is_null() ? std::string("~") : v.to_display(); };
  // DataWindow rows count from 1, so the loop runs up to and including RowCount().
  for (int64_t r = 1; r <= d.RowCount(); ++r) {
    // Debit and credit are printed beside the amount so that a value left on the wrong side shows:
    // a line that goes from 100 to -250 must read "-250 ~ 250", not "-250 100 250".
    out.push_back(t(d.GetItemString(r, "cuenta_contable")) + " " + t(d.GetItemString(r, "cuenta")) + " " +
                  t(d.GetItemString(r, "descripcion")) + " " + t(d.GetItemDecimal(r, "cantidad")) + " " +
                  t(d.GetItemDecimal(r, "debe")) + " " + t(d.GetItemDecimal(r, "haber")));
  }
  return out;
}

// Holds the steps the tests share: the rows of kFixture, a window on an empty new document, and a
// way to type lines into it. A test that goes through several cases opens a window for each with
// nuevo() and calls reset_all() before the next, except for the description test, which keeps one
// window.
class LineasTest : public documento_test::DocumentoTestBase {
 protected:
  // These ids must match rows of kFixture. The type TD-FC names the accounts CC-DOC, CC-IVA,
  // CC-CAMBIO and CC-COMP, which the expected lines carry.
  LineasTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03", .tipo = "TD-FC"}) {}

  void SetUp() override {
    DocumentoTestBase::SetUp();
    // wf_agregar_linea_moneda compares the header's currency with this global and also falls back
    // on it when the header has none. With GTQ in both places the rate is not read and the VAT
    // amount stays as given.
    gs_moneda_local = "GTQ";
  }

  // A new purchase in quetzales, without lines.
  w_documentos_contables& nuevo() {
    // Currency and rate are written after ue_nuevo and the idle run, so each case starts from GTQ
    // at 1 whatever the new document came with. Cases that need dollars change both afterwards.
    w_documentos_contables& w = abrir_sin_registros("");
    w.ue_nuevo();
    run_until_idle();
    w.idw_encabezado->SetItem(1, "idf_moneda", "GTQ");
    w.idw_encabezado->SetItem(1, "tasa_de_cambio", dec("1"));
    // Whatever boxes opening the document raised are taken here, so that a later check for no
    // messages speaks only of the call under test.
    take_message_boxes();
    return w;
  }

  // A line added by the list's own event, then given what a user typed.
  static void linea(w_documentos_contables& w, const char* cuenta, const char* cantidad, const char* descripcion) {
    // A null argument leaves its column as the new row has it. The account code in `cuenta` is not
    // set at all, which is why lines made here print "~" in second place unless the tested call
    // takes them over.
    DataWindow& d = *w.idw_detalle;
    d.TriggerEvent("ue_agregar_fila");
    // The added row is expected at the end, the same assumption linea_de_cuenta makes after
    // triggering this event.
    const int64_t r = d.RowCount();
    if (descripcion) d.SetItem(r, "descripcion", descripcion);
    if (cuenta) d.SetItem(r, "cuenta_contable", cuenta);
    if (cantidad) {
      const Value m = dec(cantidad);
      d.SetItem(r, "cantidad", m);
      // The sign picks the side and the side holds the absolute value: 5 gives debe 5, -5 gives
      // haber 5. Zero is not above 0, so it goes to haber.
      d.SetItem(r, m.as_decimal().sign() > 0 ? "debe" : "haber", Abs(m));
    }
  }
};

// --- add or replace --------------------------------------------------------------------

TEST_F(LineasTest, TheAmountGoesOnTheAccountsLineTheFreeLastLineOrANewOne) {
  // `antes` prepares the lines that the call will find, and `despues` is the whole list afterwards
  // in row order, so an extra or missing line fails too.
  struct Caso {
    const char* nombre;
    std::function<void(w_documentos_contables&)> antes;
    std::vector<std::string> despues;
  };
  // The cases walk through the choices of linea_de_cuenta: no rows, a last row with status New, a
  // NewModified one whose amount is null or 0 (both count as free), a NewModified one with an
  // amount, and an account that is already present.
  const Caso casos[] = {
      {"empty list: a line is added", [](w_documentos_contables&) {}, {"CC-DOC 2101 Factura -250 ~ 250"}},
      {"untouched new last line: taken",
       [](w_documentos_contables& w) { w.idw_detalle->TriggerEvent("ue_agregar_fila"); },
       {"CC-DOC 2101 Factura -250 ~ 250"}},
      {"new last line edited without amount: taken and overwritten",
       [](w_documentos_contables& w) { linea(w, "CC-OTRA", nullptr, "Tecleada"); },
       {"CC-DOC 2101 Factura -250 ~ 250"}},
      {"new last line with amount 0: taken",
       [](w_documentos_contables& w) { linea(w, "CC-OTRA", "0", "Tecleada"); },
       {"CC-DOC 2101 Factura -250 ~ 250"}},
      {"new last line with an amount: a line is added",
       [](w_documentos_contables& w) { linea(w, "CC-OTRA", "5", "Tecleada"); },
       {"CC-OTRA ~ Tecleada 5 5 ~", "CC-DOC 2101 Factura -250 ~ 250"}},
      {"the account's lines: the first is rewritten, its code and description kept, and a debit "
       "receiving a credit keeps no debit",
       [](w_documentos_contables& w) {
         // Find starts from the top, so the 100 becomes -250 and the 7 is left alone. A found row
         // is returned before any SetItem on code, account or description, hence "Primera" and the
         // "~" stay.
         linea(w, "CC-DOC", "100", "Primera");
         linea(w, "CC-DOC", "7", "Segunda");
       },
       {"CC-DOC ~ Primera -250 ~ 250", "CC-DOC ~ Segunda 7 7 ~"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo();
    c.antes(w);
    EXPECT_EQ(w.wf_agregar_linea(dec("-250"), "Factura"), 1);
    EXPECT_EQ(lineas(w), c.despues);
    EXPECT_TRUE(message_boxes().empty());
    reset_all();
  }
}

// Rows read from the database are neither New nor NewModified, so linea_de_cuenta takes its
// default branch and adds a row rather than overwriting the last one.
TEST_F(LineasTest, AStoredLastLineIsNeverTakenAndAFoundStoredLineOnlyChangesItsAmount) {
  w_documentos_contables& w = abrir_sin_registros("DOC-1");
  EXPECT_EQ(w.wf_agregar_linea(dec("80"), "Nueva"), 1);
  // CC-OTRA is now the second of three rows, so this also shows that a found account wins over the
  // position at the end. The amount goes from -200 to -40 and the description "Otra" is dropped.
  EXPECT_EQ(w.wf_agregar_linea_3("CC-OTRA", dec("-40"), "Otra"), 1);
  EXPECT_EQ(lineas(w),
            (std::vector<std::string>{"CC-COMP 5101 Compra 200 200 ~", "CC-OTRA 6101 Compra -40 ~ 40",
                                      "CC-DOC 2101 Nueva 80 80 ~"}));
  // The status decides how the row is saved: DataModified leads to an UPDATE of the stored line,
  // NewModified to an INSERT.
  EXPECT_EQ(w.idw_detalle->GetItemStatus(2, 0, DWBuffer::Primary), DWItemStatus::DataModified);
  EXPECT_EQ(w.idw_detalle->GetItemStatus(3, 0, DWBuffer::Primary), DWItemStatus::NewModified);
}

// The members differ in what they answer when nothing is written, so each case checks the result
// as well as the lines.
TEST_F(LineasTest, EachMemberConvertsChecksAndAnswersAsItShould) {
  struct Caso {
    const char* nombre;
    std::function<void(w_documentos_contables&)> antes;
    std::function<int(w_documentos_contables&)> llamada;
    int resultado;
    std::vector<std::string> despues;
  };
  // Returns a setter for the header instead of acting at once, so it can stand in the table as
  // `antes`. A nullptr becomes a null of the column's type.
  auto moneda = [](const char* id, const char* tasa) {
    return [=](w_documentos_contables& w) {
      w.idw_encabezado->SetItem(1, "idf_moneda", id ? Value(id) : Value::null(ValueType::String));
      w.idw_encabezado->SetItem(1, "tasa_de_cambio", tasa ? dec(tasa) : Value::null(ValueType::Decimal));
    };
  };
  // The 99 goes to the parameter that wf_agregar_linea_moneda leaves unnamed and unused; it must
  // never show in a line. The minimum applies to the converted amount and excludes one cent
  // itself: 0.01 writes nothing and still answers 1, 0.011 is written.
  auto iva = [](const char* monto) {
    return [=](w_documentos_contables& w) { return w.wf_agregar_linea_moneda(dec("99"), dec(monto), "IVA"); };
  };
  // The line gets the amount times the rate less one: 100 at 7.5 gives 100 * 6.5 = 650. There is
  // no minimum here, so rate 1 writes a line of 0.
  auto cambio = [](const char* monto) {
    return [=](w_documentos_contables& w) { return w.wf_agregar_linea_moneda_2(dec(monto), "Cambio"); };
  };
  // Here one cent is enough: -0.01 is written, while 0.009 is refused with 0, unlike the VAT line,
  // which answers 1 for a small amount.
  auto cuenta = [](const char* id, const char* monto) {
    return [=](w_documentos_contables& w) { return w.wf_agregar_linea_3(id, dec(monto), "Otra"); };
  };
  auto nada = [](w_documentos_contables&) {};
  const Caso casos[] = {
      {"VAT in local currency: unconverted", nada, iva("10"), 1, {"CC-IVA 1103 IVA 10 10 ~"}},
      {"VAT in dollars at 7.5", moneda("USD", "7.5"), iva("10"), 1, {"CC-IVA 1103 IVA 75 75 ~"}},
      {"VAT in dollars without rate: 1", moneda("USD", nullptr), iva("10"), 1, {"CC-IVA 1103 IVA 10 10 ~"}},
      {"VAT of 0.01: nothing", nada, iva("0.01"), 1, {}},
      {"VAT of -0.01: nothing", nada, iva("-0.01"), 1, {}},
      {"VAT of 0.011: written", nada, iva("0.011"), 1, {"CC-IVA 1103 IVA 0.011 0.011 ~"}},
      {"VAT account without code", [](w_documentos_contables& w) { w.is_cuenta_linea_moneda = "CC-NADA"; },
       iva("10"), -1, {}},
      {"exchange of 100 at 7.5", moneda("USD", "7.5"), cambio("100"), 1, {"CC-CAMBIO 4201 Cambio 650 650 ~"}},
      {"exchange at rate 1", moneda("USD", "1"), cambio("100"), 1, {"CC-CAMBIO 4201 Cambio 0 ~ 0"}},
      {"exchange in the base currency", nada, cambio("100"), 1, {}},
      {"exchange without currency", moneda(nullptr, "7.5"), cambio("100"), 1, {}},
      {"exchange without rate", moneda("USD", nullptr), cambio("100"), -1, {}},
      {"exchange without account",
       [=](w_documentos_contables& w) {
         // Dollars are needed first: in GTQ the call would answer 1 before it looked at the
         // account, and the case would not reach the -1.
         moneda("USD", "7.5")(w);
         w.is_cuenta_linea_moneda_2 = "";
       },
       cambio("100"), -1, {}},
      {"exchange account without code",
       [=](w_documentos_contables& w) {
         // CC-NADA is not among the accounts of kFixture, so it has an id but no code. That
         // answers 0, where an empty account id answers -1; the rate must be present because it is
         // checked before the code.
         moneda("USD", "7.5")(w);
         w.is_cuenta_linea_moneda_2 = "CC-NADA";
       },
       cambio("100"), 0, {}},
      {"named account, 0.009: nothing", nada, cuenta("CC-OTRA", "0.009"), 0, {}},
      {"named account, -0.01: written", nada, cuenta("CC-OTRA", "-0.01"), 1, {"CC-OTRA 6101 Otra -0.01 ~ 0.01"}},
      {"named account without code", nada, cuenta("CC-NADA", "10"), 0, {}},
      {"document line, amount 0", nada, [](w_documentos_contables& w) { return w.wf_agregar_linea(dec("0"), "D"); },
       1, {"CC-DOC 2101 D 0 ~ 0"}},
      {"document line, null amount", nada,
       [](w_documentos_contables& w) { return w.wf_agregar_linea(Value::null(ValueType::Decimal), "D"); }, 1,
       {"CC-DOC 2101 D ~ ~ ~"}},
      {"document account without code", [](w_documentos_contables& w) { w.is_cuenta_linea = "CC-NADA"; },
       [](w_documentos_contables& w) { return w.wf_agregar_linea(dec("5"), "D"); }, 0, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w_documentos_contables& w = nuevo();
    c.antes(w);
    EXPECT_EQ(c.llamada(w), c.resultado);
    EXPECT_EQ(lineas(w), c.despues);
    reset_all();
  }
}

TEST_F(LineasTest, TheComplementTakesWhatTheEntryLacksInFixedModeAndTheAmountOtherwise) {
  // FIJO on a new line: the entry lacks 120 of credit.
  {
    w_documentos_contables& w = nuevo();
    w.wf_agregar_linea(dec("120"), "Doc");
    // The 999 is ignored in FIJO mode. The new line has no amount, which counts as 0, so the
    // result is 0 - 120 = -120.
    EXPECT_EQ(w.wf_agregar_linea_fijo(dec("999"), "FIJO", "Compl"), 1);
    EXPECT_EQ(lineas(w), (std::vector<std::string>{"CC-DOC 2101 Doc 120 120 ~", "CC-COMP 5101 Compl -120 ~ 120"}));
    reset_all();
  }
  // FIJO on a found line holding -50 while the entry lacks 20: -70, and it balances.
  {
    w_documentos_contables& w = nuevo();
    w.wf_agregar_linea(dec("70"), "Doc");
    EXPECT_EQ(w.wf_agregar_linea_fijo(dec("-50"), "VARIABLE", "Compl"), 1);
    // 70 of debit less 50 of credit leaves 20. This is the figure the next call subtracts: -50 -
    // 20 = -70.
    EXPECT_EQ(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos"), Value(dec("20")));
    EXPECT_EQ(w.wf_agregar_linea_fijo(dec("0"), "FIJO", "Otra"), 1);
    EXPECT_EQ(lineas(w), (std::vector<std::string>{"CC-DOC 2101 Doc 70 70 ~", "CC-COMP 5101 Compl -70 ~ 70"}));
    // compare gives an optional, and an empty one does not equal 0, so a comparison without an
    // answer fails here.
    EXPECT_EQ(compare(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos"), Value(0)), 0);
    reset_all();
  }
  // No complement on the document's own account, nor without an account.
  for (const char* complemento : {"CC-DOC", ""}) {
    w_documentos_contables& w = nuevo();
    // The empty string in the loop only marks the case without account; the member receives a
    // null.
    w.is_cuenta_linea_fijo = *complemento ? Value(complemento) : Value::null(ValueType::String);
    EXPECT_EQ(w.wf_agregar_linea_fijo(dec("10"), "VARIABLE", "Compl"), 0) << complemento;
    // Both refusals come before linea_de_cuenta, so not even a blank line may have been added.
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
    reset_all();
  }
}

// --- default description ---------------------------------------------------------------

TEST_F(LineasTest, DefaultDescriptionByMode) {
  struct Caso {
    int modo;
    const char* librado;
    const char* extra;  // nullptr: null
    const char* referencia;
    const char* serie;
    const char* numero;
    const char* descripcion;  // nullptr: null
    const char* resultado;
  };
  // A reference brings its own space, as in "(OC-15 A-1001)". Blanks alone count as no document: a
  // series of two spaces gives "(  -)", which matches the pattern, while "(A-)" does not. Mode 2
  // without librado always puts a space after the bracket part, so an empty extra leaves a leading
  // space. Mode 1 without librado uses the description in its place, and mode 3 falls through to
  // the plain description.
  const Caso casos[] = {
      {2, "", "1234567-8", "OC-15", "A", "1001", "Compra de papel", "[1234567-8] (OC-15 A-1001) Compra de papel"},
      {2, "Papelera Central", "1234567-8", "OC-15", "A", "1001", "Compra de papel", "Papelera Central. Compra de papel"},
      {2, "", "", "", "", "", "Ajuste", " (Sin docto) Ajuste"},
      {2, "", "", "", "A", "", "Ajuste", " (A-) Ajuste"},
      {2, "", "", "", "  ", "", "Ajuste", " (Sin docto) Ajuste"},
      {2, "", "1234567-8", "", "A", "1001", nullptr, "[1234567-8] (A-1001) "},
      {1, "", "x", "", "A", "1001", "Venta", "Venta. (A-1001)"},
      {3, "Papelera", "x", "R", "A", "1", "Venta", "Venta"},
  };
  // One window serves every case, because wf_descripcion_por_defecto only reads the header and
  // each case sets all five columns it reads.
  w_documentos_contables& w = nuevo();
  DataWindow& h = *w.idw_encabezado;
  auto texto = [](const char* t) { return t ? Value(t) : Value::null(ValueType::String); };
  for (const Caso& c : casos) {
    h.SetItem(1, "librado", texto(c.librado));
    h.SetItem(1, "referencia", texto(c.referencia));
    h.SetItem(1, "serie", texto(c.serie));
    h.SetItem(1, "numero", texto(c.numero));
    h.SetItem(1, "descripcion", texto(c.descripcion));
    EXPECT_EQ(w.wf_descripcion_por_defecto(c.extra, c.modo), Value(c.resultado)) << c.resultado;
  }
  // Without librado in mode 2, a null extra gives a null description; nulls in the
  // header read as "".
  for (const char* columna : {"librado", "referencia", "serie", "numero", "descripcion"}) h.SetItem(1, columna, texto(nullptr));
  // A null extra makes the bracket part null, and joining a null to text gives null, so the whole
  // description is lost.
  EXPECT_TRUE(w.wf_descripcion_por_defecto(texto(nullptr), 2).is_null());
  EXPECT_EQ(w.wf_descripcion_por_defecto("", 2), Value(" (Sin docto) "));
  // A null mode counts as 0, which returns the description alone; the null in the header has
  // become "".
  EXPECT_EQ(w.wf_descripcion_por_defecto("", Value::null(ValueType::Long)), Value(""));
}

// --- receivable/payable version ------------------------------------------------------------

TEST_F(LineasTest, VersionSwitchAsksAndWritesThreeMinusTheVersion) {
  // `respuesta` is the number of the button pressed, 1 for "Si" and 2 for "No"; `despues` is the
  // version the header must hold at the end.
  struct Caso {
    const char* clase;
    const char* clase_2;
    Value version;
    int respuesta;
    const char* pregunta;  // nullptr: nothing asked
    Value despues;
  };
  const Value nula = Value::null(ValueType::Long);
  // The new version is 3 less the old one: 2 becomes 1. A null counts as version 1 and so becomes
  // 2. Answering "No" keeps the 1. In the last case only the second class is CB, and nothing is
  // asked.
  const Caso casos[] = {
      {"PA", "XX", Value(2), 1, "¿Desea cambiar la versión de CxP de v2 a v1?", Value(1)},
      {"CB", "XX", nula, 1, "¿Desea cambiar la versión de CxC de v1 a v2?", Value(2)},
      {"CA", "XX", Value(1), 2, "¿Desea cambiar la versión de CxC de v1 a v2?", Value(1)},
      {"XX", "CB", Value(1), 1, nullptr, Value(1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.clase);
    w_documentos_contables& w = nuevo();
    w.is_clase_cxx_1 = c.clase;
    w.is_clase_cxx_2 = c.clase_2;
    w.idw_encabezado->SetItem(1, "version_cxx", c.version);
    // The answer has to be in place before the event is triggered, since the question comes up
    // while the event runs.
    answer_message_box_when_title(std::string(kTituloPregunta), c.respuesta);
    w.TriggerEvent("ue_cambio_version_cxx");
    if (c.pregunta) {
      // ASSERT stops the test here when nothing was asked, before element 0 is read. The count of
      // one per case also relies on reset_all() clearing the question of the case before.
      ASSERT_EQ(host_questions().size(), 1u);
      EXPECT_EQ(host_questions()[0].text, c.pregunta);
      EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
      EXPECT_EQ(host_questions()[0].default_button, 2);
    } else {
      EXPECT_TRUE(host_questions().empty());
    }
    EXPECT_EQ(compare(w.idw_encabezado->GetItemNumber(1, "version_cxx"), c.despues), 0);
    reset_all();
  }
}

}  // namespace
}  // namespace tq5
