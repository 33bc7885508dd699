// Applying a NIT's or a document type's template to the open document, and keeping a
// stored document as its NIT's template, on a real database.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/datawindow_control.h"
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

// Templates of EMP-T by NIT: 1234567 (amount 100: X 60, Y 40, Z -100), 999 (no lines),
// 333 (amount 3: X, Y and W 1 each, Z -3), 444 (no amount: X 60, Z -60). Two stored
// purchases of NIT 555, which has a template only under EMP-U, and one without NIT.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-U', '7654321', 'Otra Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, base_cxx, usa_valor)
  VALUES ('TD-FC', 'EMP-T', 'FC', 'Factura de compra', '6', 'PB', '2');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-X', 'EMP-T', '5101', 'Compras', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-Y', 'EMP-T', '1103', 'IVA', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-W', 'EMP-T', '6101', 'Gastos', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-Z', 'EMP-T', '2101', 'Proveedores', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia)
  VALUES ('DOC-PLA', 'TD-FC', 'PM-T-03', '2031-03-02', '1234567', 'Modelo', 100, 1);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, descripcion_larga, debe, cantidad)
  VALUES ('DP-1', 'DOC-PLA', '5101', 'CC-X', 'Modelo X', 'Larga X', 60, 60);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, descripcion_larga, debe, cantidad)
  VALUES ('DP-2', 'DOC-PLA', '1103', 'CC-Y', 'Modelo Y', 'Larga Y', 40, 40);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, descripcion_larga, haber, cantidad)
  VALUES ('DP-3', 'DOC-PLA', '2101', 'CC-Z', 'Modelo Z', 'Larga Z', 100, -100);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia)
  VALUES ('DOC-VACIO', 'TD-FC', 'PM-T-03', '2031-03-02', '999', 'Sin líneas', 50, 2);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia)
  VALUES ('DOC-TER', 'TD-FC', 'PM-T-03', '2031-03-02', '333', 'Tercios', 3, 3);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DT-1', 'DOC-TER', '5101', 'CC-X', 1, 1);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DT-2', 'DOC-TER', '1103', 'CC-Y', 1, 1);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DT-3', 'DOC-TER', '6101', 'CC-W', 1, 1);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad) VALUES ('DT-4', 'DOC-TER', '2101', 'CC-Z', 3, -3);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, secuencia)
  VALUES ('DOC-NULO', 'TD-FC', 'PM-T-03', '2031-03-02', '444', 'Sin valor', 4);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DN-1', 'DOC-NULO', '5101', 'CC-X', 60, 60);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad) VALUES ('DN-2', 'DOC-NULO', '2101', 'CC-Z', 60, -60);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia)
  VALUES ('DOC-555-A', 'TD-FC', 'PM-T-03', '2031-03-03', '555', 'Primera', 10, 5);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DA-1', 'DOC-555-A', '5101', 'CC-X', 10, 10);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad) VALUES ('DA-2', 'DOC-555-A', '2101', 'CC-Z', 10, -10);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia)
  VALUES ('DOC-555-B', 'TD-FC', 'PM-T-03', '2031-03-04', '555', 'Segunda', 20, 6);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('DB-1', 'DOC-555-B', '6101', 'CC-W', 20, 20);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad) VALUES ('DB-2', 'DOC-555-B', '2101', 'CC-Z', 20, -20);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia)
  VALUES ('DOC-SIN-NIT', 'TD-FC', 'PM-T-03', '2031-03-04', 'Sin NIT', 20, 7);
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PLA-1', 'EMP-T', 'NIT', '1234567', 'DOC-PLA');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PLA-2', 'EMP-T', 'NIT', '999', 'DOC-VACIO');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PLA-3', 'EMP-T', 'NIT', '333', 'DOC-TER');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PLA-4', 'EMP-T', 'NIT', '444', 'DOC-NULO');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) VALUES ('PLA-U', 'EMP-U', 'NIT', '555', 'DOC-PLA');
INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, idf_documento, idf_documento_contable) VALUES ('PLA-TIPO', 'EMP-T', 'TIPO', 'TD-FC', 'DOC-PLA');
)sql";

