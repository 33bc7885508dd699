// Copying a stored document into the open one, and the depreciation entries, on a real
// database.
#include <gtest/gtest.h>

#include <string>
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

// A journal type and a purchase type; a stored journal document of amount 1000 (X 600,
// Y 400, Z -1000) and one of amount 0.004. Fixed assets by accumulated-depreciation and
// expense account: A (D1, G1) 10 a month, B (D1, G2) 5 and C (D2, G1) 2.50 in March and
// April; in April only, E (no account) 1 and F (an account whose code is "", G2) 2.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-U', '7654321', 'Otra Empresa', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-04', 'EMP-T', 'PA-T', 4, 'Abril 2031', '2031-04-01');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-05', 'EMP-T', 'PA-T', 5, 'Mayo 2031', '2031-05-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, usa_valor)
  VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', '0', '2');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-X', 'EMP-T', '5101', 'Compras', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-Y', 'EMP-T', '1103', 'IVA', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-Z', 'EMP-T', '2101', 'Proveedores', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-W', 'EMP-T', '6101', 'Gastos', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-D1', 'EMP-T', '1202001', 'Dep. acum. mobiliario', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-D2', 'EMP-T', '1202002', 'Dep. acum. equipo', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-G1', 'EMP-T', '6105001', 'Depreciaciones', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-G2', 'EMP-T', '6105002', 'Depreciaciones equipo', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-VACIA', 'EMP-T', '', 'Sin código', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, nit, nombre,
    librado, referencia, descripcion, comentario, valor, tasa_de_cambio, idf_moneda, bienes, servicios, idpo, secuencia, version_cxx)
  VALUES ('DOC-SRC', 'TD-PD', 'PM-T-03', '2031-03-02', 'A', '77', '1234567', 'Proveedor', 'Librado', 'R-1', 'Origen',
    'Nota', 1000, 1, 'GTQ', 800, 200, 3.5, 1, 2);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, descripcion_larga, debe, cantidad)
  VALUES ('S-1', 'DOC-SRC', '5101', 'CC-X', 'L1', 'Larga 1', 600, 600);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, debe, cantidad)
  VALUES ('S-2', 'DOC-SRC', '1103', 'CC-Y', 'L2', 400, 400);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, descripcion, haber, cantidad)
  VALUES ('S-3', 'DOC-SRC', '2101', 'CC-Z', 'L3', 1000, -1000);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia)
  VALUES ('DOC-CERO', 'TD-PD', 'PM-T-03', '2031-03-03', 'Casi cero', 0.004, 2);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad) VALUES ('C-1', 'DOC-CERO', '5101', 'CC-X', 10, 10);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad) VALUES ('C-2', 'DOC-CERO', '2101', 'CC-Z', 10, -10);
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-A', 'EMP-T', 'A', '2031-03-01', 21, 1, 2, 'CC-D1', 'CC-G1');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-B', 'EMP-T', 'B', '2031-03-15', 10, NULL, 2, 'CC-D1', 'CC-G2');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-C', 'EMP-T', 'C', '2031-03-31', 5, 0, 2, 'CC-D2', 'CC-G1');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-E', 'EMP-T', 'E', '2031-04-05', 1, 0, 1, NULL, 'CC-G1');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, valor_residual, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-F', 'EMP-T', 'F', '2031-04-05', 2, 0, 1, 'CC-VACIA', 'CC-G2');
INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, codigo, fecha_de_adquisicion, costo, vida_util_meses, idf_cta_depacumulada, idf_cta_gasto)
  VALUES ('AF-SIN-VIDA', 'EMP-T', 'G', '2031-03-01', 99, NULL, 'CC-D1', 'CC-G1');
)sql";

// "account code description | amount debe haber" of every line, nulls as "~".
std::vector<std::string> lineas(w_documentos_contables& w, bool con_descripcion = false) {
  // Flattens each row into one string, so a test compares the whole entry, its order and its nulls
  // in a single expectation. A debit line reads "300 300 ~" and a credit line "-500 ~ 500", as
  // cantidad carries the sign.
  std::vector<std::string> out;
  DataWindow& d = *w.idw_detalle;
  auto t = [](const Value& v) { return v.is_null() ? std::string("~") : v.to_display(); };
  for (int64_t r = 1; r <= d.RowCount(); ++r) {
    std::string s = t(d.GetItemString(r, "cuenta_contable")) + " ";
    // The account code and the description are added on request, for tests that also check what
    // was written beside the amounts.
    if (con_descripcion) s += t(d.GetItemString(r, "cuenta")) + " " + t(d.GetItemString(r, "descripcion")) + " | ";
    out.push_back(s + t(d.GetItemDecimal(r, "cantidad")) + " " + t(d.GetItemDecimal(r, "debe")) + " " +
                  t(d.GetItemDecimal(r, "haber")));
  }
  return out;
}

