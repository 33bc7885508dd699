// The journal lines and the two application lists of the accounting document window,
// driven by keys as a user would, against a real database.
#include "tq5win02/document/lines/w_documentos_contables_listas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/testing/documento_test_base.h"

namespace tq5 {
namespace {

using namespace script;
using documento_test::dec;

// A company with a period; a journal type, a type that locks lines of earlier sessions,
// a type with two application lists and an invoice type that opens a receivable in
// list 1 and a payable in list 2; a detail and a summary account; two stored documents
// whose lines come from an earlier session (the journal entry's NIT is CF), and an
// invoice to apply to.
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre, simbolo) VALUES ('GTQ', 'Quetzal', 'Q');
INSERT INTO empresas (id_empresa, nit, nombre, idf_moneda_local) VALUES ('EMP-T', '1234567', 'Empresa de Prueba', 'GTQ');
INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano_fiscal, nombre_corto) VALUES ('PA-T', 'EMP-T', 2031, '2031');
INSERT INTO periodos_mensuales (id_periodo_mensual, idf_empresa, idf_periodo_anual, correlativo, nombre, fecha_inicial)
  VALUES ('PM-T-03', 'EMP-T', 'PA-T', 3, 'Marzo 2031', '2031-03-01');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva)
  VALUES ('TD-PD', 'EMP-T', 'PD', 'Partida de diario', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, bloqueo_sesion)
  VALUES ('TD-BL', 'EMP-T', 'PB', 'Partida bloqueada', '0', '1');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, base_cxx, base_cx2)
  VALUES ('TD-PA', 'EMP-T', 'PG', 'Pago', '0', 'CA', 'PA');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, base_cxx, base_cx2)
  VALUES ('TD-FA', 'EMP-T', 'FA', 'Factura', '0', 'CB', 'PB');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-CAJA', 'EMP-T', '1101', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-BANCO', 'EMP-T', '1102', 'Bancos', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel, totalizadora) VALUES ('CC-ACTIVO', 'EMP-T', '1000', 'Activo', 1, 'S');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, serie, numero, descripcion, valor, secuencia, nit_cxx)
  VALUES ('DOC-PREVIO', 'TD-FA', 'PM-T-03', '2031-03-02', 'A', '125', 'Factura anterior', 1500, 1, 'CF');
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-1', 'TD-BL', 'PM-T-03', '2031-03-05', 'Traslado', 200, 2, '1');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad, marca_de_tiempo)
  VALUES ('DET-1', 'DOC-1', '1101', 'CC-CAJA', 200, 200, 'VIEJA');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad)
  VALUES ('DET-2', 'DOC-1', '1102', 'CC-BANCO', 200, -200);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, fecha, nit, descripcion, valor, secuencia, estado_del_documento)
  VALUES ('DOC-2', 'TD-PD', 'PM-T-03', '2031-03-06', 'CF', 'Ajuste', 75, 3, '1');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, debe, cantidad, marca_de_tiempo)
  VALUES ('DET-3', 'DOC-2', '1101', 'CC-CAJA', 75, 75, 'VIEJA');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, cuenta_contable, haber, cantidad, marca_de_tiempo)
  VALUES ('DET-4', 'DOC-2', '1102', 'CC-BANCO', 75, -75, 'VIEJA');
)sql";

// A default-built Value is null. The case tables use it both for an amount that is absent from a
// row and for an expected valor that must stay untouched.
const Value kNulo;

// Nulls are settled before compare is called: two nulls are equal, and a null beside an amount is
// a mismatch. An expected null therefore fails against a stored 0, which matters for debe and
// haber, where an empty side and a zero side are different results.
bool igual(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  return compare(a, b) == 0;
}

// The events fired on the window or its header since the log was cleared, "T name"
// for triggered and "P name" for posted ones ("P idw_encabezado.name" on the header).
std::vector<std::string> ordenes() {
  // Builds its result from the shared event log, keeping the order of firing. An event whose
  // target is one of the three lists is dropped, so a key that acts on its own list alone leaves
  // the result empty. Clear the log right before the key under test, because earlier window events
  // would otherwise come first.
  std::vector<std::string> out;
  for (const auto& e : event_log()) {
    if (e.kind != EventRecord::Kind::Triggered && e.kind != EventRecord::Kind::Posted) continue;
    const char* k = e.kind == EventRecord::Kind::Triggered ? "T " : "P ";
    if (e.target == "w_documentos_contables") out.push_back(k + e.name);
    if (e.target == "w_documentos_contables.idw_encabezado") out.push_back(k + std::string("idw_encabezado.") + e.name);
  }
  return out;
}

// The key-map tests compare just the front of the log, so events that follow the first one do not
// affect them. An empty string means that the key reached neither the window nor its header.
std::string primera_orden() {
  const auto o = ordenes();
  return o.empty() ? std::string() : o.front();
}

// Shared set-up for the tests below. The normal path is nuevo() for a window on an unsaved
// document and then, for journal lines, con_linea() for its first line. Both drop the message
// boxes that the set-up left behind, so a test can count its own boxes from zero.
class ListasTest : public documento_test::DocumentoTestBase {
 protected:
  ListasTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-T", .periodo = "PM-T-03"}) {}

  // An empty parameter opens the window without a stored document, as nuevo() does before it calls
  // ue_nuevo. A document id such as DOC-1 opens the window straight on that document, with no new
  // document started first.
  w_documentos_contables* abrir(const Value& parametro) { return abrir_ventana(parametro); }

  // A window on a new document of `tipo`, its header given a description.
  w_documentos_contables& nuevo(const char* tipo = "TD-PD") {
    // Many tests call this once per table row, so each call starts by resetting the state the
    // previous case left. Take a new window reference from every call and do not go back to one
    // from before it.
    reset_all();
    // The answers for period and type are prepared before the window opens and before ue_nuevo
    // runs. The type decides what can be tested: TD-PD is a plain journal entry, and TD-PA has the
    // two application lists.
    responder_periodo_y_tipo(tipo);
    w_documentos_contables* w = abrir("");
    EXPECT_NE(w, nullptr);
    w->ue_nuevo();
    // Lets the events that ue_nuevo posted run before the header is touched.
    run_until_idle();
    // The first line of each list copies this text, since there is no earlier line to copy from;
    // the tests look for it there. The edit also leaves the header with pending changes, so a test
    // that expects F4 to start another document has to call ResetUpdate first.
    w->idw_encabezado->SetItem(1, "descripcion", "Depósito");
    take_message_boxes();
    return *w;
  }

  // The journal lines of a new document holding one line, the cursor on `columna`.
  DataWindow& con_linea(w_documentos_contables& w, const char* columna = "cuenta") {
    DataWindow& d = *w.idw_detalle;
    user::focus_cell(d, 1, "cuenta");
    run_until_idle();
    EXPECT_EQ(d.RowCount(), 1);
    user::focus_cell(d, 1, columna);
    clear_event_log();
    take_message_boxes();
    return d;
  }
};

// --- journal lines ---------------------------------------------------------------------

