// The accounting document window against a real database: set-up in a period and a
// type, loading, saving with its checks in one transaction, and the unsaved-change
// questions.
#include "tq5win02/document/core/w_documentos_contables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// One company with a period, a journal type, a payable type whose list 1 must match the
// document total, two accounts, a stored journal document with two lines and a row in
// each application list, and an earlier invoice that documents apply to.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, base_cxx, base_cx2)
  VALUES ('TD-PA', 'EMP-T', 'PG', 'Pago a proveedor', '0', 'PA', 'PB');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-T', '1101', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-BANCO', 'EMP-T', '1102', 'Bancos', 4);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion, nombre, valor, secuencia)
  VALUES ('DOC-PREVIO', 'TD-PD', 'PM-T-03', '2031-03-02', 'A', '125', 'Factura anterior', 'Proveedor', 1500, 1);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, numero, descripcion, valor, secuencia)
  VALUES ('DOC-SIN-SERIE', 'TD-PD', 'PM-T-03', '2031-03-03', '125', 'Sin serie', 80, 2);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-1', 'TD-PD', 'PM-T-03', '2031-03-05', 'Traslado', 200, 3, '1');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad)
  VALUES ('DET-1', 'DOC-1', '1101', 'CC-CAJA', 200, 200);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad)
  VALUES ('DET-2', 'DOC-1', '1102', 'CC-BANCO', 200, -200);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor) VALUES ('AP-1', 'DOC-1', 1, 'DOC-PREVIO', 50);
INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion, cxx, idf_documento_aplicado, valor) VALUES ('AP-2', 'DOC-1', 2, 'DOC-PREVIO', 60);
)sql";

std::vector<std::string> titles(const std::vector<MessageBoxRecord>& boxes) {
  std::vector<std::string> out;
  for (const auto& b : boxes) out.push_back(b.title);
  return out;
}

// The prefix test keeps the lookups ("ws_...") in opening order and leaves out the document window
// itself, whose name starts with "w_".
std::vector<std::string> opened_lookups() {
  std::vector<std::string> out;
  for (const auto& o : opened_windows()) {
    if (o.class_name.rfind("ws_", 0) == 0) out.push_back(o.class_name);
  }
  return out;
}

class DocumentoContableTest : public documento_test::DocumentoTestBase {
 protected:
  // The base gets the rows of kFixture plus the company and period they define, so the three ids
  // here must stay in step with that SQL.
  DocumentoContableTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03"}) {}

  // The result is nullptr when the window closes itself while opening, so tests that go on to use
  // it check it first.
  w_documentos_contables* abrir(const Value& parametro) { return abrir_ventana(parametro); }

  // A window on an empty new document of `tipo` in the period.
  w_documentos_contables& nuevo(const char* tipo = "TD-PD") {
    // The lookup answers must be scripted before the window opens, because opening with an empty
    // parameter asks for the period and the type at once. Boxes shown during set-up are discarded
    // at the end, so a test counts only those it causes.
    responder_periodo_y_tipo(tipo);
    w_documentos_contables* w = abrir("");
    w->ue_nuevo();
    take_message_boxes();
    return *w;
  }

  // Adds a detail line linked to the header, which must already have its row 1. The signed amount
  // is debit minus credit with null taken as zero: no debit and a credit of 350.25 give -350.25. A
  // test that wants an inconsistent line has to overwrite the amount afterwards.
  static void linea(w_documentos_contables& w, const char* id, const char* cuenta, const Value& debe,
                    const Value& haber) {
    DataWindow& d = *w.idw_detalle;
    const int64_t fila = d.InsertRow(0);
    d.SetItem(fila, "id_detalle_de_diario", id);
    d.SetItem(fila, "idf_documento_contable", w.idw_encabezado->GetItemString(1, "id_documento_contable"));
    d.SetItem(fila, "cuenta_contable", cuenta);
    d.SetItem(fila, "debe", debe);
    d.SetItem(fila, "haber", haber);
    d.SetItem(fila, "cantidad", (debe.is_null() ? Value(0) : debe) - (haber.is_null() ? Value(0) : haber));
  }

  // Counts the whole table, fixture rows included, so callers compare with a known base or with an
  // earlier count.
  int64_t contar(const std::string& tabla) {
    return leer("SELECT COUNT(*) FROM " + tabla).as_long();
  }
};

// --- set-up --------------------------------------------------------------------------------

