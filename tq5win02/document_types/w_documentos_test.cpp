// The document-type maintenance window against a real embedded database: opening,
// loading the list and its drop-downs, the field rules, new types, the copy from
// another company, the buttons and colours, the header-field page with the row
// pairing, finding a type and storing what was edited on either page.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/host/ancestors.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "runtime/core/scripted_user.h"
#include "tq5win02/document/testing/documento_test_base.h"
#include "tq5win02/document_types/w_documentos.h"

namespace tq5 {
namespace {

using namespace script;

// ana works in EMP-A and EMP-B, not in EMP-C. EMP-A has eight types (PD is row 7 by
// abbreviation), accounts, a group, a bank account and a branch; EMP-B one type of each
// kind of reference and abbreviation (one that EMP-A uses, a free one with a quote, none).
const char* const kFixture = R"sql(
INSERT INTO monedas (id_moneda, nombre) VALUES ('GTQ', 'Quetzal');
INSERT INTO monedas (id_moneda, nombre) VALUES ('USD', 'Dólar');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-A', 'Agrícola', '#-#-##-###', 4, 'GTQ');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-B', 'Bodegas', '#-#-##-###', 4, 'GTQ');
INSERT INTO empresas (id_empresa, nombre, mascara_cuenta, nivel_cuentas, idf_moneda_local) VALUES ('EMP-C', 'Comercial', '#-#-##-###', 4, 'GTQ');
INSERT INTO usuarios (id_usuario, nombre) VALUES ('ana', 'Ana');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-A', '9');
INSERT INTO usuarios_empresas (idf_usuario, idf_empresa, nivel_de_acceso) VALUES ('ana', 'EMP-B', '1');
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-A1', 'EMP-A', '1101001', 'Caja', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-A2', 'EMP-A', '2101001', 'Proveedores', 4);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-A3', 'EMP-A', '1', 'Activo', 1);
INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre, nivel) VALUES ('CC-B1', 'EMP-B', '1101001', 'Caja', 4);
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre) VALUES ('GR-A', 'EMP-A', 'Ventas');
INSERT INTO grupos_de_documentos (id_grupo, idf_empresa, nombre) VALUES ('GR-B', 'EMP-B', 'Ventas');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, nombre) VALUES ('CB-A', 'EMP-A', 'Monetaria');
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, nombre) VALUES ('CB-B', 'EMP-B', 'Monetaria');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('SUC-A', 'EMP-A', '1', 'Central');
INSERT INTO sucursales (id_sucursal, id_empresa, sucursal, nombre) VALUES ('SUC-B', 'EMP-B', '1', 'Central');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb, idf_cuenta_contable_docto, idf_cuenta_contable_iva, usa_numero)
  VALUES ('TD-A-FV', 'EMP-A', 'FV', 'Factura de venta', '1', 255, 'CC-A1', 'CC-A2', '1');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb, base_cx2, usa_numero) VALUES ('TD-A-AJ', 'EMP-A', 'AJ', 'Ajuste', '0', 100, 'PA', '2');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-CH', 'EMP-A', 'CH', 'Cheque', '0', 200);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-FC', 'EMP-A', 'FC', 'Factura de compra', '6', 300);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-NC', 'EMP-A', 'NC', 'Nota de crédito', '2', 400);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-ND', 'EMP-A', 'ND', 'Nota de débito', '3', 500);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-PD', 'EMP-A', 'PD', 'Partida de diario', '0', 600);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva, color_rgb) VALUES ('TD-A-RC', 'EMP-A', 'RC', 'Recibo de caja', '0', 700);
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, id_origen_de_documento, color_rgb, forma_que_afecta_iva,
    signo_contable, signo_isr, signo_cxx, idf_grupo1, idf_cuentabancaria, idf_cuenta_contable_docto, idf_cuenta_contable_iva,
    idf_cuenta_contable_cambio, idf_cuenta_contable_complemento, idf_cuenta_contable_isr, idf_cuenta_contable_isr_credito,
    idf_sucursal, idf_moneda, base_cxx, base_cx2, usa_serie, requiere_serie, usa_numero, usa_cuenta_cuadratica, requiere_cuenta_cuadratica)
  VALUES ('TD-B-FV', 'EMP-B', 'FV', 'Factura de servicios', 'FC', 'ORIG-B-FV', 4259584, '1', 1, -1, 1, 'GR-B', 'CB-B', 'CC-B1', 'CC-B1',
    'CC-B1', 'CC-B1', 'CC-B1', 'CC-B1', 'SUC-B', 'USD', 'CB', 'XX', '2', 'N', '1', '2', 'S');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva) VALUES ('TD-B-XY', 'EMP-B', 'F''C', 'Con comilla', '6');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva) VALUES ('TD-B-NUL', 'EMP-B', NULL, 'Sin abreviatura', '0');
INSERT INTO tipos_de_documento (id_documento, idf_empresa, abreviatura, nombre, forma_que_afecta_iva) VALUES ('TD-C-FC', 'EMP-C', 'FC', 'Factura de compra', '6');
)sql";

// A typed null, so that it compares equal to what GetItemString gives for an empty database field.
const Value kNull = Value::null(ValueType::String);
// Stands between company and type in the copy lookup's answer, as in "EMP-B$$$$$$$$$$TD-B-FV".
constexpr const char* kSeparador = "$$$$$$$$$$";

// Each test opens the window with abrir() on the fixture rows and acts through the helpers below,
// which imitate the user. A test that needs another company changes the globals before calling
// abrir().
class DocumentTypesTest : public documento_test::DocumentoTestBase {
 protected:
  DocumentTypesTest() : DocumentoTestBase({.filas = kFixture, .empresa = "EMP-A", .periodo = ""}) {}

  void SetUp() override {
    DocumentoTestBase::SetUp();
    // These globals are set after the base's SetUp and before any window opens, since the window
    // reads them while opening and loading.
    gs_mascara_cuenta = "#-#-##-###";
    gi_nivel_cuentas = Value(4);
    // The field and background colours differ, so a test can tell which of the two an object
    // received.
    gl_color_campo = Value(12345);
    gl_color_fondo = Value(54321);
    // Leaves just the steps of the test's own window in the trace.
    clear_ancestor_trace();
  }

  // The window on gs_empresa's types, loaded, with every record of the opening cleared.
  w_documentos& abrir() {
    Open("w_documentos");
    // Loading posts an event for later; running until idle lets it finish before a test looks at
    // the rows.
    run_until_idle();
    auto* w = dynamic_cast<w_documentos*>(find_window("w_documentos"));
    if (!w) throw std::runtime_error("w_documentos did not open");
    // Boxes and host calls of the opening are dropped, but the ancestor trace is kept, because
    // some tests examine the opening itself.
    take_message_boxes();
    clear_host_calls();
    return *w;
  }