TEST_F(ListasTest, AccountAmountEnterThenF5GivesBalancedEntryThatIsSaved) {
  w_documentos_contables& w = nuevo();
  const Value documento = w.idw_encabezado->GetItemString(1, "id_documento_contable");
  w.idw_encabezado->SetItem(1, "valor", dec("250.5"));
  DataWindow& d = *w.idw_detalle;

  // The first focus on the empty list starts exactly one line.
  user::focus_cell(d, 1, "cuenta");
  run_until_idle();
  ASSERT_EQ(d.RowCount(), 1);
  // 2 is the number of the journal list; the application lists use 3 and 4.
  EXPECT_EQ(w.ii_dw_activo, 2);
  EXPECT_EQ(d.GetItemString(1, "idf_documento_contable"), documento);
  // The line carries the stamp of the current editing session. This is what later tells it apart
  // from a line of an earlier session, whose amounts a locking document type protects.
  EXPECT_EQ(d.GetItemString(1, "marca_de_tiempo"), Value(w.is_marca_sesion));
  EXPECT_EQ(d.GetItemString(1, "descripcion"), Value("Depósito"));

  user::type_in_cell(d, "1101");
  // Enter accepts the typed code first, so itemchanged looks it up and fills cuenta_contable, and
  // then moves on as Tab would. The 1 it returns marks the key as handled by an Enter rule.
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  EXPECT_EQ(d.GetColumnName(), "descripcion");
  EXPECT_EQ(w.st_campo->Text(), "det.descripcion");
  user::press_key(d, vk::Enter);
  EXPECT_EQ(d.GetColumnName(), "debe");
  user::type_in_cell(d, "250.5");
  // On debe of the last line Enter does not go on to haber: with an amount typed it completes the
  // line and adds the next one. The cursor moves to the new account field through a posted event,
  // so the position is checked only after run_until_idle.
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  run_until_idle();

  // The amount reached the first line and a second line waits on its account.
  EXPECT_EQ(d.GetItemString(1, "cuenta_contable"), Value("CC-CAJA"));
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "debe"), dec("250.5")));
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "cantidad"), dec("250.5")));
  ASSERT_EQ(d.RowCount(), 2);
  EXPECT_EQ(d.GetRow(), 2);
  EXPECT_EQ(d.GetColumnName(), "cuenta");
  EXPECT_NE(d.GetItemString(2, "id_detalle_de_diario"), d.GetItemString(1, "id_detalle_de_diario"));
  EXPECT_TRUE(d.GetItemDecimal(2, "cantidad").is_null());

  user::type_in_cell(d, "1102");
  user::press_key(d, vk::Enter);
  user::press_key(d, vk::Enter);
  // Two Enters have brought the cursor to debe, yet the entry lacks a credit, so F5 moves to haber
  // and writes the amount there. It returns 0, unlike Enter. Afterwards por_aplicar_cargos must be
  // 0, which means that nothing is left to balance.
  EXPECT_EQ(user::press_key(d, vk::F5), 0);
  EXPECT_EQ(d.GetColumnName(), "haber");
  EXPECT_EQ(d.GetText(), "250.50");
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "haber"), dec("250.5")));
  EXPECT_TRUE(d.GetItemDecimal(2, "debe").is_null());
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "cantidad"), dec("-250.5")));
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "por_aplicar_cargos"), dec("0")));

  user::press_key(d, vk::F11);
  // F11 only posts the save, so the database must not be read before the queue has run.
  run_until_idle();
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_FALSE(w.wf_hay_cambios());
  // Read from the database and not from the window, so that the test proves what was stored: two
  // lines whose cantidad values cancel out, 250.5 and -250.5.
  EXPECT_EQ(leer("SELECT COUNT(*) FROM detalles_de_diario WHERE idf_documento_contable = ?", {documento}).as_long(), 2);
  EXPECT_TRUE(igual(leer("SELECT SUM(cantidad) FROM detalles_de_diario WHERE idf_documento_contable = ?", {documento}),
                    dec("0")));
  EXPECT_EQ(leer("SELECT cuenta_contable FROM detalles_de_diario WHERE idf_documento_contable = ? AND haber = 250.5",
                 {documento}),
            Value("CC-BANCO"));
}

// A code whose summary flag cannot be read is refused too, with the database's text.
TEST_F(ListasTest, TypedAccountCodeIsLookedUpAndUnknownOrSummaryCodesAreRefused) {
  // One typed code with its expected outcome. mensaje decides the branch: with a text the code
  // must be refused, with nullptr it must be accepted and resolve to id.
  struct Caso {
    const char* tecleado;
    const char* mensaje;  // nullptr: accepted
    const char* id;
    const char* falla = nullptr;  // the statement that fails
  };
  // The messages show the code through the account mask, so 9999 appears as 9-999. The last case
  // has blanks around the code and must still find CC-CAJA. The third case uses an account that is
  // otherwise valid, so its refusal can come only from the failed statement.
  for (const Caso& c : {Caso{"9999", "No encuentro la cuenta 9-999", nullptr},
                        Caso{"1000", "La cuenta contable 1-000 es totalizadora. No se puede utilizar en detalles contables",
                             nullptr},
                        Caso{"1101", "falla inyectada", nullptr, "cuenta_es_totalizadora"},
                        Caso{" 1101 ", nullptr, "CC-CAJA"}}) {
    w_documentos_contables& w = nuevo();
    DataWindow& d = con_linea(w);
    // Armed only after the line exists, so that the set-up cannot use up the failure meant for the
    // typed code.
    if (c.falla) tr_->fail_named(c.falla, 1, "falla inyectada");
    user::type_in_cell(d, c.tecleado);
    user::press_key(d, vk::Enter);
    const auto boxes = take_message_boxes();
    if (c.mensaje) {
      // ASSERT and not EXPECT, because the next lines read boxes[0], which does not exist when the
      // vector is empty.
      ASSERT_EQ(boxes.size(), 1u) << c.tecleado;
      EXPECT_EQ(boxes[0].title, c.falla ? "Error" : "Cuenta contable");
      EXPECT_EQ(boxes[0].text, c.mensaje);
      // A refused code must leave no trace: the cursor stays on cuenta, and both the code and the
      // account id remain null in the row although the text was typed.
      EXPECT_EQ(d.GetColumnName(), "cuenta") << "the focus stays in the field";
      EXPECT_TRUE(d.GetItemString(1, "cuenta").is_null());
      EXPECT_TRUE(d.GetItemString(1, "cuenta_contable").is_null());
    } else {
      EXPECT_TRUE(boxes.empty()) << c.tecleado;
      EXPECT_EQ(d.GetItemString(1, "cuenta_contable"), Value(c.id));
      EXPECT_EQ(d.GetColumnName(), "descripcion");
    }
  }
}

