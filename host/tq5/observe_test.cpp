// What a script can look at: properties (per row where they are expressions), message
// boxes by position and since the last expect, the parameters a window opened with,
// the focus, the current and selected rows, row and item status, the window as the
// user sees it, and read-only queries on the database.
#include <gtest/gtest.h>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// Inside the raw string, `\t` is a JSON escape, so the parsed property is a default, a tab and an
// expression. With nombre 'fijo', protect evaluates to 1 and with any other name to 0; a valor of
// -3 gives background colour 255, and 5 gives 16777215.
constexpr const char* kVista = R"json({
  "columns": [
    {"name": "nombre", "type": "char(20)", "tab": 1, "edit": {"style": "edit"},
     "protect": "0\tif(nombre = 'fijo', 1, 0)"},
    {"name": "valor", "type": "decimal(2)", "tab": 2, "edit": {"style": "edit"},
     "background.color": "16777215\tif(valor < 0, 255, 16777215)"}
  ],
  "datawindow": {"color": "12632256"}
})json";

// The window that the scripts open. Its controls differ in one observable way each (hidden,
// disabled, checked, moved, with a toolbar button), and the tests quote their names and texts
// literally, so a change here has to be matched in the scripts below.
class w_tq5_vista : public Window {
  TQ5_CLASS(w_tq5_vista, Window)
 public:
  // Builds two rows chosen to give opposite results for the expressions in kVista: row 1 is
  // 'libre' with 5 (protect 0), row 2 is 'fijo' with -3 (protect 1, colour 255).
  void create() override {
    add_control<StaticText>("st_aviso").Text("Aviso");
    auto& oculto = add_control<StaticText>("st_oculto");
    oculto.Text("oculto");
    oculto.Visible(false);
    add_control<SingleLineEdit>("sle_nombre");
    auto& ok = add_control<CommandButton>("cb_ok");
    ok.Text("Aceptar");
    ok.X(10);
    auto& no = add_control<CommandButton>("cb_no");
    no.Text("No");
    no.Enabled(false);
    auto& cbx = add_control<CheckBox>("cbx");
    cbx.Text("Activo");
    cbx.Checked(true);
    add_control<uo_barra_botones>("uo_barra").of_agregar_boton(1, "Save.png", "", "ue_guardar", "Guardar");
    auto& dw = add_control<DataWindow>("dw_1");
    dw.DataObject("d_tq5_vista");
    // Inserting at 0 appends, and the returned row number is what the SetItem calls below need.
    int64_t r = dw.InsertRow(0);
    dw.SetItem(r, "nombre", Value("libre"));
    dw.SetItem(r, "valor", Value(Decimal(5)));
    r = dw.InsertRow(0);
    dw.SetItem(r, "nombre", Value("fijo"));
    dw.SetItem(r, "valor", Value(Decimal(-3)));
    // Clears the modified flags left by InsertRow and SetItem. Without it, row 2 would not be
    // NotModified before the status test types into it.
    dw.ResetUpdate();
  }
  void open() override { Title("Vista"); }
  // The event named as text by toolbar button 1. The changed st_aviso is how a script can tell
  // that the button ran it.
  virtual void ue_guardar() { control("st_aviso")->Text("guardado"); }
  // Raises three boxes on each call, so a script that fires it twice has six in its session, the
  // last again "C" "tres".
  virtual void ue_avisos() {
    MessageBox("A", "uno");
    MessageBox("B", "dos");
    MessageBox("C", "tres");
  }
  // Selects both rows without touching the current row, which a script checks separately with
  // `expect row`.
  virtual void ue_seleccionar_dos() {
    control<DataWindow>("dw_1")->SelectRow(1, true);
    control<DataWindow>("dw_1")->SelectRow(2, true);
  }
};
// Scripts and the toolbar button refer to these events by name, so an event added to the class for
// their use belongs in this list too.
TQ5_HANDLERS(w_tq5_vista, TQ5_ON(ue_avisos), TQ5_ON(ue_seleccionar_dos), TQ5_ON(ue_guardar))
TQ5_REGISTER_CLASS(w_tq5_vista)