  static DataWindow& tipos(w_documentos& w) { return *w.idw_tipos; }
  static DataWindow& campos(w_documentos& w) { return *w.idw_2; }

  // Gives the row number in the current order, so tests need not depend on the sorting. The limit
  // of 999 is far above the fixture's row count.
  static int64_t fila(DataWindow& dw, const std::string& id) { return dw.Find("id_documento='" + id + "'", 1, 999); }

  // The user types `texto` into a cell and leaves it: the result of accepting the edit.
  static int escribir(DataWindow& dw, int64_t row, const char* columna, const std::string& texto) {
    // Typing leaves the text pending in the edit field; AcceptText then runs the field rule. The
    // result is 1 when the edit is taken and -1 when it is refused.
    user::focus_cell(dw, row, columna);
    user::type_in_cell(dw, texto);
    int r = 0;
    user::perform("accept", [&] { r = dw.AcceptText(); });
    return r;
  }

  // The copy lookup answers the type of a company.
  static void responder_copia(const char* empresa, const char* tipo) {
    user::stub_open("ws_tipos_documentos_todas_empresas",
                    user::Result::returning(std::string(empresa) + kSeparador + tipo));
  }

  // The user scrolls `row` to the top of the DataWindow.
  static void desplazar(DataWindow& dw, int64_t row) {
    user::perform("scroll", [&] { dw.user_scroll(row); });
  }

  static std::vector<std::string> titulos() {
    std::vector<std::string> out;
    // Taking the boxes empties the record, so each call returns those shown since the last one, as
    // "title: text".
    for (const MessageBoxRecord& m : take_message_boxes()) out.push_back(m.title + ": " + m.text);
    return out;
  }

  static size_t veces_abierta(const std::string& clase) {
    size_t n = 0;
    // The comparison adds 1 for each opening of the class and 0 for the others.
    for (const OpenRecord& o : opened_windows()) n += o.class_name == clase;
    return n;
  }
};

// --- opening and loading -------------------------------------------------------------------

TEST_F(DocumentTypesTest, WithoutCompanyTheWindowClosesBeforeAnySetUp) {
  // An empty company and a null one must both stop the opening.
  for (const Value& empresa : {Value(""), kNull}) {
    // Cleared on each turn, otherwise the second case could pass on the trace of the first.
    clear_ancestor_trace();
    gs_empresa = empresa;
    Open("w_documentos");
    run_until_idle();
    EXPECT_EQ(find_window("w_documentos"), nullptr);
    const std::vector<std::string>& traza = ancestor_trace();
    // Proves that the ancestor's open did run; with an empty trace the loop below would check
    // nothing.
    EXPECT_NE(std::find(traza.begin(), traza.end(), "w_mantenimiento_base.open"), traza.end());
    for (const std::string& paso : traza) {
      EXPECT_EQ(paso.find("wf_set_"), std::string::npos) << paso;
      EXPECT_EQ(paso.find("uo_mantenimiento"), std::string::npos) << paso;
      EXPECT_EQ(paso.find("ue_cargar"), std::string::npos) << paso;
    }
  }
}

TEST_F(DocumentTypesTest, OpeningHandsTheAncestorItsSetUpOnceInOrder) {
  w_documentos& w = abrir();
  std::vector<std::string> setup;
  // The setters are matched anywhere in the name, the maintenance object by its beginning (rfind
  // at position 0), because its name comes first in the entry.
  for (const std::string& t : ancestor_trace())
    if (t.find(".wf_set_") != std::string::npos || t.rfind("uo_mantenimiento", 0) == 0) setup.push_back(t);
  // Comparing the whole list catches a step that is missing, repeated or out of order.
  EXPECT_EQ(setup, (std::vector<std::string>{
                       "w_mantenimiento_base.wf_set_bandera", "w_mantenimiento_base.wf_set_columna_id",
                       "w_mantenimiento_base.wf_set_datawindow", "w_mantenimiento_base.wf_set_columnas",
                       "w_mantenimiento_base.wf_set_descripcion", "uo_mantenimiento.of_iniciar",
                       "uo_mantenimiento.of_configurar"}));
  EXPECT_TRUE(w.ib_bandera);
  EXPECT_EQ(w.is_columna_id, "id_documento");
  // Compares pointers: the ancestor must work on this very list.
  EXPECT_EQ(w.idw_principal, w.idw_tipos);
  EXPECT_EQ(w.is_columna_datawindow, "abreviatura");
  EXPECT_EQ(w.is_columnas[0], "nombre_corto");
  EXPECT_EQ(w.is_columnas[1], "sistema");
  EXPECT_EQ(w.is_descripcion[0], "el origen de documentos");
  EXPECT_EQ(w.is_descripcion[1], "nombre");
  EXPECT_EQ(w.uo_mant->configuracion(), 12);
  // The pages: the ancestor's first, this window's second.
  EXPECT_EQ(w.tab_1->page(1)->name(), "tabpage_1");
  EXPECT_EQ(w.tab_1->page(2)->name(), "tabpage_2");
  EXPECT_EQ(campos(w).GetParent(), w.tab_1->page(2));
}