// A null pointer becomes a typed null string and "" stays an empty one, so a case can hold a
// missing NIT and an empty NIT apart.
Value texto(const char* t) { return t ? Value(t) : Value::null(ValueType::String); }

// "account amount debe haber" of every line, nulls as "~".
std::vector<std::string> montos(w_documentos_contables& w) {
  std::vector<std::string> out;
  DataWindow& d = *w.idw_detalle;
  // A null must not read like a zero: a debit line of 90 shows as "CC-X 90 90 ~", the last field
  // being the null haber.
  auto t = [](const Value& v) { return v.is_null() ? std::string("~") : v.to_display(); };
  for (int64_t r = 1; r <= d.RowCount(); ++r) {
    out.push_back(t(d.GetItemString(r, "cuenta_contable")) + " " + t(d.GetItemDecimal(r, "cantidad")) + " " +
                  t(d.GetItemDecimal(r, "debe")) + " " + t(d.GetItemDecimal(r, "haber")));
  }
  return out;
}

// The boxes shown, "Title / text", without the host's questions.
std::vector<std::string> avisos() {
  std::vector<std::string> out;
  // Taking the boxes also empties the list, so each call returns just what was shown since the one
  // before. Questions are left out here and checked through host_questions().
  for (const auto& b : take_message_boxes())
    if (b.title != kTituloPregunta) out.push_back(b.title + " / " + b.text);
  return out;
}

// Opens documents of company EMP-T in period PM-T-03 with type TD-FC, over the rows of kFixture. A
// test gets its document from nuevo or guardado, registers the answer to the coming question with
// responder, runs the event, and then compares the lines and the boxes.
class PlantillasTest : public documento_test::DocumentoTestBase {
 protected:
  PlantillasTest()
      : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03", .tipo = "TD-FC"}) {}

  // A new purchase of the NIT with that stored amount.
  w_documentos_contables& nuevo(const char* nit, const char* valor) {
    reset_all();
    w_documentos_contables& w = abrir_sin_registros("");
    w.ue_nuevo();
    run_until_idle();
    DataWindow& h = *w.idw_encabezado;
    // SetItem writes straight to the row, so these values are already held there; a test that
    // types into a cell afterwards has a pending text that can differ from the held amount.
    h.SetItem(1, "nit", texto(nit));
    h.SetItem(1, "valor", valor ? dec(valor) : Value::null(ValueType::Decimal));
    h.SetItem(1, "descripcion", "Compra");
    // Opening the window and adding the header may leave boxes and host calls behind. They are
    // dropped here so that a test counts only those of the template action it runs.
    take_message_boxes();
    clear_host_calls();
    return w;
  }

  // A stored document, opened by its id.
  w_documentos_contables& guardado(const char* id) {
    reset_all();
    return abrir_sin_registros(id);
  }

  // Register the answer before running the action, since the question is raised and answered
  // inside it. 1 stands for Yes and 2 for No.
  static void responder(int respuesta) { answer_message_box_when_title(std::string(kTituloPregunta), respuesta); }

  // Asks by company as well as by NIT, because two companies may each hold a template for the same
  // NIT, as EMP-T and EMP-U do for 555.
  Value plantilla_guardada(const char* empresa, const char* nit) {
    return leer("SELECT idf_documento_contable FROM plantillas WHERE idf_empresa = ? AND tipo = 'NIT' AND nit = ?",
                {Value(empresa), Value(nit)});
  }
};

// --- applying ------------------------------------------------------------------------------