// The boxes shown, "Title / text".
std::vector<std::string> avisos() {
  std::vector<std::string> out;
  // Takes the boxes rather than just looking at them, so a test should call this once per event
  // and keep the result.
  for (const auto& b : take_message_boxes()) out.push_back(b.title + " / " + b.text);
  return out;
}

// How often the document lookup was opened.
size_t busquedas() {
  size_t n = 0;
  // The comparison adds 1 or 0, so other windows opened on the way do not count.
  for (const auto& o : opened_windows()) n += o.class_name == "ws_documentos_contables_1tipo";
  return n;
}

// True when no difference is left between debits and credits. The figure is read from row 1, so
// call it after the entry has at least one line.
bool cuadra(w_documentos_contables& w) {
  return compare(w.idw_detalle->GetItemDecimal(1, "por_aplicar_cargos"), Value(0)) == 0;
}

// Runs the window's events against the fixture rows with a scripted user. A test builds a document
// with nuevo, triggers one event and then reads lines, header and boxes; answers have to be
// scripted before the event, which asks its questions while it runs.
class CopiaTest : public documento_test::DocumentoTestBase {
 protected:
  // Company EMP-T and March 2031 are the starting point; tests that need April, May or another
  // company switch after opening the window.
  CopiaTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03"}) {}

  // A new journal document of that amount, without lines.
  w_documentos_contables& nuevo(const char* valor) {
    // Several tests call this in a loop, so it starts with a reset to keep one case's window and
    // scripted answers out of the next.
    reset_all();
    w_documentos_contables& w = abrir_sin_registros("");
    w.ue_nuevo();
    // Lets work still pending from ue_nuevo finish before the amount is set, so that it cannot run
    // later, in the middle of a test.
    run_until_idle();
    // A null pointer stands for a header without amount and gives a null of decimal type, which
    // ue_copiar treats as zero.
    w.idw_encabezado->SetItem(1, "valor", valor ? dec(valor) : Value::null(ValueType::Decimal));
    // Drops boxes shown while opening, so that the counts in the tests cover the tested event
    // alone.
    take_message_boxes();
    return w;
  }

  // The user picks `origen` in the document lookup and answers the header question.
  static void copiar(w_documentos_contables& w, const char* origen, int encabezado) {
    // Both replies are put in place before the trigger, since the lookup and the question come up
    // inside ue_copiar. An empty `origen` plays a user who picks nothing; `encabezado` is 1 for
    // Yes and 2 for No.
    user::stub_open("ws_documentos_contables_1tipo", user::Result::returning(origen));
    answer_message_box_when_title("Sobre copiar...", encabezado);
    w.TriggerEvent("ue_copiar");
  }
};

// --- copying a document ----------------------------------------------------------------