TEST_F(DocumentTypesTest, LoadFillsTheTenListsAndTheCodesLeavingNothingToStore) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  struct Lista {
    DataWindow* dw;
    const char* columna;
    int64_t filas;  // with the empty one
    const char* fondo;
  };
  // Each count is the company's own rows plus the empty one: EMP-A has three accounts, so 4, and
  // there are two currencies, so 3. idf_grupo1 is the one list that loading leaves without the
  // field colour.
  const std::vector<Lista> listas = {
      {&t, "idf_grupo1", 2, "16777215"},         {&t, "idf_cuenta_contable_cambio", 4, "12345"},
      {&t, "idf_cuenta_contable_iva", 4, "12345"}, {&t, "idf_cuenta_contable_docto", 4, "12345"},
      {&t, "idf_cuenta_contable_isr", 4, "12345"}, {&t, "idf_cuenta_contable_complemento", 4, "12345"},
      {&t, "idf_cuenta_contable_isr_credito", 4, "12345"}, {&t, "idf_cuentabancaria", 2, "12345"},
      {w.idw_2, "idf_sucursal", 2, "12345"},     {w.idw_2, "idf_moneda", 3, "12345"}};
  for (const Lista& l : listas) {
    DataWindowChild hijo;
    ASSERT_EQ(l.dw->GetChild(l.columna, hijo), 1) << l.columna;
    EXPECT_EQ(hijo.RowCount(), l.filas) << l.columna;
    EXPECT_TRUE(hijo->GetItem(1, 1).is_null()) << l.columna << ": the empty first row";
    EXPECT_EQ(hijo.Describe("datawindow.color"), l.fondo) << l.columna;
  }
  // The account lists get the mask with "@" for every digit.
  DataWindowChild cuentas;
  t.GetChild("idf_cuenta_contable_iva", cuentas);
  // Row 2 is the first account, since row 1 is the empty one.
  EXPECT_EQ(cuentas->GetItemString(2, "mascara_sql"), Value("@-@-@@-@@@"));

  ASSERT_EQ(t.RowCount(), 8);
  const int64_t fv = fila(t, "TD-A-FV");
  EXPECT_EQ(t.GetItemString(fv, "cuenta_contable_docto"), Value("1101001"));
  EXPECT_EQ(t.GetItemString(fv, "cuenta_contable_iva"), Value("2101001"));
  // FV has no account for this column, so its code stays null.
  EXPECT_EQ(t.GetItemString(fv, "cuenta_contable_isr"), kNull);
  // Filling the code columns touches every row; the count is 0 because the load resets the
  // statuses afterwards.
  EXPECT_EQ(t.ModifiedCount(), 0);
  EXPECT_EQ(t.Describe("cuenta_contable_isr_credito.editmask.mask"), "#-#-##-###");
  // dw_2 shows the same rows; the ancestor's post-load step ran after the sharing.
  ASSERT_EQ(campos(w).RowCount(), 8);
  for (int64_t r = 1; r <= 8; ++r)
    EXPECT_EQ(campos(w).GetItemString(r, "id_documento"), t.GetItemString(r, "id_documento"));
  // Being last in the trace shows that the posted event waited for the load to end.
  EXPECT_EQ(ancestor_trace().back(), "w_mantenimiento_base_dw_tipos.ue_post_recuperar");
  EXPECT_EQ(t.GetRow(), 1);

  // A reload replaces every list: still one empty row at the top.
  w.TriggerEvent("ue_cargar");
  // Fetched again so that the check looks at the list as it is after the reload; the variable now
  // holds the groups.
  t.GetChild("idf_grupo1", cuentas);
  EXPECT_EQ(cuentas.RowCount(), 2);
  EXPECT_EQ(campos(w).RowCount(), 8);
}

TEST_F(DocumentTypesTest, CompanyWithoutMasterDataOrTypesHasOnlyTheEmptyRows) {
  // This company is in no table of the fixture, so each list that filters by company comes back
  // empty.
  gs_empresa = "EMP-SIN-NADA";
  gs_mascara_cuenta = "9.9";  // no "#": reaches the account lists unchanged
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  for (const char* c : {"idf_grupo1", "idf_cuenta_contable_docto", "idf_cuentabancaria"}) {
    DataWindowChild hijo;
    t.GetChild(c, hijo);
    EXPECT_EQ(hijo.RowCount(), 1) << c;
  }
  DataWindowChild monedas;
  campos(w).GetChild("idf_moneda", monedas);
  // Currencies do not depend on the company: two of them and the empty row.
  EXPECT_EQ(monedas.RowCount(), 3);
  EXPECT_EQ(t.RowCount(), 0);
  // The mask of the code columns is set even when there are no types to show.
  EXPECT_EQ(t.Describe("cuenta_contable_docto.editmask.mask"), "9.9");
}

// --- field rules ---------------------------------------------------------------------------

TEST_F(DocumentTypesTest, VatFormSetsShortNameAndSign) {
  struct Caso {
    const char* forma;
    Value nombre_corto;
    Value signo;
  };
  // "XX" and 7 are values the rule does not give, so finding them afterwards proves that the field
  // was left alone.
  const Value sin_cambio_nombre("XX");
  const Value sin_cambio_signo(7);
  // "0" empties the name but keeps the 7; "4", "12" and the empty text are not in the rule's table
  // and change nothing.
  const std::vector<Caso> casos = {
      {"0", Value(""), sin_cambio_signo}, {"1", Value("FC"), Value(-1)}, {"2", Value("NC"), Value(1)},
      {"3", Value("ND"), Value(-1)},      {"6", Value("FC"), Value(-1)}, {"7", Value("NC"), Value(1)},
      {"8", Value("ND"), Value(1)},       {"4", sin_cambio_nombre, sin_cambio_signo},
      {"12", sin_cambio_nombre, sin_cambio_signo}, {"", sin_cambio_nombre, sin_cambio_signo}};
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  const int64_t r = fila(t, "TD-A-CH");
  for (const Caso& c : casos) {
    // Every case starts from the same values, so a result cannot be left over from the case
    // before.
    t.SetItem(r, "nombre_corto", "XX");
    t.SetItem(r, "signo_contable", 7);
    // The form is put at "9", which no case types, so each typed value is a real change and starts
    // the rule.
    t.SetItem(r, "forma_que_afecta_iva", "9");
    EXPECT_EQ(escribir(t, r, "forma_que_afecta_iva", c.forma), 1) << c.forma;
    EXPECT_EQ(t.GetItemString(r, "nombre_corto"), c.nombre_corto) << c.forma;
    EXPECT_EQ(t.GetItem(r, "signo_contable"), c.signo) << c.forma;
  }
  EXPECT_TRUE(titulos().empty());
}

TEST_F(DocumentTypesTest, DocumentNumberIsNeverSetToNotEditableFromEitherPage) {
  w_documentos& w = abrir();
  const int64_t r = fila(tipos(w), "TD-A-AJ");
  // Both pages share the rows, and the rule has to hold whichever page the user types on.
  for (DataWindow* dw : {w.idw_tipos, w.idw_2}) {
    // The edit counts as accepted although the rule puts "2" in place of the typed "0".
    EXPECT_EQ(escribir(*dw, r, "usa_numero", "0"), 1);
    EXPECT_EQ(dw->GetItemString(r, "usa_numero"), Value("2"));
    // The edit field must show the replacement too, or a later accept would bring back the "0".
    EXPECT_EQ(dw->GetText(), "2");
    EXPECT_EQ(escribir(*dw, r, "usa_numero", "1"), 1);
    EXPECT_EQ(dw->GetItemString(r, "usa_numero"), Value("1"));
    // Back to the fixture's "2", so that the second page starts where the first did.
    tipos(w).SetItem(r, "usa_numero", "2");
  }
  EXPECT_TRUE(titulos().empty());
}