// The account lookup itself opens: what the user does in it is scripted.
TEST_F(ListasTest, F2LookupStartsWithEmptyParameterAndItsChoiceIsCheckedAfterTheKey) {
  struct Caso {
    std::vector<user::Action> eleccion;
    const char* cuenta;   // expected in the line; nullptr: null
    const char* mensaje;  // nullptr: none
    const char* id;
  };
  // Builds the script for a choice: type a search text into the lookup and then accept. The search
  // texts are lower case while the account names are capitalised, so the cases also rely on the
  // search ignoring case.
  const auto elige = [](const char* texto) {
    return std::vector<user::Action>{user::type("sle_buscar", texto), user::trigger("ue_seleccionar")};
  };
  // The three cases are closing without a choice, choosing a detail account and choosing the
  // summary account. In the last one the code 1000 stays in cuenta while cuenta_contable is null.
  // A typed code that is refused behaves differently and leaves both null.
  for (const Caso& c : {Caso{{user::trigger("ue_cerrar")}, nullptr, nullptr, nullptr},
                        Caso{elige("bancos"), "1102", nullptr, "CC-BANCO"},
                        Caso{elige("activo"), "1000",
                             "La cuenta contable 1-000 es totalizadora. No se puede utilizar en detalles contables",
                             nullptr}}) {
    w_documentos_contables& w = nuevo();
    DataWindow& d = con_linea(w);
    // If F2 opened the lookup without setting a parameter of its own, this text would reach it.
    // The recorded string_parm must therefore be empty.
    Message().StringParm = "D123";  // left by an earlier exchange
    // Opened without a text of its own: every account, in retrieved order, none marked.
    std::vector<std::string> cuentas;
    // Starts at -1 because GetSelectedRow(0) gives 0 when no row is selected. A result of 0 thus
    // proves both that the script ran and that nothing was marked.
    int64_t marcada = -1;
    // This probe runs before the scripted choice is appended, so it reads the list as it was
    // opened. It captures local variables by reference; they have to live until the lookup has run
    // its script.
    std::vector<user::Action> acciones{[&](Window& l) {
      DataWindow& lista = *l.control<DataWindow>("dw_1");
      for (int64_t r = 1; r <= lista.RowCount(); ++r) cuentas.push_back(lista.GetItemString(r, "cuenta").as_string());
      marcada = lista.GetSelectedRow(0);
    }};
    acciones.insert(acciones.end(), c.eleccion.begin(), c.eleccion.end());
    // The script must be registered before the key is pressed, because the lookup opens during F2.
    user::when_opens("ws_cuentas_contables", acciones);
    EXPECT_EQ(user::press_key(d, vk::F2), 0);
    // The chosen account is validated by a posted event. Directly after the key the id is still
    // null, and only run_until_idle brings the check, its possible message and the id.
    EXPECT_TRUE(d.GetItemString(1, "cuenta_contable").is_null()) << "checked only after the key";
    run_until_idle();
    ASSERT_FALSE(opened_windows().empty());
    EXPECT_EQ(opened_windows().back().class_name, "ws_cuentas_contables");
    EXPECT_EQ(opened_windows().back().string_parm, Value(""));
    EXPECT_EQ(cuentas, (std::vector<std::string>{"1000", "1101", "1102"}));
    EXPECT_EQ(marcada, 0);
    // The conditional avoids building a Value from a null pointer and supplies a typed null string
    // instead, so an unchanged field is compared with a real null.
    EXPECT_EQ(d.GetItemString(1, "cuenta"), c.cuenta ? Value(c.cuenta) : Value::null(ValueType::String));
    EXPECT_EQ(d.GetItemString(1, "cuenta_contable"), c.id ? Value(c.id) : Value::null(ValueType::String));
    const auto boxes = take_message_boxes();
    EXPECT_EQ(boxes.size(), c.mensaje ? 1u : 0u);
    if (c.mensaje && !boxes.empty()) {
      EXPECT_EQ(boxes[0].text, c.mensaje);
    }
  }

  // Ctrl+F2: the recommended accounts of the type and the header's NIT, those of DOC-2,
  // in the list's own order although an earlier exchange left "D" (by code descending)
  // in the message object; the one accepted is written into the line.
  w_documentos_contables& w = nuevo();
  // DOC-2 has this NIT and the type TD-PD, which nuevo() uses by default, so its two accounts are
  // the recommended ones. Account 1000 does not appear in its lines and must not be offered.
  w.idw_encabezado->SetItem(1, "nit", "CF");
  DataWindow& d = con_linea(w);
  Message().StringParm = "D";
  std::vector<std::string> ofrecidas;
  user::when_opens("ws_cuentas_contables_recomendadas", {[&](Window& l) {
                     DataWindow& lista = *l.control<DataWindow>("dw_1");
                     for (int64_t r = 1; r <= lista.RowCount(); ++r)
                       ofrecidas.push_back(lista.GetItemString(r, "cuenta").as_string());
                     // Row 2 is 1102 only while the list is in ascending order. If the leftover D
                     // were obeyed, the same click would choose 1101 and the checks below would
                     // fail.
                     user::click(lista, 2, "nombre");
                   },
                                                         user::trigger("ue_seleccionar")});
  user::press_key(d, vk::F2, keyflags::Control);
  ASSERT_FALSE(opened_windows().empty());
  EXPECT_EQ(opened_windows().back().class_name, "ws_cuentas_contables_recomendadas");
  EXPECT_EQ(opened_windows().back().object_parm_class, "str_cuenta_recomendada");
  EXPECT_EQ(opened_windows().back().string_parm, Value(""));
  EXPECT_EQ(ofrecidas, (std::vector<std::string>{"1101", "1102"}));
  run_until_idle();
  EXPECT_EQ(d.GetItemString(1, "cuenta"), Value("1102"));
  EXPECT_EQ(d.GetItemString(1, "cuenta_contable"), Value("CC-BANCO"));
  EXPECT_TRUE(runtime_errors().empty());
}

// cantidad is the signed amount of a line, positive for debe and negative for haber. Typing 100
// into haber gives -100; typing 250.5 into debe on the same line gives 250.5 and empties haber.
TEST_F(ListasTest, DebitAndCreditExcludeEachOtherAndF5TakesTheBalancingSide) {
  w_documentos_contables& w = nuevo();
  DataWindow& d = con_linea(w, "haber");
  user::type_in_cell(d, "100");
  user::press_key(d, vk::Tab);
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "cantidad"), dec("-100")));
  user::focus_cell(d, 1, "debe");
  user::type_in_cell(d, "250.5");
  user::press_key(d, vk::Tab);
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "cantidad"), dec("250.5")));
  EXPECT_TRUE(d.GetItemDecimal(1, "haber").is_null());

  // F5 on a line of its own: the side the sign of por_aplicar_cargos names.
  struct Caso {
    const char* otro_debe;  // amount of a first line fixing por_aplicar_cargos
    const char* otro_haber;
    const char* columna;    // where F5 is pressed
    const char* destino;
    const char* texto;
  };
  // The side depends on what the entry lacks and not on the column where F5 is pressed. A debit of
  // 250.5 calls for haber, and a credit of 80 calls for debe. With nothing to balance, the amount
  // 0.00 goes to debe.
  for (const Caso& c : {Caso{"250.5", nullptr, "debe", "haber", "250.50"},
                        Caso{nullptr, "80", "haber", "debe", "80.00"},
                        Caso{nullptr, nullptr, "debe", "debe", "0.00"}}) {
    w_documentos_contables& v = nuevo();
    DataWindow& l = con_linea(v, "debe");
    if (c.otro_debe) l.SetItem(1, "debe", dec(c.otro_debe));
    if (c.otro_haber) l.SetItem(1, "haber", dec(c.otro_haber));
    l.TriggerEvent("ue_agregar_fila");
    run_until_idle();
    user::focus_cell(l, 2, c.columna);
    user::press_key(l, vk::F5);
    EXPECT_EQ(l.GetColumnName(), c.destino) << c.texto;
    EXPECT_EQ(l.GetText(), c.texto);
    const Value monto = dec(c.texto);
    EXPECT_TRUE(igual(l.GetItemDecimal(2, c.destino), monto)) << c.texto;
    EXPECT_TRUE(l.GetItemDecimal(2, std::string(c.destino) == "debe" ? "haber" : "debe").is_null());
    // The expected cantidad follows the side: the amount itself for debe and its negative for
    // haber. The 80.00 written to debe expects 80, while the 250.50 written to haber expects
    // -250.5.
    const Value signo = std::string(c.destino) == "debe" ? monto : Value(-monto.as_decimal());
    EXPECT_TRUE(igual(l.GetItemDecimal(2, "cantidad"), signo)) << c.texto;
  }

  // Shift+F5 enters the document's value, as a positive amount, into the amount column.
  w_documentos_contables& v = nuevo();
  // A negative document value of -350 must arrive as 350. The 10 already in haber shows that this
  // key keeps the two sides exclusive as typing does: debe receives 350 and haber becomes null.
  v.idw_encabezado->SetItem(1, "valor", dec("-350"));
  DataWindow& l = con_linea(v, "haber");
  l.SetItem(1, "haber", dec("10"));
  user::focus_cell(l, 1, "debe");
  user::press_key(l, vk::F5, keyflags::Shift);
  EXPECT_TRUE(igual(l.GetItemDecimal(1, "debe"), dec("350")));
  EXPECT_TRUE(l.GetItemDecimal(1, "haber").is_null());
  // Shift+F5 writes to an amount column only. On cuenta it must change neither the field nor the
  // cursor position.
  user::focus_cell(l, 1, "cuenta");
  user::press_key(l, vk::F5, keyflags::Shift);
  EXPECT_TRUE(l.GetItemString(1, "cuenta").is_null());
  EXPECT_EQ(l.GetColumnName(), "cuenta");
}