TEST_F(PlantillasTest, NitTemplateScalesToTheAmountBeingTypedAndASecondRunAddsNothing) {
  // The row holds 100 while the cell shows 150, not yet accepted. The template's own amount is
  // 100, so the factor is 150 / 100 = 1.5: X 60 becomes 90, Y 40 becomes 60 and Z -100 becomes
  // -150.
  w_documentos_contables& w = nuevo("1234567", "100");
  DataWindow& h = *w.idw_encabezado;
  ASSERT_EQ(user::focus_cell(h, 1, "valor"), 1);
  ASSERT_EQ(user::type_in_cell(h, "150"), 1);
  // The case depends on the cursor still being in valor, since the typed text is taken into
  // account from there.
  ASSERT_EQ(h.GetColumnName(), "valor");
  responder(1);
  // Counted before the template is applied and again after both runs: whatever datastores the work
  // creates must be gone by then, on the path that adds lines and on the one that adds none.
  const size_t antes = live_datastores();
  // F7 outside the header reaches the NIT's template.
  w.TriggerEvent("ue_plantilla_aplicar");
  const std::vector<std::string> esperadas{"CC-X 90 90 ~", "CC-Y 60 60 ~", "CC-Z -150 ~ 150"};
  EXPECT_EQ(montos(w), esperadas);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].text, "Sobre aplicar la plantilla. ¿Está seguro que desea hacerlo?");
  // The second button is No, so pressing Enter without reading does not add lines.
  EXPECT_EQ(host_questions()[0].default_button, 2);
  DataWindow& d = *w.idw_detalle;
  // The short description is built from the open header (its NIT, a mark for the missing document
  // number, its description) and replaces the template's "Modelo X". The long description and the
  // account code are carried over from the template.
  EXPECT_EQ(d.GetItemString(1, "descripcion"), Value("[1234567] (Sin docto) Compra"));
  EXPECT_EQ(d.GetItemString(3, "descripcion"), Value("[1234567] (Sin docto) Compra"));
  EXPECT_EQ(d.GetItemString(1, "descripcion_larga"), Value("Larga X"));
  EXPECT_EQ(d.GetItemString(2, "cuenta"), Value("1103"));
  // The new lines must hang from the open document and not from DOC-PLA, where they were read.
  EXPECT_EQ(d.GetItemString(1, "idf_documento_contable"), h.GetItemString(1, "id_documento_contable"));
  EXPECT_EQ(h.GetItemDecimal(1, "valor"), Value(dec("100")));  // the header is only read
  EXPECT_TRUE(avisos().empty());

  // The lower-case argument shows that the kind is matched without regard to case. Every template
  // account is already in the document, so nothing is added, yet the result is still 1, not a
  // refusal.
  EXPECT_EQ(w.wf_aplicar_plantilla("nit"), 1);
  EXPECT_EQ(montos(w), esperadas);
  EXPECT_TRUE(avisos().empty());
  EXPECT_EQ(live_datastores(), antes);
}

TEST_F(PlantillasTest, OnlyADifferentPositiveTypedAmountIsUsedAndAZeroAmountScalesByOne) {
  struct Caso {
    const char* nit;
    const char* guardado;  // nullptr: null
    const char* tecleado;  // nullptr: the cursor is not on valor
    const char* x;         // the template's X line
  };
  // Typed 150 over a held 100 gives 60 x 1.5 = 90. Typed 0, -5 and abc are passed over, leaving
  // 100 / 100 and so 60; 100.001 also ends at 60. With a null held amount the typed 150 does not
  // count either and the factor is 1. A held 50 gives 0.5, hence 30, and 120 on the template
  // without amount gives 60, not 72.
  const Caso casos[] = {
      {"1234567", "100", "150", "90"},  {"1234567", "100", "0", "60"},   {"1234567", "100", "-5", "60"},
      {"1234567", "100", "abc", "60"},  {"1234567", "100", "100.001", "60"}, {"1234567", nullptr, "150", "60"},
      {"1234567", "0", nullptr, "60"},  {"1234567", "50", nullptr, "30"},
      // A template without amount scales by 1.00.
      {"444", "120", nullptr, "60"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.nit) + " " + (c.guardado ? c.guardado : "null") + " " + (c.tecleado ? c.tecleado : "-"));
    w_documentos_contables& w = nuevo(c.nit, c.guardado);
    if (c.tecleado) {
      // Typing after the focus leaves the text pending in the cell, which is the state under test;
      // cases without a typed text skip this and rely on the held amount alone.
      user::focus_cell(*w.idw_encabezado, 1, "valor");
      ASSERT_EQ(user::type_in_cell(*w.idw_encabezado, c.tecleado), 1);
    }
    responder(1);
    EXPECT_EQ(w.wf_aplicar_plantilla("NIT"), 1);
    // Stops the case here when no line was added, because the next check reads row 1.
    ASSERT_GE(w.idw_detalle->RowCount(), 1);
    EXPECT_EQ(w.idw_detalle->GetItemDecimal(1, "cantidad"), Value(dec(c.x)));
  }
}