TEST_F(DocumentTypesTest, BankAccountSwitchesTheCrossCheckField) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  // CH has no bank account in the fixture, so choosing CB-A is a change.
  const int64_t r = fila(t, "TD-A-CH");
  ASSERT_EQ(escribir(t, r, "idf_cuentabancaria", "CB-A"), 1);
  EXPECT_EQ(t.GetItemString(r, "usa_cuenta_cuadratica"), Value("2"));
  EXPECT_EQ(t.GetItemString(r, "requiere_cuenta_cuadratica"), Value("S"));
  user::focus_cell(t, r, "idf_cuentabancaria");
  user::clear(t);  // the empty first row of the list
  user::perform("accept", [&] { t.AcceptText(); });
  // Clearing must undo both fields, not just empty the account.
  EXPECT_EQ(t.GetItemString(r, "usa_cuenta_cuadratica"), Value("0"));
  EXPECT_EQ(t.GetItemString(r, "requiere_cuenta_cuadratica"), Value("N"));
}

TEST_F(DocumentTypesTest, AccountCodeFindsItsIdOrIsRefused) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  // FV starts with CC-A2 as its VAT account, which lets the test see that a refused code leaves
  // the id untouched.
  const int64_t r = fila(t, "TD-A-FV");
  // Unknown, and known only without the leading blank: refused, the id stays.
  for (const char* codigo : {"9999999", " 1101001"}) {
    // The rule answers 1, which makes AcceptText fail with -1.
    EXPECT_EQ(escribir(t, r, "cuenta_contable_iva", codigo), -1) << codigo;
    const std::vector<std::string> cajas = titulos();
    ASSERT_FALSE(cajas.empty());
    EXPECT_EQ(cajas.front(), "Error: No encuentro la cuenta");
    EXPECT_EQ(t.GetItemString(r, "idf_cuenta_contable_iva"), Value("CC-A2"));
    // The refused text is still in the edit field; the code of the stored account takes its place
    // before the next try.
    user::perform("drop", [&] { t.SetText("2101001"); });
  }
  EXPECT_EQ(escribir(t, r, "cuenta_contable_iva", "1101001"), 1);
  EXPECT_EQ(t.GetItemString(r, "idf_cuenta_contable_iva"), Value("CC-A1"));
  // Blanks clear the id, without a message, and are taken as the code.
  EXPECT_EQ(escribir(t, r, "cuenta_contable_iva", "   "), 1);
  // The two columns part here: the id becomes null while the code column keeps the three blanks.
  EXPECT_EQ(t.GetItemString(r, "idf_cuenta_contable_iva"), kNull);
  EXPECT_EQ(t.GetItemString(r, "cuenta_contable_iva"), Value("   "));
  EXPECT_TRUE(titulos().empty());
}

TEST_F(DocumentTypesTest, SecondApplicationListAsksCuidadoUnlessSwitchedOff) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  const int64_t aj = fila(t, "TD-A-AJ");  // PA
  const int64_t ch = fila(t, "TD-A-CH");  // null
  const std::string cuidado =
      "Cuidado: A menos que esté autorizado por Vantor y sea un usuario avanzado NO HABILITE la CxP/C 2 "
      "¿Quiere hacerlo?";

  // "XX" passes without a question, as the empty list of boxes on the next line shows.
  EXPECT_EQ(escribir(t, aj, "base_cx2", "XX"), 1);
  EXPECT_TRUE(titulos().empty());
  EXPECT_EQ(t.GetItemString(aj, "base_cx2"), Value("XX"));

  // The answer is set before the edit, because the box appears while the edit is being accepted.
  answer_message_box(1);
  EXPECT_EQ(escribir(t, aj, "base_cx2", "CA"), 1);
  EXPECT_EQ(titulos(), std::vector<std::string>{cuidado});
  EXPECT_EQ(t.GetItemString(aj, "base_cx2"), Value("CA"));

  // No (also the default): the old text comes back, the value is not taken.
  answer_message_box(2);
  // Answering No still gives 1: the rule has put the old text back, so nothing is left to refuse.
  EXPECT_EQ(escribir(t, aj, "base_cx2", "PB"), 1);
  EXPECT_EQ(message_boxes().empty(), false);
  // The second button being the default means that pressing Enter by reflex answers No.
  EXPECT_EQ(take_message_boxes().back().default_button, 2);
  EXPECT_EQ(t.GetItemString(aj, "base_cx2"), Value("CA"));
  EXPECT_EQ(t.GetText(), "CA");
  long resultado = 0;
  // CH holds a null here, so the old text to restore is empty.
  user::focus_cell(t, ch, "base_cx2");
  user::type_in_cell(t, "CB");
  answer_message_box(2);
  // Triggering the event directly shows the rule's own result, 2, which AcceptText does not pass
  // on.
  user::perform("itemchanged", [&] { resultado = t.TriggerEvent(SystemEvent::ItemChanged).as_long(); });
  EXPECT_EQ(resultado, 2);
  EXPECT_EQ(t.GetText(), "");
  EXPECT_EQ(t.GetItemString(ch, "base_cx2"), kNull);
}

TEST_F(DocumentTypesTest, F2OnAnAccountCodePicksTheAccount) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  const int64_t r = fila(t, "TD-A-CH");
  Message().StringParm = "D123";  // whatever an earlier exchange left
  user::stub_open("ws_cuentas_contables", user::Result::returning("1101001"));
  user::focus_cell(t, r, "cuenta_contable_isr");
  user::press_key(t, vk::F2);
  ASSERT_EQ(veces_abierta("ws_cuentas_contables"), 1u);
  // The lookup must get an empty text, not the "D123" still lying in the message.
  EXPECT_EQ(opened_windows().back().string_parm, Value(""));
  // The id is there without any accept, because F2 triggers the field rule itself.
  EXPECT_EQ(t.GetItemString(r, "idf_cuenta_contable_isr"), Value("CC-A1"));
  EXPECT_EQ(t.GetText(), "1101001");
  EXPECT_EQ(t.GetColumnName(), "cuenta_contable_isr");

  // Shift or Ctrl held, another column, or a blank answer: nothing changes.
  user::press_key(t, vk::F2, 1);
  user::press_key(t, vk::F2, 2);
  user::focus_cell(t, r, "nombre");
  user::press_key(t, vk::F2);
  // Still one opening after three more presses of F2.
  EXPECT_EQ(veces_abierta("ws_cuentas_contables"), 1u);
  user::stub_open("ws_cuentas_contables", user::Result::returning("  "));
  user::focus_cell(t, r, "cuenta_contable_iva");
  user::press_key(t, vk::F2);
  // The lookup did open this time; its blank answer is what leaves the id and the edit field
  // empty.
  EXPECT_EQ(veces_abierta("ws_cuentas_contables"), 2u);
  EXPECT_EQ(t.GetItemString(r, "idf_cuenta_contable_iva"), kNull);
  EXPECT_EQ(t.GetText(), "");
}