TEST_F(CopiaTest, CopyScalesEachLineToTheAmountAndEndsBalancedHeaderKeptOnNo) {
  // 500 against the stored 1000 gives a factor of 0.5, so 600, 400 and -1000 must arrive as 300,
  // 200 and -500.
  w_documentos_contables& w = nuevo("500");
  copiar(w, "DOC-SRC", 2);
  ASSERT_FALSE(opened_windows().empty());
  EXPECT_EQ(opened_windows().back().class_name, "ws_documentos_contables_1tipo");
  // The lookup is handed the open document's type, which ties the choice to documents of that
  // type.
  EXPECT_EQ(opened_windows().back().string_parm, Value("TD-PD"));
  const auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Sobre copiar...");
  EXPECT_EQ(boxes[0].text, "¿Desea copiar el encabezado del documento?");
  EXPECT_EQ(boxes[0].icon, Icon::Question);
  EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
  // No is the default button, so pressing Enter keeps the header.
  EXPECT_EQ(boxes[0].default_button, 2);
  EXPECT_EQ(lineas(w, true), (std::vector<std::string>{"CC-X 5101 L1 | 300 300 ~", "CC-Y 1103 L2 | 200 200 ~",
                                                       "CC-Z 2101 L3 | -500 ~ 500"}));
  // The long description is stored on the first source line alone; it has to travel with the line
  // although ue_copiar passes just the short one.
  EXPECT_EQ(w.idw_detalle->GetItemString(1, "descripcion_larga"), Value("Larga 1"));
  // Column 0 asks for the status of the whole row. NewModified means a new row that holds data and
  // will be inserted on saving; a row still at New would be skipped by the update.
  EXPECT_EQ(w.idw_detalle->GetItemStatus(3, 0, DWBuffer::Primary), DWItemStatus::NewModified);
  EXPECT_TRUE(cuadra(w));
  // The source has a nit, so a null here shows that answering No kept the header from being
  // written.
  EXPECT_TRUE(w.idw_encabezado->GetItemString(1, "nit").is_null());
  EXPECT_EQ(w.idw_encabezado->GetItemDecimal(1, "valor"), Value(dec("500")));
}

TEST_F(CopiaTest, YesCopiesTheHeaderButTheLinesKeepTheAmountHeldAtTheStart) {
  w_documentos_contables& w = nuevo("500");
  DataWindow& h = *w.idw_encabezado;
  // Key and date are noted before the copy, to prove afterwards that a Yes does not turn the open
  // document into the stored one.
  const Value id = h.GetItemString(1, "id_documento_contable");
  const Value fecha = h.GetItemDate(1, "fecha");
  copiar(w, "DOC-SRC", 1);
  for (auto [columna, valor] : {std::pair{"nit", "1234567"}, {"nombre", "Proveedor"}, {"serie", "A"},
                                {"numero", "77"}, {"librado", "Librado"}, {"referencia", "R-1"},
                                {"descripcion", "Origen"}, {"comentario", "Nota"}, {"idf_moneda", "GTQ"}})
    EXPECT_EQ(h.GetItemString(1, columna), Value(valor)) << columna;
  for (auto [columna, valor] : {std::pair{"valor", "1000"}, {"bienes", "800"}, {"servicios", "200"}, {"idpo", "3.5"}})
    EXPECT_EQ(compare(h.GetItemDecimal(1, columna), dec(valor)), 0) << columna;
  // The source row has no idps. The copy must carry the null over and not turn it into 0.
  EXPECT_TRUE(h.GetItemDecimal(1, "idps").is_null());
  EXPECT_EQ(h.GetItemString(1, "id_documento_contable"), id);
  // Period and date are not among the copied columns: the source is dated 2 March, and the open
  // document keeps the date it had.
  EXPECT_EQ(h.GetItemString(1, "idf_periodo_mensual"), Value("PM-T-03"));
  EXPECT_EQ(h.GetItemDate(1, "fecha"), fecha);
  // The source is at version 2. The version is changed through its own event and is not part of a
  // copy.
  EXPECT_NE(compare(h.GetItemNumber(1, "version_cxx"), Value(2)), 0);
  // The header now shows 1000, yet the lines still use 500 / 1000 = 0.5. Reading the amount after
  // the header copy would give a factor of 1 and lines of 600, 400 and -1000.
  EXPECT_EQ(lineas(w), (std::vector<std::string>{"CC-X 300 300 ~", "CC-Y 200 200 ~", "CC-Z -500 ~ 500"}));
}