TEST_F(DocumentoContableTest, CancellingEitherLookupClosesWithoutMessage) {
  // An empty answer stands for a cancelled lookup. Cancelling the period must end the opening
  // before the type lookup appears, which is why the first case expects one lookup and the second
  // expects two.
  struct Caso {
    const char* periodo;
    const char* tipo;
    std::vector<std::string> lookups;
  };
  for (const Caso& c : {Caso{"", "TD-PD", {"ws_periodos_mensuales"}},
                        Caso{"PM-T-03", "", {"ws_periodos_mensuales", "ws_documentos_periodo"}}}) {
    // The lists of opened windows and boxes are compared exactly, so nothing may carry over from
    // the previous case.
    reset_runtime();
    elegir_periodo(c.periodo);
    user::stub_open("ws_documentos_periodo", user::Result::returning(c.tipo));
    EXPECT_EQ(abrir(""), nullptr) << c.periodo;
    EXPECT_EQ(opened_lookups(), c.lookups);
    EXPECT_TRUE(message_boxes().empty());
  }
}

TEST_F(DocumentoContableTest, OpeningWithoutDocumentStartsEmptyInChosenPeriodAndType) {
  elegir_periodo("PM-T-03");
  user::stub_open("ws_documentos_periodo", user::Result::returning("TD-PA"));
  w_documentos_contables* w = abrir("");
  ASSERT_NE(w, nullptr);
  // The type lookup must receive the period just chosen, since it offers the types for that
  // period.
  for (const auto& o : opened_windows()) {
    if (o.class_name == "ws_documentos_periodo") {
      EXPECT_EQ(o.string_parm, Value("PM-T-03"));
    }
  }
  // The title joins the type's name, the period's number in two digits with the fiscal year, and
  // the period's name: 3 and 2031 become "03/2031".
  EXPECT_EQ(w->Title(), "Pago a proveedor 03/2031 (Marzo 2031)");
  EXPECT_EQ(w->idw_encabezado->RowCount(), 0);
  // The class comes from base_cxx of the chosen type, "PA" in the fixture, and the tab control is
  // visible for such a type.
  EXPECT_EQ(w->is_clase_cxx_1, Value("PA"));
  EXPECT_TRUE(w->tab_cxx->Visible());
  EXPECT_EQ(w->is_formato_cuenta, "@-@@@");
  EXPECT_TRUE(message_boxes().empty());
}

TEST_F(DocumentoContableTest, OpeningWithStoredIdLoadsDocumentWithoutLookups) {
  w_documentos_contables* w = abrir("DOC-1");
  ASSERT_NE(w, nullptr);
  // The period and type are taken from the stored document, so neither lookup may open; the title
  // and is_tipo_documento below show that both were still set.
  EXPECT_TRUE(opened_lookups().empty());
  EXPECT_EQ(w->Title(), "Partida de diario 03/2031 (Marzo 2031)");
  EXPECT_EQ(w->idw_encabezado->RowCount(), 1);
  EXPECT_EQ(w->idw_encabezado->GetItemString(1, "descripcion"), Value("Traslado"));
  EXPECT_EQ(w->idw_detalle->RowCount(), 2);
  EXPECT_EQ(w->idw_cxx_1->RowCount(), 1);
  EXPECT_EQ(w->idw_cxx_2->RowCount(), 1);
  EXPECT_EQ(w->is_tipo_documento, Value("TD-PD"));
  // Loading must leave the rows unmodified, or the window would ask about unsaved changes straight
  // after opening.
  EXPECT_FALSE(w->wf_hay_cambios());
}

TEST_F(DocumentoContableTest, NewDocumentStartsInPeriodAndClearLeavesNothing) {
  w_documentos_contables& w = nuevo();
  ASSERT_EQ(w.idw_encabezado->RowCount(), 1);
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "idf_periodo_mensual"), Value("PM-T-03"));
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "idf_documento"), Value("TD-PD"));
  // The date defaults to the period's first day, fecha_inicial in the fixture, and not to the
  // current date.
  EXPECT_EQ(w.idw_encabezado->GetItemDate(1, "fecha"), Value(*Date::make(2031, 3, 1)));
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "estado_del_documento"), Value("1"));
  EXPECT_EQ(w.idw_encabezado->GetItemString(1, "usuario"), Value("ana"));
  EXPECT_EQ(w.is_marca_sesion.size(), 17u);

  // DOC-1 has rows in the header, the detail and both application lists, so the check after
  // ue_limpiar proves something for each of the four.
  w.wf_cargar_documento("DOC-1");
  w.ue_limpiar();
  for (DataWindow* d : {static_cast<DataWindow*>(w.idw_encabezado), static_cast<DataWindow*>(w.idw_detalle),
                        w.idw_cxx_1, w.idw_cxx_2}) {
    EXPECT_EQ(d->RowCount(), 0);
  }
}

// --- saving ---------------------------------------------------------------------------------

TEST_F(DocumentoContableTest, UntouchedNewHeaderIsRefusedAsEmpty) {
  w_documentos_contables& w = nuevo();
  // The line carries an amount on purpose: a filled detail must not make up for a header that
  // nobody has touched.
  linea(w, "L1", "CC-CAJA", dec("10"), Value());
  EXPECT_FALSE(w.wf_salvar_documento());
  auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Alerta");
  EXPECT_EQ(boxes[0].text, "No puedo continuar.  El registro del documento está vacío");
  // Three is the number of documents in the fixture, so the refused save has added none.
  EXPECT_EQ(contar("documentos_contables"), 3);
}