TEST_F(DocumentTypesTest, EnterIsTakenInEveryColumnAndWrapsFromSignoCxx) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  user::focus_cell(t, 2, "signo_cxx");
  EXPECT_EQ(user::press_key(t, vk::Enter), 1);
  // abreviatura is the first column, where the wrap leads.
  EXPECT_EQ(t.GetColumnName(), "abreviatura");
  user::focus_cell(t, 2, "nombre");
  EXPECT_EQ(user::press_key(t, vk::Enter), 1);
  // The key is taken here as well, but the column does not change.
  EXPECT_EQ(t.GetColumnName(), "nombre");
}

// --- new types -----------------------------------------------------------------------------

TEST_F(DocumentTypesTest, NewTypeGetsARandomColourAFreshOriginAndTheCompany) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  // The forced draws serve red, green and blue in turn: less 1 each, they give 255, 0 and 127.
  for (int64_t v : {256, 1, 128}) force_rand(v);
  user::click(*w.control("cb_nuevo"));
  ASSERT_EQ(t.RowCount(), 9);
  EXPECT_EQ(t.GetRow(), 9);
  EXPECT_EQ(t.GetColumnName(), "abreviatura");
  // Red counts once, green by 256 and blue by 65536; green is 0 and drops out.
  EXPECT_EQ(t.GetItem(9, "color_rgb"), Value(255 + 127 * 65536));
  EXPECT_EQ(t.GetItemString(9, "idf_empresa"), Value("EMP-A"));
  const Value origen = t.GetItemString(9, "id_origen_de_documento");
  const Value clave = t.GetItemString(9, "id_documento");
  ASSERT_FALSE(origen.is_null());
  ASSERT_FALSE(clave.is_null());
  // The key and the origin are separate ids; a new type must not use one for both.
  EXPECT_NE(origen, clave);

  // A seeded draw instead of forced ones, so the colour is checked against its range and not
  // against a fixed value.
  seed_rand(7);
  user::click(*w.control("cb_nuevo"));
  ASSERT_EQ(t.RowCount(), 10);
  // The origin must be generated anew for each row, not kept as the initial value of the first.
  EXPECT_NE(t.GetItemString(10, "id_origen_de_documento"), origen);
  const int64_t color = t.GetItem(10, "color_rgb").as_long();
  EXPECT_GE(color, 0);
  EXPECT_LE(color, 255 + 255 * 256 + 255 * 65536);

  // Both are stored with what the user typed.
  escribir(t, 10, "abreviatura", "NV");
  EXPECT_EQ(w.wf_grabar(), 1);
  // The eight types of the fixture and the two just added.
  EXPECT_EQ(leer("SELECT COUNT(*) FROM tipos_de_documento WHERE idf_empresa = 'EMP-A'"), Value(int64_t{10}));
  EXPECT_EQ(leer("SELECT id_origen_de_documento FROM tipos_de_documento WHERE abreviatura = 'NV'"),
            t.GetItemString(10, "id_origen_de_documento"));
}

// --- copying -------------------------------------------------------------------------------

TEST_F(DocumentTypesTest, CopyFromAnotherCompanyClearsItsReferencesAndIsStoredWithThePageTwoEdit) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  Message().StringParm = "D123";
  // The stub stands in for the user's choice, so the lookup window itself is not exercised here.
  responder_copia("EMP-B", "TD-B-FV");
  user::click(*w.control("cb_copiar"));
  EXPECT_EQ(opened_windows().back().string_parm, Value(""));
  EXPECT_EQ(titulos(), std::vector<std::string>{
                           "Alerta del sistema: Debe usar una nueva abreviatura pues la original (FV') ya está "
                           "siendo utilizada por otro tipo de documento"});
  ASSERT_EQ(t.RowCount(), 9);
  const int64_t n = 9;
  EXPECT_EQ(t.GetRow(), n);
  EXPECT_EQ(t.GetColumnName(), "abreviatura");
  EXPECT_TRUE(t.has_focus());
  // NewModified makes the save insert the row; a row left as New would not be stored.
  EXPECT_EQ(t.GetItemStatus(n, 0), DWItemStatus::NewModified);
  EXPECT_EQ(t.GetItemString(n, "idf_empresa"), Value("EMP-A"));
  const Value clave = t.GetItemString(n, "id_documento");
  EXPECT_FALSE(clave.is_null());
  EXPECT_NE(clave, Value("TD-B-FV"));
  // These columns would point at accounts, a branch, a bank account and a group of EMP-B. The
  // abbreviation goes because EMP-A already uses FV.
  for (const char* c :
       {"abreviatura", "idf_cuenta_contable_docto", "idf_cuenta_contable_cambio", "idf_cuenta_contable_iva",
        "idf_cuenta_contable_isr_credito", "idf_cuenta_contable_isr", "idf_cuenta_contable_complemento", "idf_sucursal",
        "idf_cuentabancaria", "idf_grupo1", "cuenta_contable_docto", "cuenta_contable_iva", "cuenta_contable_cambio",
        "cuenta_contable_complemento", "cuenta_contable_isr", "cuenta_contable_isr_credito"})
    EXPECT_EQ(t.GetItemString(n, c), kNull) << c;
  // Unlike a new type, a copy keeps the origin of the type it came from.
  EXPECT_EQ(t.GetItemString(n, "id_origen_de_documento"), Value("ORIG-B-FV"));
  EXPECT_EQ(t.GetItemString(n, "forma_que_afecta_iva"), Value("1"));
  // The currency survives because currencies belong to no company.
  EXPECT_EQ(t.GetItemString(n, "idf_moneda"), Value("USD"));
  EXPECT_EQ(t.GetItem(n, "color_rgb"), Value(4259584));
  EXPECT_EQ(t.GetItem(n, "signo_isr"), Value(-1));
  EXPECT_EQ(t.GetItemString(n, "usa_serie"), Value("2"));
  EXPECT_EQ(t.GetItemString(n, "usa_cuenta_cuadratica"), Value("2"));
  EXPECT_EQ(campos(w).RowCount(), 9);
  // The copy must release whatever datastore it used to read the source type.
  EXPECT_EQ(live_datastores(), 0u);

  // The user types the abbreviation and, without leaving the field, goes to page 2
  // through b_edicion (the pairing has not moved dw_2) and sets a flag there.
  user::type_in_cell(t, "FVS");
  // dw_2 is still on row 1, so the row it shows after the button must come from the button itself.
  EXPECT_EQ(campos(w).GetRow(), 1);
  user::press_button(t, n, "b_edicion");
  // Pressing the button makes the list accept the pending text; without that the abbreviation
  // would be lost.
  EXPECT_EQ(t.GetItemString(n, "abreviatura"), Value("FVS"));
  EXPECT_EQ(w.tab_1->SelectedTab(), 2);
  EXPECT_EQ(w.ii_pagina_actual, 2);
  EXPECT_TRUE(campos(w).has_focus());
  EXPECT_EQ(campos(w).GetRow(), n);
  EXPECT_EQ(t.GetRow(), n);
  user::focus_cell(campos(w), n, "requiere_serie");
  user::type_in_cell(campos(w), "S");
  EXPECT_EQ(t.GetItemString(n, "requiere_serie"), Value("N"));  // still pending on page 2
  user::click(*w.control("cb_grabar"));
  // Saving accepts the edit still pending on the second page before it writes.
  EXPECT_EQ(t.GetItemString(n, "requiere_serie"), Value("S"));
  EXPECT_TRUE(titulos().empty());
  // Read from the database, because the buffer would show the value even if nothing had been
  // stored.
  EXPECT_EQ(leer("SELECT requiere_serie FROM tipos_de_documento WHERE id_documento = ?", {clave}), Value("S"));
  EXPECT_EQ(leer("SELECT abreviatura FROM tipos_de_documento WHERE id_documento = ?", {clave}), Value("FVS"));
  EXPECT_EQ(leer("SELECT idf_empresa FROM tipos_de_documento WHERE id_documento = ?", {clave}), Value("EMP-A"));
  // Asks for NULL in SQL, since an empty text in the group column would be a different value.
  EXPECT_EQ(leer("SELECT COUNT(*) FROM tipos_de_documento WHERE idf_grupo1 IS NULL AND id_documento = ?", {clave}),
            Value(int64_t{1}));
  EXPECT_EQ(t.ModifiedCount(), 0);
}