class Observe : public cmd::testing::Replay {
 protected:
  // The definition has to be registered before a script opens the window, because create() sets
  // the DataObject by this name and inserts rows at once.
  void SetUp() override {
    Replay::SetUp();
    dw::DefinitionRegistry::global().add("d_tq5_vista", kVista);
  }
};

// Reads properties through each route of property_of: per row, as described, toolbar button and
// plain control. The last script line is wrong on purpose, to show how a mismatch is reported.
TEST_F(Observe, PropertiesOfControlsDataWindowsAndToolbarButtons) {
  int rc = run(
      "open w_tq5_vista\n"
      "show property dw_1 nombre.protect\n"
      "expect property dw_1 1 nombre.protect \"0\"\n"
      "expect property dw_1 2 nombre.protect \"1\"\n"
      "expect property dw_1 2 valor.background.color \"255\"\n"
      "expect property dw_1 datawindow.color \"12632256\"\n"
      "expect property dw_1 nombre.nada \"!\"\n"
      "expect property dw_1 dataobject \"d_tq5_vista\"\n"
      "expect property st_oculto visible \"0\"\n"
      "expect property cb_no enabled \"0\"\n"
      "expect property cb_ok text \"Aceptar\"\n"
      "expect property cb_ok x \"10\"\n"
      "expect property cbx checked \"1\"\n"
      "expect property uo_barra 1.picture \"Save.png\"\n"
      "expect property uo_barra 1.tip \"Guardar\"\n"
      "expect property cb_ok width \"99\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  // Without a row the property comes back unevaluated, with its default, a real tab and the
  // expression.
  EXPECT_TRUE(shows("[property] dw_1 nombre.protect = \"0\tif(nombre = 'fijo', 1, 0)\"\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:16: expected \"99\", found \"0\"\n")) << transcript();
  EXPECT_EQ(transcript().find("t.tq5:1"), transcript().find("t.tq5:16")) << transcript();  // the only failure

  // A name or row that does not exist is a script error, not a failed expectation: an unknown
  // property, button 3 of a bar with one button, row 5 of two.
  expect_stop("open w_tq5_vista\nshow property cb_ok color\n", "t.tq5:2: no property color of cb_ok");
  expect_stop("open w_tq5_vista\nshow property uo_barra 3.picture\n", "t.tq5:2: uo_barra has no button 3");
  expect_stop("open w_tq5_vista\nshow property dw_1 5 nombre.protect\n", "t.tq5:2: dw_1 has 2 rows");
}

// Goes the whole way from button number to event to visible effect; a number the bar does not have
// stops the script.
TEST_F(Observe, ToolbarButtonsFireTheirEvents) {
  EXPECT_EQ(run("open w_tq5_vista\ntoolbar 1\nexpect text st_aviso \"guardado\"\n"), cmd::kPassed) << both();
  expect_stop("open w_tq5_vista\ntoolbar 2\n", "t.tq5:2: toolbar: w_tq5_vista has no button 2");
}

TEST_F(Observe, MessagesByPositionAndSinceTheLastExpect) {
  int rc = run(
      "open w_tq5_vista\n"
      "expect no message\n"
      "event ue_avisos\n"
      "expect messages 3\n"
      "expect message 1 \"A\" \"uno\"\n"
      "expect message -2 \"dos\"\n"
      "expect message \"C\" \"tres\"\n"
      "expect no message\n"
      "expect messages 0\n"
      "event ue_avisos\n"
      "expect no message\n"
      "expect message 9 \"x\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("t.tq5:11: expected no message box since the last expect, found \"C\" \"tres\"\n"))
      << transcript();
  // Two events of three boxes make six, so position 9 is out of range and the report gives the
  // count instead of a box.
  EXPECT_TRUE(shows("t.tq5:12: expected message 9 \"x\", found 6 message boxes\n")) << transcript();
  EXPECT_FALSE(shows("t.tq5:4:") || shows("t.tq5:5:") || shows("t.tq5:6:") || shows("t.tq5:7:") ||
               shows("t.tq5:8:") || shows("t.tq5:9:"))
      << transcript();
}