TEST_F(DocumentoContableTest, BalanceIsCheckedToTheCent) {
  // The balance is judged after rounding to two decimals. 100.005 against 100 differs by 0.005,
  // which counts as a cent and is refused in either direction; 100.004 rounds to 100.00 and
  // passes. A document without any credit line must be refused as well.
  struct Caso {
    const char* debe;
    const char* haber;  // nullptr: no credit amount
    bool guardado;
  };
  for (const Caso& c : {Caso{"100.005", "100", false}, Caso{"100", "100.005", false},
                        Caso{"100.004", "100", true}, Caso{"100", "99.99", false}, Caso{"100", nullptr, false}}) {
    reset_runtime();
    w_documentos_contables& w = nuevo();
    w.idw_encabezado->SetItem(1, "valor", dec("100"));
    // The header total stays at 100 in each case, because the check under test compares debits
    // with credits.
    linea(w, "L1", "CC-CAJA", dec(c.debe), Value());
    if (c.haber) linea(w, "L2", "CC-BANCO", Value(), dec(c.haber));
    EXPECT_EQ(w.wf_salvar_documento(), c.guardado) << c.debe << " / " << (c.haber ? c.haber : "null");
    auto boxes = take_message_boxes();
    if (!c.guardado) {
      // Exactly one box is expected, so a refusal must stop the save before any further question
      // is asked.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].title, "Error");
      EXPECT_EQ(boxes[0].text, "El asiento contable no cuadra. No se han salvado los cambios");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(DocumentoContableTest, BalancedDocumentIsStoredWithOneCommitAndReadsBackEqual) {
  w_documentos_contables& w = nuevo();
  // The id is read before saving and used below to find the stored rows, which also shows that the
  // save keeps the id given to the new document.
  const Value id = w.idw_encabezado->GetItemString(1, "id_documento_contable");
  w.idw_encabezado->SetItem(1, "valor", dec("350.25"));
  w.idw_encabezado->SetItem(1, "descripcion", "Depósito");
  linea(w, "L1", "CC-BANCO", dec("350.25"), Value());
  linea(w, "L2", "CC-CAJA", Value(), dec("350.25"));
  w.idw_detalle->InsertRow(0);  // an untouched line is dropped
  // Logging starts after the set-up, so the count below covers the save's own statements.
  tr_->set_logging(true);

  EXPECT_TRUE(w.wf_salvar_documento());
  EXPECT_TRUE(message_boxes().empty());
  int commits = 0;
  for (const auto& s : tr_->log()) commits += s.sql == "COMMIT";
  // Header and lines must share one transaction; a second COMMIT would mean that part of the
  // document could be stored without the rest.
  EXPECT_EQ(commits, 1);
  EXPECT_FALSE(w.wf_hay_cambios());

  EXPECT_EQ(leer("SELECT descripcion FROM documentos_contables WHERE id_documento_contable = ?", {id}),
            Value("Depósito"));
  // Amounts are compared by value through compare, because the database returns them with more
  // decimals than the literal.
  EXPECT_EQ(compare(leer("SELECT valor FROM documentos_contables WHERE id_documento_contable = ?", {id}),
                    dec("350.25")),
            0);
  // The fixture uses sequence numbers 1 to 3 in this period, so the new document gets 4.
  EXPECT_EQ(leer("SELECT secuencia FROM documentos_contables WHERE id_documento_contable = ?", {id}).as_long(), 4);
  // Three lines were inserted in the window, but the untouched one must not reach the table.
  EXPECT_EQ(leer("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", {id}).as_long(), 2);
  EXPECT_EQ(compare(leer("SELECT cantidad FROM detalles_de_diario WHERE id_detalle_de_diario = 'L2'"),
                    dec("-350.25")),
            0);
}

// --- a save failing at each of its points --------------------------------------------------

// The two saves: a new document of the payable type (its number, the header, two lines and
// a row in each application list) and the stored DOC-1 edited (the header and a line
// changed, its other line replaced, its list 1 row changed, its list 2 row replaced).
enum class Guardado { Nuevo, Editado };

// A point of a save: the statement that fails (its place among the save's statements and
// how its SQL starts; the entry-number read is named by its catalogue name), or the COMMIT.
struct PuntoDeFalla {
  // Serves as the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* nombre;
  Guardado guardado;
  // Counted from 1 in the order in which the save sends its statements.
  int sentencia;  // 0: the COMMIT
  // Compared as a prefix with the statement that really failed, so a wrong position in the table
  // is noticed.
  const char* empieza;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PuntoDeFalla& p, std::ostream* os) { *os << p.nombre; }

// The table fixes the order of a save: for a new document the number is read first, then header,
// lines, list 1 and list 2. Within an edited list, deletes come before updates and updates before
// inserts. If the save gains, loses or reorders a statement, the positions here must be changed
// with it.
const PuntoDeFalla kPuntosDeFalla[] = {
    {"NewNumberRead", Guardado::Nuevo, 1, "siguiente_secuencia_del_periodo"},
    {"NewHeader", Guardado::Nuevo, 2, "INSERT INTO documentos_contables"},
    {"NewFirstLine", Guardado::Nuevo, 3, "INSERT INTO detalles_de_diario"},
    {"NewSecondLine", Guardado::Nuevo, 4, "INSERT INTO detalles_de_diario"},
    {"NewList1Row", Guardado::Nuevo, 5, "INSERT INTO aplicaciones"},
    {"NewList2Row", Guardado::Nuevo, 6, "INSERT INTO aplicaciones"},
    {"NewCommit", Guardado::Nuevo, 0, "COMMIT"},
    {"EditedHeaderUpdate", Guardado::Editado, 1, "UPDATE documentos_contables"},
    {"EditedLineDelete", Guardado::Editado, 2, "DELETE FROM detalles_de_diario"},
    {"EditedLineUpdate", Guardado::Editado, 3, "UPDATE detalles_de_diario"},
    {"EditedLineInsert", Guardado::Editado, 4, "INSERT INTO detalles_de_diario"},
    {"EditedList1Update", Guardado::Editado, 5, "UPDATE aplicaciones"},
    {"EditedList2Delete", Guardado::Editado, 6, "DELETE FROM aplicaciones"},
    {"EditedList2Insert", Guardado::Editado, 7, "INSERT INTO aplicaciones"},
    {"EditedCommit", Guardado::Editado, 0, "COMMIT"},
};

// Joins the window helpers of the fixture with a failure point as parameter, so each point runs as
// a separate test with its own set-up.
class SaveFailingAt : public DocumentoContableTest, public ::testing::WithParamInterface<PuntoDeFalla> {
 protected:
  // Every row of the three tables, in key order, as text: what the database holds.
  std::vector<std::string> tablas() {
    // The tables are read over a second connection, so the result shows what was committed and not
    // what the window's transaction has pending.
    auto otra = db_->connect();
    std::vector<std::string> out;
    // The first letter tells the tables apart: D for documents, L for lines, A for applications.
    // COALESCE is needed because joining a null into the text would turn the whole row into null.
    for (const char* sql :
         {"SELECT 'D ' || id_documento_contable || ' ' || COALESCE(descripcion, '-') || ' ' || valor || ' ' || "
          "COALESCE(secuencia, -1) FROM documentos_contables ORDER BY id_documento_contable",
          "SELECT 'L ' || id_detalle_de_diario || ' ' || idf_documento_contable || ' ' || COALESCE(descripcion, '-') || "
          "' ' || cantidad FROM detalles_de_diario ORDER BY id_detalle_de_diario",
          "SELECT 'A ' || id_aplicacion || ' ' || idf_documento_aplicacion || ' ' || cxx || ' ' || valor "
          "FROM aplicaciones ORDER BY id_aplicacion"}) {
      otra->execute(sql, {}, [&](SqlRow row) {
        out.push_back(row[0].to_display());
        return true;
      });
    }
    return out;
  }

  // The status of every row of the four lists, and how many rows each has deleted.
  static std::vector<std::string> estados(w_documentos_contables& w) {
    // Each list gives its deleted count, a colon and one number per remaining row. After the edits
    // made by preparar, the detail starts with "1:" and has two statuses, for DET-1 and the new
    // LN. Comparing these texts before and after a failed save shows whether any pending change
    // was lost.
    std::vector<std::string> out;
    for (DataWindow* d : {static_cast<DataWindow*>(w.idw_encabezado), static_cast<DataWindow*>(w.idw_detalle),
                          w.idw_cxx_1, w.idw_cxx_2}) {
      std::string s = std::to_string(d->DeletedCount()) + ":";
      for (int64_t r = 1; r <= d->RowCount(); ++r) {
        s += std::to_string(static_cast<int>(d->GetItemStatus(r, 0, DWBuffer::Primary)));
      }
      out.push_back(s);
    }
    return out;
  }

  // The row applies the document to DOC-PREVIO. The caller must pass the cxx that belongs to the
  // list, 1 or 2, since the row's place in a list does not set it.
  static void aplicacion(DataWindow& lista, const char* id, const Value& documento, int cxx, const char* valor) {
    const int64_t fila = lista.InsertRow(0);
    lista.SetItem(fila, "id_aplicacion", id);
    lista.SetItem(fila, "idf_documento_aplicacion", documento);
    lista.SetItem(fila, "cxx", cxx);
    lista.SetItem(fila, "idf_documento_aplicado", "DOC-PREVIO");
    lista.SetItem(fila, "valor", dec(valor));
  }

  // The window holding the save's changes, and what the tables hold once it is stored.
  w_documentos_contables& preparar(Guardado guardado, std::vector<std::string>& guardadas) {
    // The expectation starts from the present content of the tables; each branch below then adds
    // or rewrites the rows its save will change.
    guardadas = tablas();
    w_documentos_contables& w = guardado == Guardado::Nuevo ? nuevo("TD-PA") : *abrir("DOC-1");
    if (guardado == Guardado::Nuevo) {
      // The id is generated when the document is created, so the expected rows have to be built
      // from it.
      const Value id = w.idw_encabezado->GetItemString(1, "id_documento_contable");
      w.idw_encabezado->SetItem(1, "valor", dec("10"));
      w.idw_encabezado->SetItem(1, "descripcion", "Nuevo");
      linea(w, "L1", "CC-BANCO", dec("10"), Value());
      linea(w, "L2", "CC-CAJA", Value(), dec("10"));
      // List 1 adds up to 10, the same as the document, so the save asks nothing about the total.
      // List 2 holds 5, which raises no question for a type whose second class is "PB".
      aplicacion(*w.idw_cxx_1, "AP-N1", id, 1, "10");
      aplicacion(*w.idw_cxx_2, "AP-N2", id, 2, "5");
      const std::string d = id.as_string();
      // These texts must match the queries in tablas: six decimals, "-" for a null description,
      // and 4 as the next sequence number. L2 is a credit, hence its -10.000000.
      for (std::string fila : {"D " + d + " Nuevo 10.000000 4", "L L1 " + d + " - 10.000000", "L L2 " + d + " - -10.000000",
                               "A AP-N1 " + d + " 1 10.000000", "A AP-N2 " + d + " 2 5.000000"}) {
        guardadas.push_back(fila);
      }
    } else {
      // Together the edits below force each statement listed for the edited save. The new line LN
      // credits the same 200 as the deleted DET-2, so the entry still balances against DET-1 and
      // the save gets past its checks.
      w.idw_encabezado->SetItem(1, "descripcion", "Editado");
      w.idw_detalle->SetItem(1, "descripcion", "editada");
      w.idw_detalle->DeleteRow(2);
      linea(w, "LN", "CC-BANCO", Value(), dec("200"));
      w.idw_cxx_1->SetItem(1, "valor", dec("75"));
      w.idw_cxx_2->DeleteRow(1);
      aplicacion(*w.idw_cxx_2, "AP-N", "DOC-1", 2, "60");
      std::vector<std::string> despues;
      // Rows are recognised by letter and id, with the trailing space keeping "DOC-1" from
      // matching a longer id. DET-2 and AP-2 are left out because the save deletes them, and rows
      // of other documents pass unchanged.
      for (const std::string& fila : guardadas) {
        if (fila.rfind("D DOC-1 ", 0) == 0) despues.push_back("D DOC-1 Editado 200.000000 3");
        else if (fila.rfind("L DET-1 ", 0) == 0) despues.push_back("L DET-1 DOC-1 editada 200.000000");
        else if (fila.rfind("A AP-1 ", 0) == 0) despues.push_back("A AP-1 DOC-1 1 75.000000");
        else if (fila.rfind("L DET-2 ", 0) != 0 && fila.rfind("A AP-2 ", 0) != 0) despues.push_back(fila);
      }
      despues.push_back("L LN DOC-1 - -200.000000");
      despues.push_back("A AP-N DOC-1 2 60.000000");
      guardadas = despues;
    }
    // Boxes from opening the window are dropped, so the test sees those of the save alone.
    take_message_boxes();
    return w;
  }
};

// Whatever statement of the save fails, or the COMMIT: false, the database's text in a box,
// nothing in any of the three tables, every status kept; the next save stores it all once.
TEST_P(SaveFailingAt, KeepsDatabaseAndStatusesAndTheNextSaveStoresOnce) {
  const PuntoDeFalla& p = GetParam();
  std::vector<std::string> guardadas;
  w_documentos_contables& w = preparar(p.guardado, guardadas);
  // Both snapshots are taken with the edits already in the window but before the save, so they
  // describe the state a failed save has to return to.
  const std::vector<std::string> antes = tablas();
  const std::vector<std::string> estados_antes = estados(w);
  // Logging begins and the failure is set up after preparar, so the statements that opened the
  // window are not counted as part of the save.
  tr_->set_logging(true);
  if (p.sentencia == 0) {
    tr_->fail_next_commit("falla inyectada");
  } else {
    tr_->fail_statement(p.sentencia, "falla inyectada");
  }

  EXPECT_FALSE(w.wf_salvar_documento());
  std::string fallida;
  for (const auto& s : tr_->log()) {
    // Takes the first entry that ended in an error. A catalogue statement is identified by its
    // name, the others by their SQL, which is the form the table of points uses.
    if (s.sqlcode != 0 && fallida.empty()) fallida = s.name.empty() ? s.sql : s.name;
  }
  // Confirms that the injected failure hit the intended statement; otherwise the checks below
  // could pass for a different point.
  EXPECT_EQ(fallida.rfind(p.empieza, 0), 0u) << fallida;
  // The rollback must be the last thing sent: any statement after it would fall outside the failed
  // transaction.
  EXPECT_EQ(tr_->log().back().sql, "ROLLBACK");
  EXPECT_EQ(tablas(), antes);
  // Rows marked as stored after a failed save would be skipped by the next one, so statuses and
  // deleted counts must be exactly as before.
  EXPECT_EQ(estados(w), estados_antes);
  bool razon = false;
  for (const auto& b : take_message_boxes()) razon = razon || b.text.find("falla inyectada") != std::string::npos;
  EXPECT_TRUE(razon);

  tr_->clear_log();
  // The same window is saved again without repeating the edits, so what is stored now can come
  // only from the changes it kept.
  EXPECT_TRUE(w.wf_salvar_documento());
  for (const auto& b : take_message_boxes()) ADD_FAILURE() << b.title << ": " << b.text;
  // Both sides are sorted because the expected new rows were appended at the end, while tablas
  // returns them in key order. A row stored twice would still show up as an extra element.
  std::sort(guardadas.begin(), guardadas.end());
  std::vector<std::string> ahora = tablas();
  std::sort(ahora.begin(), ahora.end());
  EXPECT_EQ(ahora, guardadas);
  EXPECT_FALSE(w.wf_hay_cambios());
}

// The generator uses the point's name in place of an index, so a failing test says which statement
// it concerns.
INSTANTIATE_TEST_SUITE_P(EveryPoint, SaveFailingAt, ::testing::ValuesIn(kPuntosDeFalla),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DocumentoContableTest, EditPendingInList2IsStoredByF11) {
  w_documentos_contables* w = abrir("DOC-1");
  ASSERT_NE(w, nullptr);
  DataWindow& lista = *w->idw_cxx_2;
  ASSERT_EQ(user::focus_cell(lista, 1, "valor"), 1);
  // The check that follows proves that the buffer still holds 60; without it the test could pass
  // with an edit that had already been accepted.
  user::type_in_cell(lista, "75");  // typed, not yet accepted
  EXPECT_TRUE(lista.GetItemDecimal(1, "valor").as_decimal() == *Decimal::parse("60"));
  // F11 only posts the save event, so the queue has to run before anything is stored. By then the
  // pending text must have been accepted, or the old 60 would be written.
  user::press_key(lista, vk::F11);
  run_until_idle();
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(compare(leer("SELECT valor FROM aplicaciones WHERE id_aplicacion = 'AP-2'"), dec("75")), 0);
  EXPECT_FALSE(w->wf_hay_cambios());
}

TEST_F(DocumentoContableTest, AppliedTotalShortOfDocumentAsksAndNoStopsTheSave) {
  // Answer 2, "No", runs first and must store nothing; answer 1, "Yes", must store the document
  // with its application row.
  for (int respuesta : {2, 1}) {
    reset_runtime();
    w_documentos_contables& w = nuevo("TD-PA");
    w.idw_encabezado->SetItem(1, "valor", dec("250"));
    // The lines balance at 250, so the difference in list 1 is the one thing left for the save to
    // ask about.
    linea(w, "L1", "CC-BANCO", dec("250"), Value());
    linea(w, "L2", "CC-CAJA", Value(), dec("250"));
    const int64_t fila = w.idw_cxx_1->InsertRow(0);
    w.idw_cxx_1->SetItem(fila, "id_aplicacion", "AP-N" + std::to_string(respuesta));
    w.idw_cxx_1->SetItem(fila, "idf_documento_aplicacion", w.idw_encabezado->GetItemString(1, "id_documento_contable"));
    w.idw_cxx_1->SetItem(fila, "cxx", 1);
    // 200 against a document total of 250 leaves 50 unapplied, which triggers the question.
    w.idw_cxx_1->SetItem(fila, "valor", dec("200"));
    // Counted after the row is in the window but before the save, so the final comparison measures
    // the save alone.
    const int64_t antes = contar("aplicaciones");
    answer_message_box_when_title("Alerta CxP/C 1", respuesta);

    EXPECT_EQ(w.wf_salvar_documento(), respuesta == 1);
    auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);  // list 2 is of kind "PB": no question
    EXPECT_EQ(boxes[0].text,
              "El total del documento (250.00) no coincide con el total abonado CxP/C 1 (200.00) "
              "¿Está seguro que desea grabar la información?");
    EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
    // The second button is the default, so pressing Enter without reading does not store a
    // mismatched total.
    EXPECT_EQ(boxes[0].default_button, 2);
    EXPECT_EQ(contar("aplicaciones"), antes + (respuesta == 1 ? 1 : 0));
  }
}

TEST_F(DocumentoContableTest, SignedAmountIsRepairedFromDebitAndCredit) {
  struct Caso {
    // The last value is the amount expected in the window after the save, given the three before
    // it.
    Value debe, haber, cantidad, esperada;
    bool alerta;
  };
  const Value nulo;
  // The signed amount must equal debit minus credit. 100 and 40 with no amount give 60; 50 with
  // neither debit nor credit becomes 0; both count as repairs and alert. A correct -120 stays
  // silent, and a line with all three null is left null.
  for (const Caso& c : {Caso{dec("100"), dec("40"), nulo, dec("60"), true},
                        Caso{dec("100"), nulo, nulo, dec("100"), true},
                        Caso{nulo, nulo, dec("50"), dec("0"), true},
                        Caso{nulo, dec("120"), dec("-120"), dec("-120"), false},
                        Caso{nulo, nulo, nulo, nulo, false}}) {
    reset_runtime();
    w_documentos_contables& w = nuevo();
    w.wf_cargar_documento("DOC-1");
    DataWindow& d = *w.idw_detalle;
    d.SetItem(1, "debe", c.debe);
    d.SetItem(1, "haber", c.haber);
    d.SetItem(1, "cantidad", c.cantidad);
    // The second line gets the credit that balances the first, so the entry is even in each case:
    // 100 and 40 need a credit of 60, while a lone credit of 120 needs one of -120.
    const Value resto = (c.debe.is_null() ? Value(dec("0")) : c.debe) - (c.haber.is_null() ? Value(dec("0")) : c.haber);
    d.SetItem(2, "haber", resto);
    // This amount already agrees with its credit, so the second line causes no alert and the count
    // below belongs to the first.
    d.SetItem(2, "cantidad", -resto);
    // The result is ignored because the repair is read from the window's row, not from the
    // database.
    w.wf_salvar_documento();
    const Value cantidad = d.GetItemDecimal(1, "cantidad");
    if (c.esperada.is_null()) {
      EXPECT_TRUE(cantidad.is_null());
    } else {
      EXPECT_EQ(compare(cantidad, c.esperada), 0) << c.esperada.to_display();
    }
    int alertas = 0;
    for (const auto& b : take_message_boxes()) {
      // Boxes with other titles do not concern the repair and are not counted.
      if (b.title != "Alerta") continue;
      ++alertas;
      EXPECT_EQ(b.text,
                "He tenido que hacer una corrección que implica que hay que hacer una revisión del programa.\r\n\r\n"
                "Por favor reporte a Vantor al correo soporte@vantor.com.gt el mensaje");
    }
    EXPECT_EQ(alertas, c.alerta ? 1 : 0) << c.esperada.to_display();
  }
}

// --- unsaved-change check -----------------------------------------------------------------

TEST_F(DocumentoContableTest, EveryKindOfChangeInAnyListAsks) {
  struct Caso {
    const char* nombre;
    std::function<void(w_documentos_contables&)> cambio;
    bool pregunta;
  };
  // The cases cover edits in the four lists and a deletion, which leaves no modified row and shows
  // only in the deleted count. An inserted line that nobody has filled in must not count as a
  // change.
  const std::vector<Caso> casos = {
      {"header edit", [](auto& w) { w.idw_encabezado->SetItem(1, "descripcion", "otra"); }, true},
      {"line edit", [](auto& w) { w.idw_detalle->SetItem(1, "descripcion", "otra"); }, true},
      {"line deleted", [](auto& w) { w.idw_detalle->DeleteRow(1); }, true},
      {"list 1 edit", [](auto& w) { w.idw_cxx_1->SetItem(1, "descripcion", "otra"); }, true},
      {"list 2 edit", [](auto& w) { w.idw_cxx_2->SetItem(1, "descripcion", "otra"); }, true},
      {"untouched new line", [](auto& w) { w.idw_detalle->InsertRow(0); }, false},
  };
  for (const Caso& c : casos) {
    reset_runtime();
    // The save question is recorded by the host and the closing one as a message box, so both
    // records must start empty for each case.
    reset_host_windows();
    w_documentos_contables* w = abrir("DOC-1");
    ASSERT_NE(w, nullptr);
    c.cambio(*w);
    answer_message_box_when_title(std::string(kTituloPregunta), 2);
    // Answering "No" returns 1: the caller may go on and the changes stay unsaved. An unchanged
    // document gives the same result without a question.
    EXPECT_EQ(w->wf_preguntar_salvar(false), 1) << c.nombre;
    EXPECT_EQ(host_questions().size(), c.pregunta ? 1u : 0u) << c.nombre;

    answer_message_box_when_title("Confirmación", 2);
    take_message_boxes();
    // The changes are still pending after the "No" above, so closing has to ask again. Answer 2
    // then keeps the window open, reported as -1; the untouched line lets it close with 1.
    EXPECT_EQ(user::close_from_outside(*w), c.pregunta ? -1 : 1) << c.nombre;
    EXPECT_EQ(message_boxes().size(), c.pregunta ? 1u : 0u) << c.nombre;
  }
}

TEST_F(DocumentoContableTest, SavePromptFollowsOperationOrigin) {
  w_documentos_contables* w = abrir("DOC-1");
  ASSERT_NE(w, nullptr);
  w->idw_encabezado->SetItem(1, "descripcion", "otra");

  // With "M" the question comes as an ordinary message box and the host records none; further
  // down, "T" sends it through the host with its own captions.
  w->is_operacion = "M";
  answer_message_box(2);
  EXPECT_EQ(w->wf_preguntar_salvar(true), -1);
  auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Confirmación");
  EXPECT_EQ(boxes[0].text, "Hay cambios que no se han salvado. ¿Desea salvar los cambios en el documento actual?");
  EXPECT_EQ(boxes[0].default_button, 1);
  EXPECT_TRUE(host_questions().empty());

  w->is_operacion = "T";
  // DET-1 now debits 999 against a credit of 200. Answering "Si" therefore starts a save that
  // fails its balance check, and the method must return -1 so that the caller does not discard the
  // document.
  w->idw_detalle->SetItem(1, "debe", dec("999"));  // unbalanced: the save refuses
  answer_message_box(1);
  EXPECT_EQ(w->wf_preguntar_salvar(false), -1);
  ASSERT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(host_questions()[0].captions, (std::vector<std::string>{"Si", "No"}));
  EXPECT_EQ(host_questions()[0].default_button, 1);
  boxes = take_message_boxes();
  // The question itself is the first of the three boxes; the balance refusal and the notice that
  // the document was not saved follow in that order.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].text, "El asiento contable no cuadra. No se han salvado los cambios");
  EXPECT_EQ(boxes[2].title, "Error");
  EXPECT_EQ(boxes[2].text, "No se pudo salvar el documento actual");
}

// --- applied documents and relays ----------------------------------------------------------

TEST_F(DocumentoContableTest, AppliedDocumentFillsTheCurrentRow) {
  w_documentos_contables* w = abrir("DOC-1");
  ASSERT_NE(w, nullptr);
  // The methods write into the current row, so one has to be set in each list before they are
  // called.
  w->idw_cxx_1->SetRow(1);
  w->idw_cxx_2->SetRow(1);
  EXPECT_EQ(w->wf_aplicar_documento_cxx_1("DOC-PREVIO"), 1);
  // Series and number are joined with a hyphen, "A" and "125" giving "A-125". A document without a
  // series shows its bare number, with no leading hyphen, as list 2 checks below.
  EXPECT_EQ(w->idw_cxx_1->GetItemString(1, "serie_y_numero"), Value("A-125"));
  EXPECT_EQ(w->idw_cxx_1->GetItemString(1, "aplicado_descripcion"), Value("Factura anterior"));
  EXPECT_EQ(compare(w->idw_cxx_1->GetItemDecimal(1, "aplicado_valor"), dec("1500")), 0);
  EXPECT_EQ(w->wf_aplicar_documento_cxx_2("DOC-SIN-SERIE"), 1);
  EXPECT_EQ(w->idw_cxx_2->GetItemString(1, "serie_y_numero"), Value("125"));
  EXPECT_EQ(w->idw_cxx_2->GetItemString(1, "idf_documento_aplicado"), Value("DOC-SIN-SERIE"));
  EXPECT_TRUE(message_boxes().empty());

  // Both methods return -1 for an unknown id, but list 1 does so silently and list 2 shows one
  // box.
  EXPECT_EQ(w->wf_aplicar_documento_cxx_1("NO-EXISTE"), -1);
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_EQ(w->wf_aplicar_documento_cxx_2("NO-EXISTE"), -1);
  EXPECT_EQ(titles(message_boxes()), std::vector<std::string>{"Error"});
  // The failed call must leave the row as the previous one filled it.
  EXPECT_EQ(w->idw_cxx_2->GetItemString(1, "serie_y_numero"), Value("125"));
}

TEST_F(DocumentoContableTest, AccountRelayGivesNullForUnknownCode) {
  w_documentos_contables* w = abrir("DOC-1");
  ASSERT_NE(w, nullptr);
  // Called by name through TriggerEvent, the relay turns account code 1101 into its id; the direct
  // call below must give null for a code that does not exist.
  EXPECT_EQ(w->TriggerEvent("wf_llamar_global_1", {Value("1101")}), Value("CC-CAJA"));
  EXPECT_TRUE(w->wf_llamar_global_1("9999").is_null());
  answer_message_box(1);
  // The second relay shows a message box: its first argument becomes the title, and the button
  // pressed comes back as the result.
  EXPECT_EQ(w->wf_llamar_global_2("Cuenta contable", "No existe"), 1);
  EXPECT_EQ(message_boxes().back().title, "Cuenta contable");
}

}  // namespace
}  // namespace tq5