// Deletion and editing treat a line without a stamp differently. On a locked type, deleting DET-2
// is refused even though its stamp is null, while its amount can still be changed. Keep the two
// checks apart when changing either.
TEST_F(ListasTest, EarlierSessionLinesFollowTheLockWhenDeletedOrEdited) {
  using Caja = std::pair<std::string, std::string>;  // title, text
  const std::string q1 =
      "Este detalle contable fue ingresado en una sesión previa.  ¿Está seguro que desea borrarlo?";
  const std::string q2 = "¿Está seguro que desea borrar el detalle contable asociado a la cuenta 1-101";
  const std::string bloqueo =
      "Este documento está configurado para que no se modifique el asiento contable de sesiones anteriores";
  struct Caso {
    const char* nombre;
    const char* documento;
    bool sesion_nueva;      // a new document was started in the window first
    int64_t fila;
    const char* operacion;  // "T": Ctrl+keypad minus; "M": the window's delete command
    std::vector<int> respuestas;
    std::vector<Caja> cajas;
    bool borrada;
  };
  // Each case lists its boxes in order. A No to the first question ends the deletion, so the
  // second never appears. The window's command uses other titles than the key. In the last case
  // the window was opened directly on DOC-1, and only the account question is asked.
  const std::vector<Caso> casos = {
      {"locked", "DOC-1", true, 1, "T", {}, {{"Alerta", bloqueo}}, false},
      {"locked, null stamp", "DOC-1", true, 2, "T", {}, {{"Alerta", bloqueo}}, false},
      {"unlocked, yes twice", "DOC-2", true, 1, "T", {1, 1}, {{"Pregunta", q1}, {"Pregunta", q2}}, true},
      {"unlocked, no to Q1", "DOC-2", true, 1, "T", {2}, {{"Pregunta", q1}}, false},
      {"unlocked, no to Q2", "DOC-2", true, 1, "M", {1, 2}, {{"Alerta", q1}, {"Borrar detalle contable", q2}}, false},
      {"before any new document", "DOC-1", false, 1, "T", {1}, {{"Pregunta", q2}}, true},
  };
  for (const Caso& c : casos) {
    w_documentos_contables* w = nullptr;
    if (c.sesion_nueva) {
      // Starting a new document first gives the window a session stamp of its own, so the stored
      // VIEJA differs from it when the document is loaded into the same window.
      w = &nuevo();
      w->wf_cargar_documento(c.documento);
    } else {
      reset_all();
      w = abrir(c.documento);
    }
    ASSERT_NE(w, nullptr);
    DataWindow& d = *w->idw_detalle;
    // Deletion works on the current row, so the row is chosen before the key or the event.
    d.SetRow(c.fila);
    take_message_boxes();
    // Answers are queued in the order of the questions, 1 for yes and 2 for no. They must be in
    // place before the deletion starts.
    for (int r : c.respuestas) answer_message_box(r);
    if (std::string(c.operacion) == "T") {
      user::press_key(d, vk::Subtract, keyflags::Control);
    } else {
      // The key sets the operation itself, but the event called directly does not, so the case
      // sets M by hand to get the wording of the window's command.
      w->is_operacion = "M";
      d.TriggerEvent("ue_eliminar_fila");
    }
    std::vector<Caja> cajas;
    for (const auto& b : take_message_boxes()) {
      cajas.emplace_back(b.title, b.text);
      // The second button, No, has to be the default, so that a hasty Enter keeps the line. Boxes
      // that only inform are left out of this check.
      if (b.buttons == Buttons::YesNo) {
        EXPECT_EQ(b.default_button, 2) << c.nombre;
      }
    }
    EXPECT_EQ(cajas, c.cajas) << c.nombre;
    for (const auto& q : host_questions()) EXPECT_EQ(q.captions, (std::vector<std::string>{"Si", "No"}));
    EXPECT_EQ(d.RowCount(), c.borrada ? 1 : 2) << c.nombre;
  }

  // The amounts of a locked line: the stored amount comes back and stays.
  w_documentos_contables& w = nuevo();
  w.wf_cargar_documento("DOC-1");
  DataWindow& d = *w.idw_detalle;
  // The refusal must undo the edit in both places: the row keeps 200, and the edit field shows
  // 200.00 again instead of the typed 999. The cursor stays on debe.
  user::focus_cell(d, 1, "debe");
  user::type_in_cell(d, "999");
  user::press_key(d, vk::Tab);
  auto boxes = take_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text,
            "La configuración de este documento no permite modificaciones una vez que se grabó en una sesión anterior");
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "debe"), dec("200")));
  EXPECT_EQ(d.GetText(), "200.00");
  EXPECT_EQ(d.GetColumnName(), "debe");
  // A line without a stamp is not locked.
  user::focus_cell(d, 2, "haber");
  user::type_in_cell(d, "150");
  user::press_key(d, vk::Tab);
  EXPECT_TRUE(message_boxes().empty());
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "cantidad"), dec("-150")));
}