TEST_F(CopiaTest, FactorIsOneWhenEitherAmountShowsAsZero) {
  struct Caso {
    const char* valor;
    const char* origen;
    std::vector<std::string> despues;
  };
  // A zero or null open amount, or a source of 0.004, copies the lines unscaled; dividing by 0.004
  // would turn a line of 10 into 1,250,000. The last case marks the other side: 0.3 / 1000 =
  // 0.0003 is a tiny factor but a real one, so 600 becomes 0.18, 400 becomes 0.12 and 1000 becomes
  // 0.3.
  const Caso casos[] = {
      {"0", "DOC-SRC", {"CC-X 600 600 ~", "CC-Y 400 400 ~", "CC-Z -1000 ~ 1000"}},
      {nullptr, "DOC-SRC", {"CC-X 600 600 ~", "CC-Y 400 400 ~", "CC-Z -1000 ~ 1000"}},
      {"500", "DOC-CERO", {"CC-X 10 10 ~", "CC-Z -10 ~ 10"}},
      {"0.3", "DOC-SRC", {"CC-X 0.18 0.18 ~", "CC-Y 0.12 0.12 ~", "CC-Z -0.3 ~ 0.3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.valor ? c.valor : "null") + " " + c.origen);
    // Copied lines are appended, so each case needs a new document; otherwise it would find the
    // lines of the case before.
    w_documentos_contables& w = nuevo(c.valor);
    copiar(w, c.origen, 2);
    EXPECT_EQ(lineas(w), c.despues);
  }
}

TEST_F(CopiaTest, AppendedToAnUnbalancedEntryTheLastLineTakesTheDifference) {
  // Amount 0 makes the factor 1, so the difference seen below comes from the typed line and not
  // from scaling.
  w_documentos_contables& w = nuevo("0");
  DataWindow& d = *w.idw_detalle;
  // A line of 500 on the debit side with no credit leaves the entry open by 500 before the copy
  // starts. The debits then add up to 500 + 600 + 400 = 1500, so the last copied line goes from
  // 1000 to 1500 on the credit side.
  d.TriggerEvent("ue_agregar_fila");
  d.SetItem(1, "cuenta_contable", "CC-X");
  d.SetItem(1, "debe", dec("500"));
  d.SetItem(1, "cantidad", dec("500"));
  copiar(w, "DOC-SRC", 2);
  // Every source line is appended, also on an account the entry has already.
  EXPECT_EQ(lineas(w), (std::vector<std::string>{"CC-X 500 500 ~", "CC-X 600 600 ~", "CC-Y 400 400 ~",
                                                 "CC-Z -1500 ~ 1500"}));
  EXPECT_TRUE(cuadra(w));
}

TEST_F(CopiaTest, NothingHappensWithoutHeaderRowOrChoiceAndAMissingSourceLeavesTheHeader) {
  {
    // Without a header row ue_copiar returns first of all, so neither the lookup nor the question
    // may appear, although replies for both are ready.
    w_documentos_contables& w = abrir_sin_registros("");
    copiar(w, "DOC-SRC", 1);
    EXPECT_EQ(busquedas(), 0u);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
  }
  {
    w_documentos_contables& w = nuevo("500");
    const size_t antes = live_datastores();
    // The lookup opens but returns an empty id, which counts as no choice. The event ends before
    // the header question and before it creates a datastore.
    copiar(w, "", 1);
    EXPECT_EQ(busquedas(), 1u);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
    // Datastores are released by an explicit Destroy, so an unchanged count shows that this path
    // leaves none behind.
    EXPECT_EQ(live_datastores(), antes);
  }
  {
    w_documentos_contables& w = nuevo("500");
    w.idw_encabezado->SetItem(1, "descripcion", "Propia");
    const size_t antes = live_datastores();
    // This id is not in the fixture, so both retrieves come back empty. Even with a Yes the header
    // must keep its own text and amount instead of being filled with nulls, and no line is added.
    copiar(w, "DOC-NADA", 1);
    EXPECT_EQ(w.idw_encabezado->GetItemString(1, "descripcion"), Value("Propia"));
    EXPECT_EQ(w.idw_encabezado->GetItemDecimal(1, "valor"), Value(dec("500")));
    EXPECT_EQ(w.idw_detalle->RowCount(), 0);
    // Here a datastore was created, so the count also proves that Destroy is reached when the
    // source has no rows.
    EXPECT_EQ(live_datastores(), antes);
  }
}

// --- depreciation entries ----------------------------------------------------------------

TEST_F(CopiaTest, DetailedGivesACreditAndADebitLinePerAssetReusingTheUntouchedLine) {
  // The 75 is there to be replaced: the event ends by setting valor to 0, which would not show on
  // a document that started at 0.
  w_documentos_contables& w = nuevo("75");
  // One line still at status New is accepted as an empty entry, and linea_libre writes the first
  // credit into it. If it were left alone, the result would have seven lines, the first one blank.
  w.idw_detalle->TriggerEvent("ue_agregar_fila");
  // A null VAT form must pass the check as a document without VAT.
  w.is_forma_que_afecta_iva = Value::null(ValueType::String);
  answer_message_box_when_title("Confirmación", 1);
  w.TriggerEvent("ue_depreciaciones_detallado");
  // The monthly amount is cost less residual value over the life in months: A (21 - 1) / 2 = 10, B
  // 10 / 2 = 5 with a null residual taken as 0, C 5 / 2 = 2.5. The asset without a life gives no
  // lines. Each pair has its credit first, then its debit.
  EXPECT_EQ(lineas(w, true), (std::vector<std::string>{
                                 "CC-D1 1202001 Depr A Marzo 2031 | -10 ~ 10",
                                 "CC-G1 6105001 Depr A Marzo 2031 | 10 10 ~",
                                 "CC-D1 1202001 Depr B Marzo 2031 | -5 ~ 5",
                                 "CC-G2 6105002 Depr B Marzo 2031 | 5 5 ~",
                                 "CC-D2 1202002 Depr C Marzo 2031 | -2.5 ~ 2.5",
                                 "CC-G1 6105001 Depr C Marzo 2031 | 2.5 2.5 ~",
                             }));
  EXPECT_TRUE(cuadra(w));
  EXPECT_EQ(compare(w.idw_encabezado->GetItemDecimal(1, "valor"), Value(0)), 0);
  // Exactly two boxes, the question and the closing message; an extra one would mean that a check
  // or the line handling had complained.
  const auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Sobre generar detalles contables de depreciaciones detallado por cuenta Marzo 2031. ¿Desea ejecutar el "
            "proceso?");
  EXPECT_EQ(boxes[0].icon, Icon::Question);
  EXPECT_EQ(boxes[0].default_button, 2);
  EXPECT_EQ(boxes[1].title + " / " + boxes[1].text, "Mensaje / Terminé de generar las depreciaciones detallado");
}

TEST_F(CopiaTest, ConsolidatedGivesOneLinePerAccountCodeAndNullOrEmptyCodesJoinTheFirstGroup) {
  struct Caso {
    const char* periodo;
    std::vector<std::string> despues;
  };
  // In March D1 collects 10 + 5 = 15 and G1 10 + 2.5 = 12.5. In April the rows without a code are
  // summed before a line exists: consolidar neither closes a line nor resets the total while the
  // previous code is "", so 1 + 2 carry into D1 and make 18. Both sides then reach 20.5 (18 + 2.5
  // and 13.5 + 7).
  const Caso casos[] = {
      {"PM-T-03",
       {"CC-D1 1202001 Marzo 2031 | -15 ~ 15", "CC-D2 1202002 Marzo 2031 | -2.5 ~ 2.5",
        "CC-G1 6105001 Marzo 2031 | 12.5 12.5 ~", "CC-G2 6105002 Marzo 2031 | 5 5 ~"}},
      // E (no account) and F (code "") sort first: their credits go to D1's line.
      {"PM-T-04",
       {"CC-D1 1202001 Abril 2031 | -18 ~ 18", "CC-D2 1202002 Abril 2031 | -2.5 ~ 2.5",
        "CC-G1 6105001 Abril 2031 | 13.5 13.5 ~", "CC-G2 6105002 Abril 2031 | 7 7 ~"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.periodo);
    w_documentos_contables& w = nuevo("10");
    // The period is switched after the document is created, because nuevo starts in March. It
    // decides both the assets' amounts and the month name used as description.
    w.wf_fijar_periodo(c.periodo);
    answer_message_box_when_title("Confirmación", 1);
    w.TriggerEvent("ue_depreciaciones_consolidado");
    EXPECT_EQ(lineas(w, true), c.despues);
    EXPECT_TRUE(cuadra(w));
    const auto boxes = avisos();
    ASSERT_EQ(boxes.size(), 2u);
    // A search that must match at position 0 is a prefix test; the rest of the text holds the
    // period name, which differs between the cases.
    EXPECT_EQ(boxes[0].rfind("Confirmación / Sobre generar detalles contables de depreciaciones consolidadas por "
                             "cuenta ",
                             0),
              0u);
    EXPECT_EQ(boxes[1], "Mensaje / Terminé de generar las depreciaciones consolidado");
  }
}

TEST_F(CopiaTest, DepreciationRefusesWhatItCannotFill) {
  // One row per way the event can end early, plus one that runs to its end without writing a line.
  // `avisos` lists the expected boxes in order, and `filas` the lines that must be there
  // afterwards.
  struct Caso {
    const char* nombre;
    bool encabezado;
    int lineas_tecleadas;  // -1: one untouched new line, then a second one
    const char* forma;
    const char* empresa;
    const char* periodo;
    int respuesta;
    std::vector<std::string> avisos;
    int filas;
  };
  const char* kRellenar = "Error / No puedo rellenar el detalle cuando ya hay registros en el asiento contable";
  // The first four rows follow the order of the checks in preparar, which come before the
  // question, so no confirmation is expected there. EMP-U has no assets and gets an error for an
  // empty list. In May the list does have rows but no positive amount, so the event finishes
  // normally with no lines.
  const Caso casos[] = {
      {"no header", false, 0, "0", "EMP-T", "PM-T-03", 1,
       {"Error / Debe completarse el encabezado antes de generar los detalles contables"}, 0},
      {"a typed line", true, 1, "0", "EMP-T", "PM-T-03", 1, {kRellenar}, 1},
      {"two untouched lines", true, -1, "0", "EMP-T", "PM-T-03", 1, {kRellenar}, 2},
      {"a VAT form", true, 0, "6", "EMP-T", "PM-T-03", 1,
       {"Error / No puedo generar depreciaciones en documentos que tienen IVA asociado"}, 0},
      {"answer No", true, 0, "0", "EMP-T", "PM-T-03", 2, {"Confirmación"}, 0},
      {"no assets", true, 0, "0", "EMP-U", "PM-T-03", 1,
       {"Confirmación", "Error / No encuentro depreciaciones para generar el detalle contable"}, 0},
      {"nothing to depreciate", true, 0, "0", "EMP-T", "PM-T-05", 1,
       {"Confirmación", "Mensaje / Terminé de generar las depreciaciones consolidado"}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Only the first case goes without nuevo, since it needs a window whose header has no row.
    w_documentos_contables& w = c.encabezado ? nuevo("10") : abrir_sin_registros("");
    DataWindow& d = *w.idw_detalle;
    if (c.lineas_tecleadas == 1) {
      d.TriggerEvent("ue_agregar_fila");
      // Setting a column moves the row from New to NewModified, and that alone makes preparar
      // refuse an entry with a single line.
      d.SetItem(1, "cuenta_contable", "CC-X");
    } else if (c.lineas_tecleadas == -1) {
      // Both rows stay untouched, so this case is refused by their number and not by their status.
      d.TriggerEvent("ue_agregar_fila");
      d.TriggerEvent("ue_agregar_fila");
    }
    // Form, period and company are set after the window is ready, so that creating the document
    // cannot overwrite them.
    w.is_forma_que_afecta_iva = c.forma;
    w.wf_fijar_periodo(c.periodo);
    gs_empresa = c.empresa;
    take_message_boxes();
    // Counted after the window is open, so its own datastores are in the figure and just those
    // left by the event would change it.
    const size_t antes = live_datastores();
    answer_message_box_when_title("Confirmación", c.respuesta);
    w.TriggerEvent("ue_depreciaciones_consolidado");
    std::vector<std::string> vistos;
    // The question contains the period name and is checked in full elsewhere, so here it is
    // shortened to its title; the other boxes are compared with their whole text.
    for (const std::string& a : avisos()) vistos.push_back(a.rfind("Confirmación", 0) == 0 ? "Confirmación" : a);
    EXPECT_EQ(vistos, c.avisos);
    EXPECT_EQ(d.RowCount(), c.filas);
    // The list is created after the question, so this matters for the last two cases: preparar has
    // to destroy an empty list itself, while a list it returns is destroyed by the event.
    EXPECT_EQ(live_datastores(), antes);
    // A run that reaches its end sets valor to 0 even when it wrote no lines; one that was refused
    // or declined must leave the 10. The case without a header has no row to read and is left out.
    if (c.nombre == std::string("nothing to depreciate")) {
      EXPECT_EQ(compare(w.idw_encabezado->GetItemDecimal(1, "valor"), Value(0)), 0);
    } else if (c.encabezado) {
      EXPECT_EQ(compare(w.idw_encabezado->GetItemDecimal(1, "valor"), Value(10)), 0);
    }
    // gs_empresa is a global that outlives the window, so it goes back to the fixture's company
    // before the next case or test opens a document.
    gs_empresa = "EMP-T";
  }
}

}  // namespace
}  // namespace tq5