TEST_F(DocumentTypesTest, CopyKeepsAFreeAbbreviationAndTreatsANullOneAsFree) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  // One abbreviation contains a quote, which must not break the search for a type that uses it;
  // the other is null and can clash with nothing.
  for (const char* tipo : {"TD-B-XY", "TD-B-NUL"}) {
    responder_copia("EMP-B", tipo);
    w.TriggerEvent("wf_copiar");
  }
  EXPECT_TRUE(titulos().empty());
  // Eight types and two copies; no box means that neither abbreviation was taken for one in use.
  ASSERT_EQ(t.RowCount(), 10);
  EXPECT_EQ(t.GetItemString(9, "abreviatura"), Value("F'C"));
  EXPECT_EQ(t.GetItemString(10, "abreviatura"), kNull);
  // A type of the company itself: its abbreviation is in use.
  responder_copia("EMP-A", "TD-A-PD");
  w.TriggerEvent("wf_copiar");
  // PD is in use by the very type being copied, so copying within the company warns too.
  ASSERT_EQ(titulos().size(), 1u);
  EXPECT_EQ(t.GetItemString(11, "abreviatura"), kNull);
  // Just the abbreviation is dropped; the name is still copied.
  EXPECT_EQ(t.GetItemString(11, "nombre"), Value("Partida de diario"));
}

TEST_F(DocumentTypesTest, CopyOfATypeNoLongerThereNamesItAndLeavesItOnTheClipboard) {
  w_documentos& w = abrir();
  // No type has this id, as if it had been deleted between the choice and the copy.
  responder_copia("EMP-B", "X");
  w.TriggerEvent("wf_copiar");
  EXPECT_EQ(titulos(), std::vector<std::string>{"Error: No encuentro el documento 'X'"});
  EXPECT_EQ(clipboard(), "X");
  // A failed copy must not leave a half-filled row behind.
  EXPECT_EQ(tipos(w).RowCount(), 8);
  EXPECT_EQ(live_datastores(), 0u);
}

TEST_F(DocumentTypesTest, CopyLookupOffersTheUsersCompaniesOnly) {
  w_documentos& w = abrir();
  std::set<std::string> empresas;
  // Runs while the lookup is open, the one moment at which its rows can be read.
  auto listar = [&](Window& lookup) {
    DataWindow& l = *lookup.control<DataWindow>("dw_1");
    for (int64_t r = 1; r <= l.RowCount(); ++r) empresas.insert(l.GetItemString(r, "id_empresa").as_string());
  };
  // First the rows are noted, then the window is closed without a choice.
  user::when_opens("ws_tipos_documentos_todas_empresas", {listar, user::trigger("ue_cerrar")});
  w.TriggerEvent("wf_copiar");
  // EMP-C has a type as well, but ana has no row for that company in usuarios_empresas.
  EXPECT_EQ(empresas, (std::set<std::string>{"EMP-A", "EMP-B"}));
  // Closing without choosing adds no row and shows no message.
  EXPECT_EQ(tipos(w).RowCount(), 8);
  EXPECT_TRUE(titulos().empty());
}

// --- presentation and buttons --------------------------------------------------------------