TEST_F(ListasTest, JournalLineKeyMap) {
  struct Caso {
    int tecla;
    int flags;
    const char* columna;
    std::string efecto;  // the first event fired on the window or header; "" none
    long resultado;
  };
  // T and P are part of the expected result: F11 posts the save, while Ctrl+1 triggers it at once.
  // Modifiers count too. F7 applies a template, Shift+F7 stores one, and Shift+Ctrl+F7 does
  // nothing. An empty effect means no window event; it does not say that the list itself stayed
  // idle.
  const std::vector<Caso> casos = {
      {vk::F2, 0, "descripcion", "", 0},
      {vk::F4, 0, "descripcion", "P idw_encabezado.ue_agregar_fila", 0},
      {vk::Add, 0, "cuenta", "P idw_encabezado.ue_agregar_fila", 0},
      {vk::F5, 0, "cuenta", "", 0},
      {vk::F6, 0, "cuenta", "P ue_anular", 0},
      {vk::F7, 0, "cuenta", "T ue_plantilla_aplicar", 0},
      {vk::F9, 0, "cuenta", "T ue_seleccionar_documento", 0},
      {vk::F11, 0, "cuenta", "P ue_Salvar", 0},
      {vk::F12, 0, "cuenta", "P ue_imprimir", 0},
      {vk::F7, keyflags::Shift, "cuenta", "T ue_plantilla_guardar", 0},
      {vk::F7, keyflags::Shift | keyflags::Control, "cuenta", "", 0},
      {vk::Digit0 + 1, keyflags::Control, "cuenta", "T ue_salvar", 0},
      {vk::Digit0, keyflags::Control, "cuenta", "T ue_imprimir", 0},
      {vk::B, keyflags::Control, "cuenta", "T ue_cambio_version_cxx", 0},
      {vk::PageDown, keyflags::Control, "cuenta", "T ue_documento_proximo", 0},
      {vk::PageUp, keyflags::Control, "cuenta", "T ue_documento_anterior", 0},
      {vk::Q, keyflags::Control, "cuenta", "P ue_cerrar", 0},
      {vk::S, keyflags::Control, "cuenta", "P ue_Salvar", 0},
      {vk::F, keyflags::Control, "cuenta", "T ue_fel", 0},
      {vk::PageDown, keyflags::Shift | keyflags::Control, "cuenta", "", 0},
      {vk::Enter, keyflags::Shift, "cuenta", "", 0},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = nuevo();
    // Both lookups are answered with a cancel, so a command that opens one of them returns without
    // waiting for a user.
    user::stub_open("ws_documentos_periodo", user::Result::cancel(), -1);
    user::stub_open("ws_documentos_fel", user::Result::cancel(), -1);
    DataWindow& d = con_linea(w, c.columna);
    w.idw_encabezado->ResetUpdate();  // an unchanged document: F4 may start another
    // Set to M so that the change to T made by F4 and keypad plus can be seen. The application
    // lists leave the value alone for the same keys.
    w.is_operacion = "M";
    const long r = user::press_key(d, c.tecla, c.flags);
    const std::string etiqueta = std::to_string(c.tecla) + "/" + std::to_string(c.flags) + " " + c.columna;
    EXPECT_EQ(r, c.resultado) << etiqueta;
    EXPECT_EQ(primera_orden(), c.efecto) << etiqueta;
    if (c.efecto == "P idw_encabezado.ue_agregar_fila") {
      EXPECT_EQ(w.is_operacion, "T") << etiqueta;
    }
  }

  // Enter moves as Tab; on haber of the last line it adds a line and ends on its account.
  w_documentos_contables& w = nuevo();
  DataWindow& d = con_linea(w, "descripcion");
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  EXPECT_EQ(d.GetColumnName(), "debe");
  // Both fields are set by hand, since SetItem does not derive cantidad. Emptying debe then
  // removes the amount but leaves cantidad at 50, and Enter on the empty field moves on without
  // adding a line.
  d.SetItem(1, "debe", dec("50"));
  d.SetItem(1, "cantidad", dec("50"));
  user::focus_cell(d, 1, "debe");
  user::type_in_cell(d, "");
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  EXPECT_TRUE(d.GetItemDecimal(1, "debe").is_null());
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "cantidad"), dec("50"))) << "an empty debe leaves cantidad";
  EXPECT_EQ(d.RowCount(), 1);
  user::focus_cell(d, 1, "haber");
  user::type_in_cell(d, "50");
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  run_until_idle();
  EXPECT_TRUE(igual(d.GetItemDecimal(1, "haber"), dec("50")));
  EXPECT_EQ(d.RowCount(), 2);
  EXPECT_EQ(d.GetRow(), 2);
  EXPECT_EQ(d.GetColumnName(), "cuenta");

  // Enter on debe of the last line, over a credit: the line turns into a debit.
  d.SetItem(2, "haber", dec("120"));
  d.SetItem(2, "cantidad", dec("-120"));
  user::focus_cell(d, 2, "debe");
  user::type_in_cell(d, "120");
  EXPECT_EQ(user::press_key(d, vk::Enter), 1);
  run_until_idle();
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "debe"), dec("120")));
  EXPECT_TRUE(igual(d.GetItemDecimal(2, "cantidad"), dec("120")));
  EXPECT_TRUE(d.GetItemDecimal(2, "haber").is_null());
  EXPECT_EQ(d.RowCount(), 3);

  // F4 with a changed header only refuses.
  w.idw_encabezado->SetItem(1, "descripcion", "otra");
  clear_event_log();
  user::press_key(d, vk::F4);
  EXPECT_EQ(primera_orden(), "");
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_EQ(message_boxes()[0].title, "Error");
  EXPECT_EQ(message_boxes()[0].text, "Por favor grabe o elimine para poder agregar una fila");

  // Ctrl+F1 shows the line's reference, when it has one.
  take_message_boxes();
  user::press_key(d, vk::F1, keyflags::Control);
  EXPECT_TRUE(message_boxes().empty());
  d.SetItem(3, "idf_master_integracion", "MI-7");
  user::press_key(d, vk::F1, keyflags::Control);
  ASSERT_EQ(message_boxes().size(), 1u);
  EXPECT_EQ(message_boxes()[0].title, "Master Integracion");
  EXPECT_EQ(message_boxes()[0].text, "MI-7");
}

TEST_F(ListasTest, FocusAddsAFurtherLineOnlyToAnUnbalancedEntryAndLocksAReversal) {
  w_documentos_contables& w = nuevo();
  DataWindow& d = con_linea(w, "debe");
  DataWindow& e = *w.idw_encabezado;
  // getfocus runs only when the list gains focus, so the cursor goes to the header first and then
  // returns to the last line. run_until_idle completes a line added on the way. The row count is
  // read on each call, so the target follows the list as it grows.
  auto volver = [&] {
    user::focus_cell(e, 1, "descripcion");
    user::focus_cell(d, d.RowCount(), "debe");
    run_until_idle();
  };
  volver();
  EXPECT_EQ(d.RowCount(), 1) << "the last line has no amount";
  d.SetItem(1, "debe", dec("100"));
  volver();
  EXPECT_EQ(d.RowCount(), 2) << "unbalanced, and the last line has an amount";
  volver();
  EXPECT_EQ(d.RowCount(), 2) << "the new last line has no amount";
  EXPECT_EQ(d.Describe("descripcion.protect"), "0");

  e.SetItem(1, "idf_documento_anulacion", "");
  // With 100 against 40 the entry is unbalanced and its last line has an amount, so an ordinary
  // document would get a third line here. That the count stays at 2 is therefore due to the
  // reversal.
  d.SetItem(2, "haber", dec("40"));
  volver();
  EXPECT_EQ(d.RowCount(), 2) << "a reversed document gets no line";
  EXPECT_EQ(d.Describe("descripcion.protect"), "1");
  // The amount columns refuse typing as well: -1 is the result of typing into a protected field.
  EXPECT_EQ(user::type_in_cell(d, "5"), -1) << "amounts of a reversal are locked";
}

TEST_F(ListasTest, SetUpTakesColoursAndTheAccountMaskAsLiterals) {
  // The globals are set before nuevo(), because the lists read them in their constructors while
  // the window is being created.
  gl_color_fondo = Value(54321);
  gl_color_cxx = Value(12345);
  // The mask holds a single quote, a tilde and a double quote, characters with a meaning of their
  // own in DataWindow property expressions. It must come back character for character, so it has
  // to be escaped when it is set.
  gs_mascara_cuenta = "#'~\"##";
  w_documentos_contables& w = nuevo("TD-PA");
  EXPECT_EQ(w.idw_detalle->Describe("cuenta.editmask.mask"), "#'~\"##");
  EXPECT_EQ(w.idw_detalle->Describe("datawindow.color"), "54321");
  EXPECT_EQ(w.idw_cxx_1->Describe("datawindow.color"), "12345");
  EXPECT_EQ(w.idw_cxx_2->Describe("datawindow.color"), "12345");
  // The account mask applies to cuenta alone; the amount column keeps its own.
  EXPECT_EQ(w.idw_detalle->Describe("debe.editmask.mask"), "###,###,##0.00");
}