TEST_F(Observe, OpeningParametersFocusRowsSelectionAndStatus) {
  int rc = run(
      "open w_tq5_vista \"hola\"\n"
      "show opened w_tq5_vista\n"
      "expect opened w_tq5_vista \"hola\"\n"
      "focus sle_nombre\n"
      "expect focus sle_nombre\n"
      "focus dw_1 2 valor\n"
      "show focus\n"
      "expect focus dw_1 valor\n"
      "expect row dw_1 2\n"
      "show selected dw_1\n"
      "expect selected dw_1\n"
      "event ue_seleccionar_dos\n"
      "expect selected dw_1 1 2\n"
      "expect status dw_1 2 NotModified\n"
      "type \"7\"\n"
      "key Tab\n"
      "expect status dw_1 2 DataModified\n"
      "expect status dw_1 2 valor DataModified!\n"
      "expect status dw_1 2 nombre NotModified\n"
      "show status dw_1 2\n"
      "show row dw_1\n"
      "expect opened ws_nada \"x\"\n"
      "expect focus sle_nombre\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_TRUE(shows("[opened] w_tq5_vista \"hola\"\n")) << transcript();
  EXPECT_TRUE(shows("[focus] w_tq5_vista.dw_1 2 valor\n")) << transcript();
  // Shown before ue_seleccionar_dos runs: being the current row does not make row 2 a selected
  // one.
  EXPECT_TRUE(shows("[selected] dw_1 = none\n")) << transcript();
  EXPECT_TRUE(shows("[status] dw_1 2 = DataModified!\n")) << transcript();
  EXPECT_TRUE(shows("[row] dw_1 = 2\n")) << transcript();  // Tab from the last cell stays in the row
  EXPECT_TRUE(shows("t.tq5:22: expected ws_nada opened with \"x\", found not opened\n")) << transcript();
  // The text stops after the space because a DataWindow's focus goes on with its row and column.
  EXPECT_TRUE(shows("t.tq5:23: expected focus on sle_nombre, found w_tq5_vista.dw_1 ")) << transcript();
  EXPECT_EQ(transcript().find("t.tq5:"), transcript().find("t.tq5:22")) << transcript();  // the first failure

  // A column that is not in the definition and a control of the wrong kind both stop the script
  // with their own report.
  expect_stop("open w_tq5_vista\nshow status dw_1 1 nada\n", "t.tq5:2: dw_1 has no column nada");
  expect_stop("open w_tq5_vista\nexpect row sle_nombre 1\n", "t.tq5:2: sle_nombre is not a DataWindow");
}

// Compares the printed outline line by line: disabled and checked marks, the toolbar button and
// the DataWindow's row count. A hidden control must not be there, so expecting its text fails.
TEST_F(Observe, TheWindowAsTheUserSeesIt) {
  int rc = run(
      "open w_tq5_vista\n"
      "show window\n"
      "expect window \"Aceptar\"\n"
      "expect window \"Vista\"\n"
      "expect window \"Guardar\"\n"
      "expect window \"oculto\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  for (const char* line :
       {"[window] w_tq5_vista \"Vista\"\n", "  text st_aviso \"Aviso\"\n", "  edit sle_nombre \"\"\n",
        "  button cb_ok \"Aceptar\"\n", "  button cb_no (disabled) \"No\"\n", "  check cbx [x] \"Activo\"\n",
        "  toolbar 1 \"Guardar\" \"\"\n", "  list dw_1 2 rows \"d_tq5_vista\"\n"})
    EXPECT_TRUE(shows(line)) << line << transcript();
  // Looks for the control's name, since the bare text "oculto" does appear in the transcript, in
  // the report of the failed expectation.
  EXPECT_FALSE(shows("st_oculto")) << transcript();
  EXPECT_TRUE(shows("t.tq5:6: expected window showing \"oculto\", found w_tq5_vista \"Vista\"\n")) << transcript();
}