TEST_F(DocumentTypesTest, FieldColoursOfBothPages) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  for (const char* o :
       {"idf_cuentabancaria", "idf_cuenta_contable_cambio", "nombre_corto", "forma_que_afecta_iva",
        "idf_cuenta_contable_docto", "idf_cuenta_contable_isr_credito", "idf_cuenta_contable_isr",
        "idf_cuenta_contable_complemento", "idf_cuenta_contable_iva", "signo_cxp", "signo_cxc", "signo_contable",
        "signo_isr_credito", "signo_isr", "solo_cierre_y_apertura", "inicial_tipo_fiscal", "t_no_hay_relacion_iva",
        "base_cxx", "signo_cxx", "base_cx2", "signo_cx2"})
    EXPECT_EQ(t.Describe(std::string(o) + ".background.color"), "12345") << o;
  // Objects outside the list above keep their own colour, which shows that the colouring is not
  // applied to everything.
  for (const char* o : {"nombre", "abreviatura", "cuenta_contable_iva", "usa_serie"})
    EXPECT_EQ(t.Describe(std::string(o) + ".background.color"), "16777215") << o;
  // The VAT account is transparent on a type without VAT, opaque once it has VAT.
  const int64_t pd = fila(t, "TD-A-PD");
  // The mode is an expression, so it has to be evaluated for a given row: form "0" gives 1, FV's
  // form "1" gives 0.
  EXPECT_EQ(t.EvaluateProperty(pd, "cuenta_contable_iva.background.mode"), "1");
  EXPECT_EQ(t.EvaluateProperty(fila(t, "TD-A-FV"), "cuenta_contable_iva.background.mode"), "0");
  escribir(t, pd, "forma_que_afecta_iva", "1");
  // The same row changes as soon as its form does, without setting the property again.
  EXPECT_EQ(t.EvaluateProperty(pd, "cuenta_contable_iva.background.mode"), "0");

  DataWindow& c = campos(w);
  // The second page takes gl_color_fondo for its background and the field colour for its fields.
  EXPECT_EQ(c.Describe("datawindow.color"), "54321");
  for (const char* o : {"idf_sucursal", "idf_moneda", "inicial_tipo_fiscal", "usa_referencia", "usa_fecha",
                        "requiere_referencia", "requiere_tasa_de_cambio", "requiere_fecha"})
    EXPECT_EQ(c.Describe(std::string(o) + ".background.color"), "12345") << o;
  EXPECT_EQ(c.Describe("usa_numero.background.color"), "16777215");
}

TEST_F(DocumentTypesTest, ColourButtonChoosesTheColourOfItsRow) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  user::stub_open("w_seleccion_color", user::Result::returning("255"));
  user::press_button(t, 3, "b_color");  // FC
  EXPECT_EQ(t.GetRow(), 3);
  // The dialog is given the row's present colour, 300 for FC, as text.
  EXPECT_EQ(opened_windows().back().string_parm, Value("300"));
  EXPECT_EQ(t.GetItem(3, "color_rgb"), Value(255));

  user::stub_open("w_seleccion_color", user::Result::returning(""));
  user::press_button(t, 4, "b_color");  // FV
  // This 255 is FV's own colour from the fixture, not the answer given for FC above.
  EXPECT_EQ(t.GetItem(4, "color_rgb"), Value(255));
  // The status tells what the value cannot: nothing was written to the row.
  EXPECT_EQ(t.GetItemStatus(4, 0), DWItemStatus::NotModified);

  // Outside the rows, or another button: only the ancestor's part.
  const size_t abiertas = opened_windows().size();
  user::press_button(t, 0, "b_color");
  user::press_button(t, 2, "b_otro");
  EXPECT_EQ(opened_windows().size(), abiertas);
  // The press on row 2 did not move the current row, which is still the one of the last colour
  // button.
  EXPECT_EQ(t.GetRow(), 4);
  EXPECT_EQ(w.tab_1->SelectedTab(), 1);
}

// --- page tracking, row pairing, find, resize ------------------------------------------------

TEST_F(DocumentTypesTest, ScrollingBringsTheOtherPageToTheSameRowOnlyFromTheSelectedPage) {
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  DataWindow& c = campos(w);
  // With two rows to a page the eight types do not fit, so scrolling has an effect.
  t.set_rows_per_page(2);
  c.set_rows_per_page(2);
  // No page recorded yet: neither half acts.
  desplazar(t, 4);
  desplazar(c, 6);
  // Each list stands where its own scroll put it; neither was moved by the other.
  EXPECT_EQ(c.GetRow(), 6);
  EXPECT_EQ(t.GetRow(), 4);

  // Page 1 is already selected, so the test goes to page 2 and back to get it recorded in
  // ii_pagina_actual.
  user::perform("tab", [&] { w.tab_1->user_select(2); });
  user::perform("tab", [&] { w.tab_1->user_select(1); });
  EXPECT_EQ(w.ii_pagina_actual, 1);
  desplazar(t, 5);
  EXPECT_EQ(c.GetRow(), 5);
  // The other page must also show the row at its top, not merely make it current.
  EXPECT_EQ(c.first_row_on_page(), 5);
  desplazar(c, 2);
  // dw_2 is not on the recorded page now, so its scroll leaves the list where it was.
  EXPECT_EQ(t.GetRow(), 5);

  user::perform("tab", [&] { w.tab_1->user_select(2); });
  EXPECT_EQ(w.ii_pagina_actual, 2);
  desplazar(c, 3);
  EXPECT_EQ(t.GetRow(), 3);
  desplazar(t, 7);
  // With page 2 recorded the roles are reversed: the list's scroll no longer moves dw_2.
  EXPECT_EQ(c.GetRow(), 3);
}

TEST_F(DocumentTypesTest, FindMovesBothPagesToTheChosenType) {
  w_documentos& w = abrir();
  Message().StringParm = "D123";
  user::stub_open("ws_documentos", user::Result::returning("TD-A-PD"));
  user::click(*w.control("cb_buscar"));
  EXPECT_EQ(opened_windows().back().string_parm, Value(""));
  // Sorted by abbreviation the list runs AJ, CH, FC, FV, NC, ND, PD, RC, which puts PD in row 7.
  EXPECT_EQ(tipos(w).GetRow(), 7);
  EXPECT_EQ(campos(w).GetRow(), 7);
  // No choice, and a type of another company that is not in the list: both leave the two pages on
  // row 7.
  for (const char* respuesta : {"", "TD-B-FV"}) {
    user::stub_open("ws_documentos", user::Result::returning(respuesta));
    w.TriggerEvent("wf_buscar");
    EXPECT_EQ(tipos(w).GetRow(), 7) << respuesta;
    EXPECT_EQ(campos(w).GetRow(), 7) << respuesta;
  }
}

TEST_F(DocumentTypesTest, ResizeLaysDwTwoOverDwTiposInModeZeroOnly) {
  w_documentos& w = abrir();
  user::resize(w, 900, 700);
  DataWindow& t = tipos(w);
  DataWindow& c = campos(w);
  // Without this, two controls of size zero would pass the comparison below.
  EXPECT_GT(t.Width(), 0);
  EXPECT_EQ((std::vector<int>{c.X(), c.Y(), c.Width(), c.Height()}),
            (std::vector<int>{t.X(), t.Y(), t.Width(), t.Height()}));
  // Any mode other than 0 would do; the widths then part at the next resize.
  w.ii_modo_redimension = 1;
  user::resize(w, 1200, 800);
  EXPECT_NE(c.Width(), t.Width());
}

// --- storing, failing at each of its points ------------------------------------------------