TEST_F(ListasTest, ShiftClickOnComputedFieldOpensThePanelOverTheOtherLines) {
  w_documentos_contables& w = nuevo();
  DataWindow& d = con_linea(w);
  for (int i = 0; i < 4; ++i) d.TriggerEvent("ue_agregar_fila");
  run_until_idle();
  // A plain click on the computed field only changes the current row. The list of opened windows
  // is tested for emptiness first, because back() needs at least one element.
  user::click(d, 3, "compute_der");
  EXPECT_EQ(d.GetRow(), 3);
  EXPECT_TRUE(opened_windows().empty() || opened_windows().back().class_name != "ws_cuentas_para_panel");
  // The panel lists the other lines, whose ids are the rows' own.
  std::vector<Value> ids, listados;
  // Collects the expected ids in row order, leaving out the clicked line. Comparing whole vectors
  // later checks the order as well as the content.
  for (int64_t r = 1; r <= d.RowCount(); ++r)
    if (r != 2) ids.push_back(d.GetItemString(r, "id_detalle_de_diario"));
  user::when_opens("ws_cuentas_para_panel", {[&](Window& panel) {
                                               DataWindow& lista = *panel.control<DataWindow>("dw_1");
                                               for (int64_t r = 1; r <= lista.RowCount(); ++r)
                                                 listados.push_back(lista.GetItemString(r, "id_detalle_de_diario"));
                                             },
                                             user::trigger("ue_cerrar")});
  {
    // Shift counts as held only while this object lives. The block ends right after the click, so
    // the key is up again for the checks.
    HeldKeys shift({Key::Shift});
    user::click(d, 2, "compute_izq");
  }
  EXPECT_EQ(listados.size(), 4u);
  EXPECT_EQ(listados, ids);
  EXPECT_EQ(d.GetRow(), 2);
  ASSERT_FALSE(opened_windows().empty());
  EXPECT_EQ(opened_windows().back().class_name, "ws_cuentas_para_panel");
  EXPECT_EQ(opened_windows().back().object_parm_class, d.ClassName());
  // Closing the panel must leave the journal list with all its lines, including the clicked one
  // that the panel did not show.
  EXPECT_EQ(d.RowCount(), 5);
}

TEST_F(ListasTest, RelatedButtonOpensTheLinesSheetInTheFrame) {
  w_documentos_contables& w = nuevo();
  DataWindow& d = con_linea(w);
  // The sheet needs a frame to open in, so the frame is opened and made the parent before the
  // button is pressed. The number of windows is taken after that, so the difference counts the
  // sheet alone.
  Open(kVentanaMarco);
  Window* marco = find_window(kVentanaMarco);
  ASSERT_NE(marco, nullptr);
  w.set_parent_window(marco);
  const size_t abiertas = opened_windows().size();
  user::press_button(d, 1, "b_relacionados");
  ASSERT_EQ(opened_windows().size(), abiertas + 1);
  EXPECT_EQ(opened_windows().back().class_name, kVentanaDetalleRelacionado);
  EXPECT_TRUE(opened_windows().back().sheet);
  EXPECT_EQ(opened_windows().back().parent_class, "w_marco");
  EXPECT_EQ(opened_windows().back().string_parm, d.GetItemString(1, "id_detalle_de_diario"));

  // A line without an id has nothing to pass to the sheet, so the button must open no window and
  // the count stays where it was.
  d.SetItem(1, "id_detalle_de_diario", Value::null(ValueType::String));
  user::press_button(d, 1, "b_relacionados");
  EXPECT_EQ(opened_windows().size(), abiertas + 1);
}

// --- application lists ---------------------------------------------------------------------

TEST_F(ListasTest, EmptyApplicationListStartsItsFirstRowOnFocus) {
  // Checks that each list marks its new rows with its own number, 1 or 2, in cxx. Both lists store
  // rows for the same document, so this number is what separates them.
  w_documentos_contables& w = nuevo("TD-PA");
  const Value documento = w.idw_encabezado->GetItemString(1, "id_documento_contable");
  user::focus_cell(*w.idw_cxx_1, 1, "descripcion");
  run_until_idle();
  EXPECT_EQ(w.ii_dw_activo, 3);
  ASSERT_EQ(w.idw_cxx_1->RowCount(), 1);
  EXPECT_EQ(w.idw_cxx_1->GetItemNumber(1, "cxx").as_long(), 1);
  EXPECT_EQ(w.idw_cxx_1->GetItemString(1, "idf_documento_aplicacion"), documento);
  EXPECT_EQ(w.idw_cxx_1->GetItemString(1, "descripcion"), Value("Depósito"));
  EXPECT_FALSE(w.idw_cxx_1->GetItemString(1, "id_aplicacion").is_null());

  // Selecting the tab is enough to give list 2 the focus, which adds its first row and moves the
  // cursor to serie_y_numero without a click into the list.
  w.tab_cxx->SelectTab(2);
  run_until_idle();
  EXPECT_EQ(w.ii_dw_activo, 4);
  ASSERT_EQ(w.idw_cxx_2->RowCount(), 1);
  EXPECT_EQ(w.idw_cxx_2->GetItemNumber(1, "cxx").as_long(), 2);
  EXPECT_EQ(w.idw_cxx_2->GetColumnName(), "serie_y_numero");
  EXPECT_EQ(w.st_campo->Text(), "abonos.serie_y_numero");
  EXPECT_NE(w.idw_cxx_2->GetItemString(1, "id_aplicacion"), w.idw_cxx_1->GetItemString(1, "id_aplicacion"));

  // A quote in the last description is copied as it is.
  w.idw_cxx_2->SetItem(1, "descripcion", "Pago d'Ana ~ \"x\"");
  w.idw_cxx_2->TriggerEvent("ue_agregar_fila");
  EXPECT_EQ(w.idw_cxx_2->GetItemString(2, "descripcion"), Value("Pago d'Ana ~ \"x\""));
}

TEST_F(ListasTest, ApplicationValueIsQuantityTimesRate) {
  struct Caso {
    const char* columna;  // the column typed into
    const char* texto;
    Value cantidad, tasa;
    Value valor;  // null: untouched
  };
  // Typing 33.333 with rate 3 gives 99.999, stored as 100. A rate that is null, 0, 0.005 or -0.009
  // counts as 1 and gives 33.33, but -2 is used as it is and gives -66.67. When the rate itself is
  // typed, 0 is taken literally and gives 0, and a null quantity gives 0. Other columns leave
  // valor null.
  const std::vector<Caso> casos = {
      {"tasa_de_cambio", "7.5", dec("100"), kNulo, dec("750")},
      {"tasa_de_cambio", "7.5", kNulo, kNulo, dec("0")},
      {"tasa_de_cambio", "0", dec("100"), dec("2"), dec("0")},
      {"cantidad_aplicacion", "33.333", kNulo, dec("3"), dec("100")},
      {"cantidad_aplicacion", "33.333", kNulo, kNulo, dec("33.33")},
      {"cantidad_aplicacion", "33.333", kNulo, dec("0"), dec("33.33")},
      {"cantidad_aplicacion", "33.333", kNulo, dec("0.005"), dec("33.33")},
      {"cantidad_aplicacion", "33.333", kNulo, dec("-0.009"), dec("33.33")},
      {"cantidad_aplicacion", "33.333", kNulo, dec("-2"), dec("-66.67")},
      {"descripcion", "otra", dec("10"), dec("2"), kNulo},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = nuevo("TD-PA");
    DataWindow& l = *w.idw_cxx_1;
    l.TriggerEvent("ue_agregar_fila");
    // SetItem prepares the other factor without computing valor. The calculation starts when Tab
    // accepts the typed text, so a wrong valor points to itemchanged.
    l.SetItem(1, "cantidad_aplicacion", c.cantidad);
    l.SetItem(1, "tasa_de_cambio", c.tasa);
    user::focus_cell(l, 1, c.columna);
    user::type_in_cell(l, c.texto);
    user::press_key(l, vk::Tab);
    const std::string etiqueta = std::string(c.columna) + " " + c.texto + " rate " + c.tasa.to_display();
    EXPECT_TRUE(igual(l.GetItemDecimal(1, "valor"), c.valor)) << etiqueta << " gave " << l.GetItemDecimal(1, "valor").to_display();
  }
}