TEST_F(PlantillasTest, RefusalsAndCancellationsChangeNothing) {
  // One refused or cancelled application: what the document holds, which kind of template is asked
  // for, the answer given to the question, and the boxes expected besides that question.
  struct Caso {
    const char* nombre;
    bool con_encabezado;
    const char* nit;
    const char* tipo;
    int respuesta;
    std::vector<std::string> avisos;
  };
  // A null and an empty NIT give the same alert. Three cases end without a box: there is no header
  // to work on, or the user backed out at the question or in the lookup. All of them must return
  // -1 and leave the document without lines.
  const Caso casos[] = {
      {"no header row", false, nullptr, "NIT", 1, {}},
      {"no NIT",
       true,
       nullptr,
       "NIT",
       1,
       {"Alerta / No puedo aplicar plantilla para documentos cuando no se ha ingresado el NIT"}},
      {"empty NIT",
       true,
       "",
       "NIT",
       1,
       {"Alerta / No puedo aplicar plantilla para documentos cuando no se ha ingresado el NIT"}},
      {"NIT without template", true, "777", "NIT", 1, {"Mensaje / No encuentro plantilla para el NIT [777]"}},
      {"template without lines", true, "999", "NIT", 1, {"Alerta / El documento plantilla no tiene detalles"}},
      {"answer No", true, "1234567", "NIT", 2, {}},
      {"type lookup closed without choice", true, "1234567", "TIPODOCUMENTO", 1, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    reset_all();
    // nuevo would add a header row, so the case without one opens the window directly.
    w_documentos_contables& w = c.con_encabezado ? nuevo(c.nit, "100") : abrir_sin_registros("");
    // Prepared before the call so that the TIPODOCUMENTO case meets a lookup that ends without a
    // chosen document.
    user::stub_open("ws_plantillas_tipo_documento", user::Result::returning(""));
    responder(c.respuesta);
    // Taken once the window is open, so its own datastores are not counted against the refusal.
    const size_t antes = live_datastores();
    EXPECT_EQ(w.wf_aplicar_plantilla(c.tipo), -1);
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
    EXPECT_EQ(avisos(), c.avisos);
    EXPECT_EQ(live_datastores(), antes);
  }
}

TEST_F(PlantillasTest, TypeTemplateIsChosenInTheLookupAlsoWithoutNit) {
  // The document has no NIT, which a type template does not need. The amount 50 over the
  // template's 100 gives 0.5, so 60, 40 and -100 become 30, 20 and -50.
  w_documentos_contables& w = nuevo(nullptr, "50");
  user::stub_open("ws_plantillas_tipo_documento", user::Result::returning("DOC-PLA"));
  responder(1);
  w.TriggerEvent("ue_plantilla_aplicar_tipodocumento");
  ASSERT_FALSE(opened_windows().empty());
  EXPECT_EQ(opened_windows().back().class_name, "ws_plantillas_tipo_documento");
  // The lookup is told the document type, which lets it offer the templates of that type.
  EXPECT_EQ(opened_windows().back().string_parm, Value("TD-FC"));
  EXPECT_EQ(montos(w), (std::vector<std::string>{"CC-X 30 30 ~", "CC-Y 20 20 ~", "CC-Z -50 ~ 50"}));
  // Without a NIT the bracketed part disappears, but the space that followed it stays at the
  // start.
  EXPECT_EQ(w.idw_detalle->GetItemString(1, "descripcion"), Value(" (Sin docto) Compra"));
}

TEST_F(PlantillasTest, LastAddedLineTakesWhatTheEntryLacksOnOneSide) {
  // Thirds rounded to cents leave 0.01: the last line becomes -0.99.
  {
    // The factor is 1 / 3. X, Y and W round to 0.33 each, 0.99 in all, while Z would round to
    // -1.00. The entry is 0.01 short of balance, so Z, added last, moves to -0.99 and its haber to
    // 0.99.
    w_documentos_contables& w = nuevo("333", "1");
    responder(1);
    EXPECT_EQ(w.wf_aplicar_plantilla("NIT"), 1);
    EXPECT_EQ(montos(w),
              (std::vector<std::string>{"CC-X 0.33 0.33 ~", "CC-Y 0.33 0.33 ~", "CC-W 0.33 0.33 ~", "CC-Z -0.99 ~ 0.99"}));
    // Zero here means that the entry balances. A null would fail the check too, since comparing
    // with a null yields no result.
    EXPECT_EQ(compare(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos"), Value(0)), 0);
  }
  // An account the document carries already keeps its line; the last added line takes
  // the whole difference of the entry.
  {
    w_documentos_contables& w = nuevo("333", "3");
    DataWindow& d = *w.idw_detalle;
    // The event adds a line and makes it current. SetItem does not run itemchanged, so debe and
    // the signed cantidad are both set by hand to give a consistent line.
    d.TriggerEvent("ue_agregar_fila");
    d.SetItem(1, "cuenta_contable", "CC-X");
    d.SetItem(1, "debe", dec("5"));
    d.SetItem(1, "cantidad", dec("5"));
    responder(1);
    EXPECT_EQ(w.wf_aplicar_plantilla("NIT"), 1);
    // The factor is 3 / 3 = 1. X keeps its 5 and its template line is skipped, Y and W add 1 each
    // and Z brings -3. The sum is 5 + 1 + 1 - 3 = 4, so Z absorbs it and ends at -7.
    EXPECT_EQ(montos(w), (std::vector<std::string>{"CC-X 5 5 ~", "CC-Y 1 1 ~", "CC-W 1 1 ~", "CC-Z -7 ~ 7"}));
  }
}

// --- keeping a document as its NIT's template ---------------------------------------------

TEST_F(PlantillasTest, KeepCreatesTheNitsTemplateThenRepointsItAndBothAreCommitted) {
  // NIT 555 has a template only under another company: this one creates its own.
  {
    w_documentos_contables& w = guardado("DOC-555-A");
    w.TriggerEvent("ue_plantilla_guardar");
    // The question is asked only to replace a template. The one of EMP-U for the same NIT does not
    // count, so the first keep in EMP-T goes ahead without asking.
    EXPECT_TRUE(host_questions().empty());
    EXPECT_EQ(avisos(),
              (std::vector<std::string>{"Alerta / He creado una plantilla en base a este documento para el NIT [555] "}));
    // Edited and closed without saving: the template stays.
    w.idw_encabezado->SetItem(1, "descripcion", "Cambiada");
    answer_message_box(1);
    user::close_from_outside(w);
    run_until_idle();
    EXPECT_EQ(find_window("w_documentos_contables"), nullptr);
    // A ROLLBACK discards whatever is still uncommitted on the connection, so a row that can be
    // read after it was really committed by the keep.
    tr_->ROLLBACK();
    EXPECT_EQ(plantilla_guardada("EMP-T", "555"), Value("DOC-555-A"));
  }
  // Another document of the NIT, after the question.
  {
    w_documentos_contables& w = guardado("DOC-555-B");
    // EMP-T now points 555 at DOC-555-A, so keeping another document raises the question and needs
    // an answer.
    responder(1);
    w.TriggerEvent("ue_plantilla_guardar");
    ASSERT_EQ(host_questions().size(), 1u);
    EXPECT_EQ(host_questions()[0].text,
              "Ha solicitado mantener este documento como plantilla, pero ya tiene otro definido. ¿Está seguro que "
              "este documento se convertirá en la plantilla de [555]");
    EXPECT_EQ(host_questions()[0].default_button, 2);
    EXPECT_EQ(avisos(), (std::vector<std::string>{"Alerta / He cambiado la plantilla para el NIT [555]"}));
    tr_->ROLLBACK();
    EXPECT_EQ(plantilla_guardada("EMP-T", "555"), Value("DOC-555-B"));
    // Repointing touches only the row of the current company. The count that follows shows that
    // the row was updated and no second one was inserted for the NIT.
    EXPECT_EQ(plantilla_guardada("EMP-U", "555"), Value("DOC-PLA"));
    EXPECT_EQ(leer("SELECT COUNT(*) FROM plantillas WHERE idf_empresa = 'EMP-T' AND nit = '555'").as_long(), 1);
    // "No" leaves it as it is.
    responder(2);
    // Answering No ends without any further box, and the template stays on DOC-555-B.
    guardado("DOC-555-A").TriggerEvent("ue_plantilla_guardar");
    EXPECT_TRUE(avisos().empty());
    EXPECT_EQ(plantilla_guardada("EMP-T", "555"), Value("DOC-555-B"));
  }
  // The NIT's next document gets the lines of the template it points at now.
  w_documentos_contables& w = nuevo("555", "40");
  responder(1);
  w.TriggerEvent("ue_plantilla_aplicar_nit");
  EXPECT_EQ(montos(w), (std::vector<std::string>{"CC-W 40 40 ~", "CC-Z -40 ~ 40"}));
}

TEST_F(PlantillasTest, KeepRefusesADocumentWithoutHeaderNeverSavedOrWithoutNit) {
  // A document that cannot become a template, with the box it must give. The id picks the way of
  // opening it: a null id makes a new document, any other is passed to guardado.
  struct Caso {
    const char* nombre;
    const char* id;  // nullptr: a new document; "": no header row
    std::vector<std::string> avisos;
  };
  const Caso casos[] = {
      {"no header row", "", {}},
      {"never saved", nullptr, {"Mensaje / No puedo guardar este documento como plantilla porque no ha sido grabado aún"}},
      {"no NIT", "DOC-SIN-NIT", {"Mensaje / No puedo guardar este documento como plantilla porque no tiene NIT"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The new document does carry NIT 555, so its refusal can come only from never having been
    // saved and not from a missing NIT.
    w_documentos_contables& w = c.id ? guardado(c.id) : nuevo("555", "10");
    w.ue_plantilla_guardar();
    EXPECT_EQ(avisos(), c.avisos);
    EXPECT_TRUE(host_questions().empty());
  }
  // The fixture inserts six templates, five by NIT and one by type; the same number at the end
  // shows that no refusal stored anything.
  EXPECT_EQ(leer("SELECT COUNT(*) FROM plantillas").as_long(), 6);
}

TEST_F(PlantillasTest, AFailingCreateIsReportedAndRolledBack) {
  w_documentos_contables& w = guardado("DOC-555-A");
  // A NIT longer than the store's column, typed into the stored document.
  w.idw_encabezado->SetItem(1, "nit", "5555555555555555555555555");
  w.ue_plantilla_guardar();
  const auto boxes = avisos();
  // Exactly one box, so a failed create is not followed by the message that announces success.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Alerta / No pude cambiar la plantilla. El error es ", 0), 0u) << boxes[0];
  // The fixed text alone is not enough: something from the database must come after it.
  EXPECT_GT(boxes[0].size(), std::string("Alerta / No pude cambiar la plantilla. El error es ").size());
  EXPECT_EQ(tr_->SQLCode, 0);  // the ROLLBACK that followed
  EXPECT_EQ(leer("SELECT COUNT(*) FROM plantillas").as_long(), 6);
}

// Keeping DOC-555-B as the template of NIT 555, failing at each point: for a NIT without
// a template, its count, its create or the COMMIT after it; for one with a template, its
// re-point or the COMMIT after it.
struct PuntoDeFalla {
  const char* nombre;
  bool con_plantilla;    // EMP-T keeps a template for 555 (pointing at DOC-555-A)
  // The name under which the statement can be made to fail; "commit" picks the COMMIT instead.
  const char* sentencia;  // the statement that fails, or "commit"
};

// GoogleTest finds this overload by the type's namespace and prints the case by its name instead
// of dumping the bytes of the struct.
void PrintTo(const PuntoDeFalla& p, std::ostream* os) { *os << p.nombre; }

const PuntoDeFalla kPuntosDeFalla[] = {
    {"Count", false, "conteo_de_plantillas_de_nit"},
    {"Create", false, "crear_plantilla_de_nit"},
    {"CommitAfterCreate", false, "commit"},
    {"Repoint", true, "repuntar_plantilla_de_nit"},
    {"CommitAfterRepoint", true, "commit"},
};

// Joins the database fixture with the parameter of the failure point, so each point runs against
// the same stored documents.
class KeepFailingAt : public PlantillasTest, public ::testing::WithParamInterface<PuntoDeFalla> {
 protected:
  // The whole table as ordered text, for comparing before and after. COALESCE is needed because
  // the template by type has no NIT, and joining a null with || would turn its whole row into
  // null.
  std::vector<std::string> plantillas() {
    return filas("SELECT id_plantilla || ' ' || idf_empresa || ' ' || COALESCE(nit, '-') || ' ' || "
                 "idf_documento_contable FROM plantillas ORDER BY id_plantilla");
  }
};

// The database's text in the box, nothing stored (not even by a later COMMIT), the
// document untouched; the next keep leaves one template of the NIT, pointing at it.
TEST_P(KeepFailingAt, StoresNothingAndTheNextKeepStoresOnce) {
  const PuntoDeFalla& p = GetParam();
  if (p.con_plantilla) {
    // Committed before the test begins; otherwise the ROLLBACK of the failing keep would remove
    // this row as well and the comparison would fail for the wrong reason.
    tr_->execute("INSERT INTO plantillas (id_plantilla, idf_empresa, tipo, nit, idf_documento_contable) "
                 "VALUES ('PLA-555', 'EMP-T', 'NIT', '555', 'DOC-555-A')",
                 {}, {});
    ASSERT_EQ(tr_->COMMIT(), 0) << tr_->SQLErrText;
  }
  const std::vector<std::string> antes = plantillas();
  w_documentos_contables& w = guardado("DOC-555-B");
  // Only a NIT that already has a template raises the question, so only then is an answer
  // prepared.
  if (p.con_plantilla) responder(1);
  // The failure strikes once: the second keep below runs the same statement or COMMIT and must get
  // through.
  tr_->fail_named(p.sentencia, 1, "falla inyectada");
  w.ue_plantilla_guardar();
  EXPECT_EQ(avisos(), std::vector<std::string>{"Alerta / No pude cambiar la plantilla. El error es falla inyectada"});
  // Keeping a template works on the plantillas table only, so the open document must not look
  // modified, whether the keep fails or succeeds.
  EXPECT_FALSE(w.wf_hay_cambios());
  // Had the failed keep left its INSERT or UPDATE pending, this COMMIT would store it and the
  // comparison with the earlier rows would show it.
  ASSERT_EQ(tr_->COMMIT(), 0);
  EXPECT_EQ(plantillas(), antes);

  if (p.con_plantilla) responder(1);
  w.ue_plantilla_guardar();
  // Which message is right depends on the start: with a template the keep repoints it, without one
  // it creates it.
  EXPECT_EQ(avisos(), std::vector<std::string>{p.con_plantilla
                                                   ? "Alerta / He cambiado la plantilla para el NIT [555]"
                                                   : "Alerta / He creado una plantilla en base a este documento "
                                                     "para el NIT [555] "});
  EXPECT_EQ(leer("SELECT COUNT(*) FROM plantillas WHERE idf_empresa = 'EMP-T' AND nit = '555'").as_long(), 1);
  EXPECT_EQ(plantilla_guardada("EMP-T", "555"), Value("DOC-555-B"));
  EXPECT_FALSE(w.wf_hay_cambios());
}

// The generated test names end in nombre, which GoogleTest requires to be unique and made of
// letters, digits and underscores; a new failure point needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(EveryPoint, KeepFailingAt, ::testing::ValuesIn(kPuntosDeFalla),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A look-up of the NIT's template that fails is reported; it is not "no template".
TEST_F(PlantillasTest, AFailedTemplateLookUpIsReportedWithTheDatabasesText) {
  // This NIT does have a template, so the only thing that can stop the run is the injected
  // failure, and a "not found" message would be misleading.
  w_documentos_contables& w = nuevo("1234567", "100");
  tr_->fail_named("plantilla_de_nit", 1, "falla inyectada");
  w.TriggerEvent("ue_plantilla_aplicar_nit");
  // The title is "Error" and the text is the database's own, unlike the "Mensaje" box for a NIT
  // without a template.
  EXPECT_EQ(avisos(), std::vector<std::string>{"Error / falla inyectada"});
  EXPECT_EQ(w.idw_detalle->RowCount(), 0);
}

}  // namespace
}  // namespace tq5