// A point of a save that holds PD renamed on the list page, FV's reference made required
// on the header-field page and a new type NV: the statement of the Update that fails (its
// place and how its SQL starts), or the COMMIT.
struct PuntoDeFalla {
  // Becomes the ending of the test's name, so it has to consist of letters and digits.
  const char* nombre;
  int sentencia;  // 0: the COMMIT
  const char* empieza;
};

// GoogleTest finds this by its name and prints the short name in failure messages instead of the
// raw bytes.
void PrintTo(const PuntoDeFalla& p, std::ostream* os) { *os << p.nombre; }

// The Update goes through the rows in order: FV in row 4, PD in row 7, the new type in row 9. That
// gives the numbers 1 to 3.
const PuntoDeFalla kPuntosDeFalla[] = {
    {"PageTwoUpdate", 1, "UPDATE tipos_de_documento SET requiere_referencia"},
    {"PageOneUpdate", 2, "UPDATE tipos_de_documento SET nombre"},
    {"NewTypeInsert", 3, "INSERT INTO tipos_de_documento"},
    {"Commit", 0, "COMMIT"},
};

class TypesSaveFailingAt : public DocumentTypesTest, public ::testing::WithParamInterface<PuntoDeFalla> {
 protected:
  // One line of text per type. COALESCE is needed because joining a NULL would turn the whole line
  // into NULL.
  std::vector<std::string> tipos_guardados() {
    return filas("SELECT id_documento || ' ' || COALESCE(abreviatura, '-') || ' ' || COALESCE(nombre, '-') || ' ' || "
                 "COALESCE(requiere_referencia, '-') FROM tipos_de_documento WHERE idf_empresa = 'EMP-A' "
                 "ORDER BY id_documento");
  }
  // Writes one digit per row, the number of its status, so that all statuses can be compared in a
  // single text.
  static std::string estados(DataWindow& d) {
    std::string s;
    for (int64_t r = 1; r <= d.RowCount(); ++r) s += std::to_string(static_cast<int>(d.GetItemStatus(r, 0)));
    return s;
  }
};

// Whatever statement fails, or the COMMIT: -1, the database's text in the "Error" box,
// nothing stored (not even by a later COMMIT), every status kept; the next save stores
// the three changes once.
TEST_P(TypesSaveFailingAt, KeepsDatabaseAndStatusesAndTheNextSaveStoresOnce) {
  const PuntoDeFalla& p = GetParam();
  w_documentos& w = abrir();
  DataWindow& t = tipos(w);
  // The state of the database before any edit, against which both the failed and the good save are
  // measured.
  const std::vector<std::string> antes = tipos_guardados();
  escribir(t, 7, "nombre", "Partida contable");
  user::click(*w.control("cb_nuevo"));
  user::type_in_cell(t, "NV");
  // The key is generated, so it is read from the row to build the expected line later.
  const std::string nuevo = t.GetItemString(9, "id_documento").as_string();
  // Pressing this button also accepts the "NV" still being typed in the new row.
  user::press_button(t, 4, "b_edicion");
  user::focus_cell(campos(w), 4, "requiere_referencia");
  user::type_in_cell(campos(w), "S");  // pending when the save starts
  // Logging starts after the edits, so the log begins with the save.
  tr_->set_logging(true);
  if (p.sentencia == 0) {
    tr_->fail_next_commit("falla inyectada");
  } else {
    // Counts the statements of dw_tipos and makes the one at this place fail.
    tr_->fail_named("dw_tipos", p.sentencia, "falla inyectada");
  }

  user::click(*w.control("cb_grabar"));
  // Confirms that the failure struck the intended statement; rfind at position 0 tests how the
  // text begins.
  EXPECT_EQ(primera_fallida().rfind(p.empieza, 0), 0u) << primera_fallida();
  EXPECT_EQ(tr_->log().back().sql, "ROLLBACK");
  const std::vector<std::string> cajas = titulos();
  ASSERT_FALSE(cajas.empty());
  // The last box is compared, so others may come before it.
  EXPECT_EQ(cajas.back(), "Error: No se pudieron grabar los cambios.\nfalla inyectada");
  // One digit per row: 1 in places 4 and 7, 3 in place 9. Were these reset by the failure, the
  // next save would skip the changes.
  EXPECT_EQ(estados(t), "000100103");  // FV and PD DataModified, NV NewModified
  // If the failed save had left its statements open in the transaction, this COMMIT would store
  // them.
  ASSERT_EQ(tr_->COMMIT(), 0);  // the next unrelated COMMIT stores nothing of it
  EXPECT_EQ(tipos_guardados(), antes);

  // The same edits go through without being typed again, because the injected failure applies
  // once.
  EXPECT_EQ(w.wf_grabar(), 1);
  EXPECT_TRUE(titulos().empty());
  EXPECT_EQ(t.ModifiedCount(), 0);
  std::vector<std::string> esperados;
  for (const std::string& fila : antes) {
    // The closing "-" stands for the null reference flag; PD changes its name alone, FV its flag
    // alone.
    if (fila.rfind("TD-A-PD ", 0) == 0) esperados.push_back("TD-A-PD PD Partida contable -");
    else if (fila.rfind("TD-A-FV ", 0) == 0) esperados.push_back("TD-A-FV FV Factura de venta S");
    else esperados.push_back(fila);
  }
  esperados.push_back(nuevo + " NV - -");
  std::vector<std::string> ahora = tipos_guardados();
  // Both lists are sorted here because the place of the generated key among the others is not
  // known in advance.
  std::sort(esperados.begin(), esperados.end());
  std::sort(ahora.begin(), ahora.end());
  EXPECT_EQ(ahora, esperados);
}

// Runs the test once for each point, named after it, so a failure shows at which statement it
// happened.
INSTANTIATE_TEST_SUITE_P(EveryPoint, TypesSaveFailingAt, ::testing::ValuesIn(kPuntosDeFalla),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(DocumentTypesTest, SetConfiguradoHandsTheTextToTheHostAndAnswersOne) {
  w_documentos& w = abrir();
  // The host function answers -1, which shows that the 1 expected below is the window's own answer
  // and not the host's.
  override_host_function("gf_configurar", [](std::vector<Value>&) { return Value(-1); });
  EXPECT_EQ(w.TriggerEvent("wf_set_configurado", {Value("tipos")}), Value(1));
  ASSERT_FALSE(host_calls().empty());
  EXPECT_EQ(host_calls().back().function, "gf_configurar");
  // The host gets the fixed first argument and then the text, unchanged.
  EXPECT_EQ(host_calls().back().args, (std::vector<Value>{Value("configurado_"), Value("tipos")}));
}

}  // namespace
}  // namespace tq5