TEST_F(ListasTest, DeletingAnApplicationRowAsksWithItsAmount) {
  struct Caso {
    Value valor;
    const char* operacion;
    int respuesta;
    const char* titulo;  // nullptr: no question
    bool borrada;
  };
  // Only an amount above 0 leads to a question. The rows with null, 0 and -5 are deleted at once,
  // even though the prepared answer is No. As with journal lines, the title depends on whether the
  // key or the window's command started the deletion.
  const std::vector<Caso> casos = {
      {dec("1234.5"), "T", 2, "Pregunta", false},
      {dec("1234.5"), "T", 1, "Pregunta", true},
      {dec("1234.5"), "M", 2, "Borrar detalle de aplicación", false},
      {kNulo, "T", 2, nullptr, true},
      {dec("0"), "M", 2, nullptr, true},
      {dec("-5"), "T", 2, nullptr, true},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = nuevo("TD-PA");
    DataWindow& l = *w.idw_cxx_1;
    l.TriggerEvent("ue_agregar_fila");
    l.SetItem(1, "valor", c.valor);
    user::focus_cell(l, 1, "descripcion");
    answer_message_box(c.respuesta);
    if (std::string(c.operacion) == "T") {
      user::press_key(l, vk::Subtract, keyflags::Control);
    } else {
      w.is_operacion = "M";
      l.TriggerEvent("ue_eliminar_fila");
    }
    const auto boxes = take_message_boxes();
    const std::string etiqueta = c.valor.to_display() + " " + c.operacion;
    if (c.titulo) {
      ASSERT_EQ(boxes.size(), 1u) << etiqueta;
      EXPECT_EQ(boxes[0].title, c.titulo);
      // The amount appears with thousands separator and two decimals, so 1234.5 reads 1,234.50.
      EXPECT_EQ(boxes[0].text, "¿Está seguro que desea borrar el detalle de aplicación por 1,234.50");
      EXPECT_EQ(boxes[0].buttons, Buttons::YesNo);
      EXPECT_EQ(boxes[0].default_button, 2);
    } else {
      EXPECT_TRUE(boxes.empty()) << etiqueta;
    }
    EXPECT_EQ(l.RowCount(), c.borrada ? 0 : 1) << etiqueta;
  }
}

TEST_F(ListasTest, F2OpensTheAppliedDocumentLookupWithItsPositionalParameter) {
  struct Caso {
    int lista;
    Value fecha;
    Value nit;
    const char* parametro;
  };
  // The parameter has fixed positions: list number, C for list 1 or P for list 2, the date as
  // dd/mm/yyyy, and the NIT. List 1 with 5 March 2031 and CF gives 1C05/03/2031CF. A null date
  // becomes 31/12/2099 and a null NIT adds nothing, hence 2P31/12/2099.
  for (const Caso& c : {Caso{1, Value(*Date::make(2031, 3, 5)), Value("CF"), "1C05/03/2031CF"},
                        Caso{2, kNulo, kNulo, "2P31/12/2099"}}) {
    w_documentos_contables& w = nuevo("TD-PA");
    w.idw_encabezado->SetItem(1, "fecha", c.fecha);
    // Each list takes its NIT from its own header column, nit_cxx for list 1 and nit2_cxx for list
    // 2.
    w.idw_encabezado->SetItem(1, c.lista == 1 ? "nit_cxx" : "nit2_cxx", c.nit);
    DataWindow& l = c.lista == 1 ? *w.idw_cxx_1 : *w.idw_cxx_2;
    l.TriggerEvent("ue_agregar_fila");
    // Adding the row posts the cursor move to serie_y_numero, so the queue has to run before F2 is
    // pressed in that column.
    run_until_idle();
    // The real lookup lists the invoice, the one document with a balance, marked: accept.
    int64_t listados = -1;
    user::when_opens("ws_documentos_cxx_con_saldo",
                     {[&](Window& lookup) { listados = lookup.control<DataWindow>("dw_1")->RowCount(); },
                      user::trigger("ue_seleccionar")});
    EXPECT_EQ(user::press_key(l, vk::F2), 0);
    EXPECT_EQ(listados, 1) << c.lista;
    ASSERT_FALSE(opened_windows().empty());
    EXPECT_EQ(opened_windows().back().class_name, "ws_documentos_cxx_con_saldo");
    EXPECT_EQ(opened_windows().back().string_parm, Value(c.parametro));
    // The choice is already in the row when the key returns, with no run_until_idle in between,
    // unlike the account lookup of the journal lines. A-125 joins the series and number of the
    // invoice, and the id is stored beside it.
    EXPECT_EQ(l.GetItemString(1, "serie_y_numero"), Value("A-125")) << c.lista;
    EXPECT_EQ(l.GetItemString(1, "idf_documento_aplicado"), Value("DOC-PREVIO"));

    // Closed without a choice: the row stays as it was.
    l.SetItem(1, "serie_y_numero", "X");
    user::when_opens("ws_documentos_cxx_con_saldo", {user::trigger("ue_cerrar")});
    user::press_key(l, vk::F2);
    EXPECT_EQ(l.GetItemString(1, "serie_y_numero"), Value("X"));
  }
}

TEST_F(ListasTest, F5FillsThePendingQuantityCappedAndDividedByTheRate) {
  struct Caso {
    Value valor, aplicado, suma, tasa;
    int64_t actual;  // the current row (of two when 1)
    const char* texto;
    Value cantidad, valor_fila;
  };
  // The amount is the smaller of the applied document's amount and what the header value leaves
  // after the rows already applied, divided by the rate. Case 1: 1000 - 500 = 500, below 800. Case
  // 2: 300 / 7.5 = 40. Case 4: 10 - 15 = -5, so the result may be negative. Case 5 keeps the full
  // quotient 100 / 3 as quantity, but its valor is 33.33 × 3 = 99.99. Rate 0.005 counts as 1.
  const std::vector<Caso> casos = {
      {dec("1000"), dec("800"), dec("500"), kNulo, 2, "500.00", dec("500"), dec("500")},
      {dec("1000"), dec("300"), dec("0"), dec("7.5"), 2, "40.00", dec("40"), dec("300")},
      {dec("100"), dec("50"), dec("50"), dec("1"), 2, "50.00", dec("50"), dec("50")},
      {dec("10"), dec("20"), dec("15"), dec("1"), 2, "-5.00", dec("-5"), dec("-5")},
      {dec("500"), dec("100"), dec("0"), dec("3"), 2, "33.33", dec("100") / dec("3"), dec("99.99")},
      {dec("500"), dec("100"), dec("0"), dec("0.005"), 2, "100.00", dec("100"), dec("100")},
      {kNulo, dec("100"), dec("0"), dec("1"), 2, "0.00", dec("0"), dec("0")},
      {dec("1000"), dec("300"), dec("0"), dec("1"), 1, "300.00", dec("300"), dec("300")},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = nuevo("TD-PA");
    w.idw_encabezado->SetItem(1, "valor", c.valor);
    DataWindow& l = *w.idw_cxx_1;
    l.TriggerEvent("ue_agregar_fila");
    l.TriggerEvent("ue_agregar_fila");
    run_until_idle();
    // Row 1 carries the sum already applied; row 2 the applied document.
    l.SetItem(1, "valor", c.suma);
    l.SetItem(2, "aplicado_valor", c.aplicado);
    l.SetItem(2, "tasa_de_cambio", c.tasa);
    if (c.actual == 1) l.SetItem(1, "valor", Value());
    user::focus_cell(l, c.actual, "cantidad_aplicacion");
    const std::string etiqueta = std::string(c.texto) + " row " + std::to_string(c.actual);
    user::press_key(l, vk::F5);
    // The field shows two decimals while the row may hold more, so the text and the stored
    // quantity are checked separately.
    EXPECT_EQ(l.GetText(), c.texto) << etiqueta;
    EXPECT_TRUE(igual(l.GetItemDecimal(c.actual, "cantidad_aplicacion"), c.cantidad))
        << etiqueta << " gave " << l.GetItemDecimal(c.actual, "cantidad_aplicacion").to_display();
    EXPECT_TRUE(igual(l.GetItemDecimal(c.actual, "valor"), c.valor_fila))
        << etiqueta << " gave " << l.GetItemDecimal(c.actual, "valor").to_display();
  }
}