// `sql` against the demo database: rows as text, values bound, nothing but a SELECT,
// and only what is committed.
TEST_F(Observe, ReadOnlyQueriesOnTheDatabase) {
  // The rest uses t_ directly, so a failure to open the database has to end the test here.
  ASSERT_NO_FATAL_FAILURE(open_demo_database());
  // Not committed: the query does not see it, and the unit of work stays open.
  const Value row[] = {Value("EMP-TQ5"), Value("1-T"), Value("Prueba")};
  ASSERT_EQ(t_->execute("INSERT INTO empresas (id_empresa, nit, nombre) VALUES (?, ?, ?)", row, {}), 0)
      << t_->SQLErrText;

  // The inserted EMP-TQ5 counts as 0 because it is not committed. Several rows are compared as one
  // text joined by line breaks, so the IN query needs its ORDER BY to have a fixed result, and a
  // query without rows equals "".
  int rc = run(
      "show sql \"SELECT id_empresa, nit FROM empresas WHERE id_empresa = ?\" \"EMP-DEMO\"\n"
      "expect sql \"SELECT COUNT(*) FROM empresas WHERE id_empresa = ?\" \"EMP-TQ5\" \"0\"\n"
      "expect sql \"SELECT id_empresa FROM empresas WHERE id_empresa IN (?, ?) ORDER BY 1\" \"EMP-DEMO-2\" "
      "\"EMP-DEMO\" \"EMP-DEMO\\nEMP-DEMO-2\"\n"
      "expect sql \"select nombre from empresas where id_empresa = ?\" \"nada\" \"\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(shows("[sql] 1 row\n    ID_EMPRESA|NIT\n  EMP-DEMO|98765434\n")) << transcript();
  // The queries must leave the insert's unit of work as it was, neither committed nor rolled back.
  EXPECT_TRUE(t_->in_unit_of_work());

  // Pairs of a script and a piece of the report it must give. They cover other statements, leading
  // blanks, a locking SELECT, a second statement after a semicolon, a marker without a value and
  // an unknown table.
  const char* refused[][2] = {
      {"show sql \"DELETE FROM empresas\"\n", "t.tq5:1: sql: only a single SELECT is run"},
      {"show sql \"  EXECUTE BLOCK AS BEGIN DELETE FROM empresas; END\"\n", "only a single SELECT"},
      {"show sql \"SELECT nombre FROM empresas FOR UPDATE\"\n", "only a single SELECT"},
      {"show sql \"SELECT 1 FROM rdb$database; DELETE FROM empresas\"\n", "t.tq5:1: sql: "},
      {"show sql \"SELECT nombre FROM empresas WHERE nit = ?\"\n", "the query has 1 markers (?) and 0 values"},
      {"show sql \"SELECT nombre FROM tabla_que_no_existe\"\n", "t.tq5:1: sql: "},
  };
  // Each one must end as a script error, not as a failed expectation.
  for (const auto& [script, report] : refused) {
    EXPECT_EQ(run(script), cmd::kScriptError) << script;
    EXPECT_NE(errors().find(report), std::string::npos) << script << both();
  }
  // Once committed, the new row is visible to the same kind of query and is part of the count of
  // 5.
  ASSERT_EQ(t_->COMMIT(), 0);
  EXPECT_EQ(run("expect sql \"SELECT COUNT(*) FROM empresas\" \"5\"\n"), cmd::kPassed) << both();
  // Unsets the transaction that Interpreter::query looks up, so that it does not outlast this
  // test.
  gnv_transaccion.set(nullptr);
}

}  // namespace
}  // namespace tq5