TEST_F(ListasTest, ApplicationListKeyMaps) {
  struct Caso {
    int lista;
    int tecla;
    int flags;
    const char* columna;
    std::string efecto;
    long resultado;
  };
  const int ctrl = keyflags::Control;
  const int shift = keyflags::Shift;
  // Several keys appear for both lists because their maps differ. List 1 needs the exact modifier:
  // Shift+Enter is ignored, and Ctrl+F7 stores a template. List 2 accepts Ctrl+Enter and Shift+F11
  // and stores a template with Shift+F7. Ctrl+3 and Ctrl+S act in list 1 only, while
  // Ctrl+Shift+PageUp acts in list 2 only.
  const std::vector<Caso> casos = {
      {1, vk::Enter, 0, "serie_y_numero", "", 1},
      {2, vk::Enter, ctrl, "serie_y_numero", "", 1},
      {1, vk::Enter, shift, "serie_y_numero", "", 0},
      {1, vk::F2, 0, "descripcion", "", 0},
      {1, vk::F4, 0, "descripcion", "P idw_encabezado.ue_agregar_fila", 0},
      {2, vk::Add, shift, "descripcion", "P idw_encabezado.ue_agregar_fila", 0},
      {1, vk::F5, 0, "serie_y_numero", "", 0},
      {1, vk::F6, 0, "descripcion", "P ue_anular", 0},
      {1, vk::F7, 0, "descripcion", "T ue_plantilla_aplicar", 0},
      {1, vk::F7, shift, "descripcion", "", 0},
      {1, vk::F7, ctrl, "descripcion", "T ue_plantilla_guardar", 0},
      {2, vk::F7, shift, "descripcion", "T ue_plantilla_guardar", 0},
      {2, vk::F7, ctrl, "descripcion", "", 0},
      {1, vk::F9, 0, "descripcion", "T ue_seleccionar_documento", 0},
      {2, vk::F11, shift, "descripcion", "P ue_Salvar", 0},
      {1, vk::F12, 0, "descripcion", "P ue_imprimir", 0},
      {1, vk::Digit0 + 3, ctrl, "descripcion", "T ue_nuevo", 0},
      {2, vk::Digit0 + 3, ctrl, "descripcion", "", 0},
      {1, vk::PageDown, ctrl, "descripcion", "T ue_documento_proximo", 0},
      {1, vk::PageUp, ctrl | shift, "descripcion", "", 0},
      {2, vk::PageUp, ctrl | shift, "descripcion", "T ue_documento_anterior", 0},
      {1, vk::Q, ctrl, "descripcion", "P ue_cerrar", 0},
      {1, vk::S, ctrl, "descripcion", "P ue_Salvar", 0},
      {2, vk::S, ctrl, "descripcion", "", 0},
      {1, vk::Subtract, 0, "descripcion", "", 0},
  };
  for (const Caso& c : casos) {
    w_documentos_contables& w = nuevo("TD-PA");
    user::stub_open("ws_documentos_periodo", user::Result::cancel(), -1);
    DataWindow& l = c.lista == 1 ? *w.idw_cxx_1 : *w.idw_cxx_2;
    l.TriggerEvent("ue_agregar_fila");
    l.SetItem(1, "valor", dec("10"));
    run_until_idle();
    user::focus_cell(l, 1, c.columna);
    // Done after the row is set up and just before the key, so that neither the header's
    // description nor the set-up blocks F4.
    w.idw_encabezado->ResetUpdate();  // an unchanged document: F4 may start another
    w.is_operacion = "M";
    clear_event_log();
    const std::string antes = l.GetColumnName();
    const long r = user::press_key(l, c.tecla, c.flags);
    const std::string etiqueta =
        std::to_string(c.lista) + ": " + std::to_string(c.tecla) + "/" + std::to_string(c.flags) + " " + c.columna;
    EXPECT_EQ(r, c.resultado) << etiqueta;
    EXPECT_EQ(primera_orden(), c.efecto) << etiqueta;
    // In both lists Enter on serie_y_numero goes on to descripcion, the next column, and adds no
    // window event.
    if (c.tecla == vk::Enter && c.resultado == 1) {
      EXPECT_EQ(l.GetColumnName(), "descripcion") << etiqueta;
    }
    // Not one of the keys in this table changes the operation, F4 and keypad plus included. Only
    // the deletion below sets it to T.
    EXPECT_EQ(w.is_operacion, "M") << etiqueta;
  }

  // Ctrl+keypad minus asks in the keyboard form.
  w_documentos_contables& w = nuevo("TD-PA");
  DataWindow& l = *w.idw_cxx_2;
  l.TriggerEvent("ue_agregar_fila");
  l.SetItem(1, "valor", dec("10"));
  // The valor of 10 is above 0, so the key asks before deleting. The queued Yes lets the row go,
  // and the operation T shows that the key chose the keyboard form.
  answer_message_box(1);
  user::press_key(l, vk::Subtract, ctrl);
  EXPECT_EQ(w.is_operacion, "T");
  EXPECT_EQ(host_questions().size(), 1u);
  EXPECT_EQ(l.RowCount(), 0);
}

// Enter on cantidad_aplicacion has three outcomes, tested in turn: back to the header from an
// untouched row, a new row after an amount on the last row, and a plain Tab on an earlier row.
TEST_F(ListasTest, EnterOnQuantityAddsARowOrReturnsToTheHeader) {
  w_documentos_contables& w = nuevo("TD-PA");
  DataWindow& l = *w.idw_cxx_1;
  l.TriggerEvent("ue_agregar_fila");
  run_until_idle();

  // An untouched new row: back to the header, no row added.
  user::focus_cell(l, 1, "cantidad_aplicacion");
  clear_event_log();
  EXPECT_EQ(user::press_key(l, vk::Enter), 1);
  // The comparison covers the whole log: exactly one event, posted and not triggered, and aimed at
  // the header. It is read before the queue runs, so nothing that follows from it is included.
  EXPECT_EQ(ordenes(), std::vector<std::string>{"P idw_encabezado.ue_enfocar"});
  EXPECT_EQ(l.RowCount(), 1);

  // A typed quantity on the last row: stored with its valor, and a new row.
  user::focus_cell(l, 1, "cantidad_aplicacion");
  user::type_in_cell(l, "250");
  EXPECT_EQ(user::press_key(l, vk::Enter), 1);
  run_until_idle();
  // Enter must accept the typed quantity before it adds the row; otherwise 250 would still be
  // pending text. With no rate on the row the factor is 1, so valor is 250 too.
  EXPECT_TRUE(igual(l.GetItemDecimal(1, "cantidad_aplicacion"), dec("250")));
  EXPECT_TRUE(igual(l.GetItemDecimal(1, "valor"), dec("250")));
  ASSERT_EQ(l.RowCount(), 2);
  EXPECT_EQ(l.GetRow(), 2);
  EXPECT_EQ(l.GetColumnName(), "serie_y_numero");

  // On a row that is not the last: the Tab.
  user::focus_cell(l, 1, "cantidad_aplicacion");
  user::type_in_cell(l, "100");
  // Row 2 exists, so Enter on row 1 only accepts the value and moves to tasa_de_cambio. The new
  // quantity still recalculates valor, from 250 to 100.
  EXPECT_EQ(user::press_key(l, vk::Enter), 1);
  EXPECT_EQ(l.RowCount(), 2);
  EXPECT_EQ(l.GetColumnName(), "tasa_de_cambio");
  EXPECT_TRUE(igual(l.GetItemDecimal(1, "valor"), dec("100")));
}

}  // namespace
}  // namespace tq5
