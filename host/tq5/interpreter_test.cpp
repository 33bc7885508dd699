// The session interpreter on two small windows of its own: a window with an edit, a
// list and a question, and a modal lookup it opens.
#include <gtest/gtest.h>

#include <sstream>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/structures/str_opciones.h"
#include "common/window.h"
#include "host/tq5/interpreter.h"
#include "host/tq5/test_support.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fresh_database.h"

namespace tq5 {
namespace {

// Replays short session scripts through run() and compares the return code, the transcript and the
// error text with what each script should leave. The scripts drive small window classes defined
// here: w_tq5_prueba opens the lookup ws_tq5_lista with a text, and the lookup's return value
// comes back in the shared Message().StringParm. Both lists are filled from one DataWindow
// definition, which has to be registered before a window is created. Message, the session's user
// and company and the transaction are global, so a test can meet what an earlier step left there.
constexpr const char* kNames = R"json({
  "columns": [
    {"name": "nombre", "type": "char(20)", "tab": 1, "edit": {"style": "edit"}},
    {"name": "edad", "type": "long", "tab": 2, "edit": {"style": "edit"}}
  ]
})json";

// Appends ana 20, luis 21 and eva 22 as rows 1 to 3. The scripts rely on these numbers and this
// order. DataObject goes first because the columns set below come from its definition.
void fill(DataWindow& dw) {
  dw.DataObject("d_tq5_prueba_nombres");
  const char* names[] = {"ana", "luis", "eva"};
  for (int i = 0; i < 3; ++i) {
    int64_t r = dw.InsertRow(0);
    dw.SetItem(r, "nombre", Value(names[i]));
    dw.SetItem(r, "edad", Value(int64_t{20 + i}));
  }
}

// An edit that asks before it takes Enter; the answer lands in the window's st_respuesta.
class sle_pregunta : public SingleLineEdit {
  TQ5_CLASS(sle_pregunta, SingleLineEdit)
 public:
  // Enter is reported as handled (1) once the box is answered; any other key returns 0 and opens
  // no box. With "caja" typed, the box asks "¿Guardar caja?", and an answer of 2 is stored as the
  // text "2", where a script can read it with expect text.
  int key(int key, int) override {
    if (key != vk::Enter) return 0;
    int answer = MessageBox("Aviso", "¿Guardar " + Text() + "?", Icon::Question, Buttons::YesNo);
    owner_window()->control("st_respuesta")->Text(std::to_string(answer));
    return 1;
  }
};
TQ5_HANDLERS(sle_pregunta)

class w_tq5_prueba : public Window {
  TQ5_CLASS(w_tq5_prueba, Window)
 public:
  void create() override {
    add_control<sle_pregunta>("sle_1");
    add_control<StaticText>("st_respuesta");
    add_control<StaticText>("st_resultado");
    fill(add_control<DataWindow>("dw_1"));
  }
  // The parameter is read here, at opening, because the same Message field later carries the
  // lookup's parameter and its return value.
  void open() override { Title("Prueba " + Message().StringParm.to_display()); }
  virtual void ue_buscar() {
    OpenWithParm("ws_tq5_lista", "a");
    // The lookup is modal, so OpenWithParm comes back only after it has closed, and StringParm
    // then holds its return value instead of the "a" sent to it. Null is tested first so that it
    // shows as "(nulo)", distinct from the empty text a cancelled lookup leaves.
    control("st_resultado")->Text(Message().StringParm.is_null() ? "(nulo)" : Message().StringParm.as_string());
  }
  // Gives the replay an error raised inside an event, to check that the session outlives it.
  virtual void ue_fallar() { throw RuntimeError("falla de prueba"); }
};
TQ5_HANDLERS(w_tq5_prueba, TQ5_ON(ue_buscar), TQ5_ON(ue_fallar))
TQ5_REGISTER_CLASS(w_tq5_prueba)

// A lookup's list: a click marks its row (current and the only one selected).
class dw_tq5_lista : public DataWindow {
  TQ5_CLASS(dw_tq5_lista, DataWindow)
 public:
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override {
    // A click that is not on a row leaves the current row and the selection as they were.
    if (row < 1) return 0;
    SetRow(row);
    // Row 0 stands for all rows, so this clears the old selection. It has to come before the new
    // row is selected: after it, the clicked row would lose its mark too.
    SelectRow(0, false);
    SelectRow(row, true);
    return 0;
  }
};
TQ5_HANDLERS(dw_tq5_lista)

class ws_tq5_lista : public Window {
  TQ5_CLASS(ws_tq5_lista, Window)
 public:
  // Set in the constructor, so the window is already modal when it is opened; ue_buscar needs the
  // open to wait for the close.
  ws_tq5_lista() { Type(WindowType::Response); }
  void create() override {
    add_control<SingleLineEdit>("sle_buscar");
    fill(add_control<dw_tq5_lista>("dw_1"));
  }
  virtual void ue_seleccionar() {
    auto* dw = control<DataWindow>("dw_1");
    // "*" marks a current row that is also the one selected row.
    int64_t row = dw->GetRow();
    // GetSelectedRow(n) looks for the next selected row after n and gives 0 when there is none.
    // With only row 2 selected and current, the search after 2 gives 0 and the search from 0 gives
    // 2, so the row is the only one. If row 1 were selected as well, the search from 0 would give
    // 1 and the test would fail.
    bool only = dw->IsSelected(row) && dw->GetSelectedRow(row) == 0 && dw->GetSelectedRow(0) == row;
    CloseWithReturn(*this, Value(dw->GetItemString(row, "nombre").as_string() + (only ? "*" : "")));
  }
  virtual void ue_cerrar() { Close(*this); }
};
TQ5_HANDLERS(ws_tq5_lista, TQ5_ON(ue_seleccionar), TQ5_ON(ue_cerrar))
TQ5_REGISTER_CLASS(ws_tq5_lista)

class Interpreter : public cmd::testing::Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    // fill() names this definition when a window is created, so it is registered before a script
    // can open one.
    dw::DefinitionRegistry::global().add("d_tq5_prueba_nombres", kNames);
  }
};

// The answer is given before the key because the box opens while Enter is being handled. Row 3
// holds edad 20 + 2, which expect value compares as the text "22".
TEST_F(Interpreter, TypesAnswersAndExpects) {
  int rc = run(
      "user ana\n"
      "company EMP-1\n"
      "date 15/03/2030 10:30:00\n"
      "open w_tq5_prueba \"uno\"\n"
      "answer Aviso 2\n"
      "focus sle_1\n"
      "type \"caja\"\n"
      "key Enter\n"
      "expect text sle_1 \"caja\"\n"
      "expect text st_respuesta \"2\"\n"
      "expect message \"Aviso\" \"¿Guardar caja?\"\n"
      "expect rows dw_1 3\n"
      "expect value dw_1 2 nombre \"luis\"\n"
      "expect value dw_1 3 edad \"22\"\n"
      "expect window w_tq5_prueba open\n"
      "close\n"
      "expect window w_tq5_prueba closed\n"
      "expect result \"\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << transcript();
  EXPECT_EQ(gs_usuario.as_string(), "ana");
  EXPECT_EQ(gs_empresa.as_string(), "EMP-1");
  EXPECT_EQ(Today(), (DateValue{2030, 3, 15}));
  EXPECT_TRUE(shows("[open] w_tq5_prueba \"uno\"\n")) << transcript();
  EXPECT_TRUE(shows("[box] Aviso: ¿Guardar caja? -> 2\n")) << transcript();
  EXPECT_TRUE(shows("[close] w_tq5_prueba -> \"\"\n")) << transcript();
}

// Typing "lu" does not filter the list, since sle_buscar has no code of its own here, so pick 2
// means row 2 of all three: luis. The last ue_buscar has no rule set just before it and must end
// with an empty result.
TEST_F(Interpreter, LookupRulesPickTypeAcceptAndReturn) {
  int rc = run(
      "open w_tq5_prueba\n"
      "when ws_tq5_lista type \"lu\" pick 2 accept\n"
      "event ue_buscar\n"
      "expect result \"luis*\"\n"
      "expect text st_resultado \"luis*\"\n"
      "when ws_tq5_lista return-null\n"
      "event ue_buscar\n"
      "expect result null\n"
      "when ws_tq5_lista cancel\n"
      "event ue_buscar\n"
      "expect result \"\"\n"
      "event ue_buscar\n"
      "expect text st_resultado \"\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << transcript();
  EXPECT_TRUE(shows("[user] ws_tq5_lista: type \"lu\"\n")) << transcript();
  EXPECT_TRUE(shows("[close] ws_tq5_lista -> \"luis*\"\n")) << transcript();
  EXPECT_TRUE(shows("[close] ws_tq5_lista -> null\n")) << transcript();
  const auto& opens = opened_windows();
  // Stops the test before the index below could pass the end. Entry 0 is w_tq5_prueba and entry 1
  // the first lookup, opened with "a".
  ASSERT_GE(opens.size(), 2u);
  EXPECT_EQ(opens[1].string_parm.as_string(), "a");
}

// A window that shows the structure it was opened with.
class w_tq5_estructura : public Window {
  TQ5_CLASS(w_tq5_estructura, Window)
 public:
  void open() override {
    // The pointer is null when the window was opened without this structure, and the title then
    // says so. With titulo "Elija" and opciones "a;b;c" the title is "Elija:3".
    const auto* s = Message().PowerObjectParm.structure<str_opciones>();
    Title(s ? s->titulo.as_string() + ":" + std::to_string(s->opciones.size()) : "(ninguna)");
  }
};
TQ5_HANDLERS(w_tq5_estructura)
TQ5_REGISTER_CLASS(w_tq5_estructura)

TEST_F(Interpreter, OpenHandsAStructureAndAnEmptyTextAndExpectsTheTitle) {
  // A text left over from before: opening with a structure must replace it with an empty one,
  // which the [open] line shows as "".
  Message().StringParm = Value("viejo");
  int rc = run(
      "open w_tq5_estructura struct str_opciones titulo \"Elija\" opciones \"a;b;c\"\n"
      "expect title \"Elija:3\"\n"
      "expect title \"Otro\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << transcript();
  EXPECT_TRUE(shows("[open] w_tq5_estructura \"\"\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:3: expected title \"Otro\", found \"Elija:3\"\n")) << transcript();
}

// The star in "eva*" proves that pick went through clicked(), which made row 3 both current and
// the only one selected.
TEST_F(Interpreter, PickClicksTheRowAndTheLookupMarksIt) {
  int rc = run(
      "open w_tq5_prueba\n"
      "when ws_tq5_lista pick 3 accept\n"
      "event ue_buscar\n"
      "expect result \"eva*\"\n"
      "show rows dw_1\n");
  EXPECT_EQ(rc, cmd::kPassed) << transcript();
  EXPECT_TRUE(shows("[rows] dw_1 (d_tq5_prueba_nombres): 3 rows\n")) << transcript();
  EXPECT_TRUE(shows("1: ana|20\n")) << transcript();
}

// Typed text stays in the cell's edit until Tab accepts it. Until then expect text sees "pepe"
// while expect value still reads "luis" from the row. The later click moves the current row,
// marked ">", to row 3.
TEST_F(Interpreter, DataWindowCellsTakeTypedTextAndClicksMoveTheRow) {
  int rc = run(
      "open w_tq5_prueba\n"
      "focus dw_1 2 nombre\n"
      "type \"pepe\"\n"
      "expect text dw_1 \"pepe\"\n"
      "expect value dw_1 2 nombre \"luis\"\n"
      "key Tab\n"
      "expect value dw_1 2 nombre \"pepe\"\n"
      "click dw_1 3 edad\n"
      "show rows dw_1\n"
      "show value dw_1 3 edad\n");
  EXPECT_EQ(rc, cmd::kPassed) << transcript();
  EXPECT_TRUE(shows("  > 3: eva|22\n")) << transcript();
  EXPECT_TRUE(shows("    2: pepe|21\n")) << transcript();
  EXPECT_TRUE(shows("[value] dw_1 3 edad = \"22\"\n")) << transcript();
}

// Every expect but the last is wrong on purpose. Each reports its own script line, the run ends as
// kFailed, and the seventh line, which holds, reports nothing.
TEST_F(Interpreter, FailedExpectsAreReportedAndTheReplayGoesOn) {
  int rc = run(
      "open w_tq5_prueba\n"
      "expect rows dw_1 4\n"
      "expect value dw_1 1 nombre null\n"
      "expect message \"nada\"\n"
      "expect window ws_tq5_lista open\n"
      "expect result \"x\"\n"
      "expect rows dw_1 3\n");
  EXPECT_EQ(rc, cmd::kFailed);
  EXPECT_TRUE(shows("t.tq5:2: expected 4 rows, found 3\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:3: expected null, found \"ana\"\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:4: expected message \"nada\", found no message box\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:5: expected ws_tq5_lista open, found closed\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:6: expected result \"x\", found no window closed\n")) << transcript();
  EXPECT_FALSE(shows("t.tq5:7:")) << transcript();
}

TEST_F(Interpreter, ScriptErrorsStopTheReplay) {
  struct Case {
    const char* script;
    const char* report;
  };
  const Case cases[] = {
      {"open w_tq5_prueba\nfly\nclose\n", "t.tq5:2: unknown command \"fly\"\n"},
      {"open w_tq5_prueba\nfocus nada\nclose\n", "t.tq5:2: no control nada on w_tq5_prueba\n"},
      {"open w_tq5_prueba\nfocus st_respuesta 1 x\n", "t.tq5:2: st_respuesta is not a DataWindow\n"},
      {"open w_tq5_prueba\ntype \"x\"\n", "t.tq5:2: type: no edit or DataWindow of w_tq5_prueba has the focus\n"},
      {"show rows dw_1\n", "t.tq5:1: no window is open\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.script), cmd::kScriptError) << c.script;
    EXPECT_NE(errors().find(c.report), std::string::npos) << both();
    EXPECT_FALSE(shows("[close] w_tq5_prueba")) << c.script;  // nothing after the bad line ran
    // The stopped script leaves its window open. Without this reset the last case would find a
    // window and not report that none is open.
    reset_runtime();
  }
}

// An error thrown by an event is written to the transcript but does not count as a failed expect,
// so the run still passes.
TEST_F(Interpreter, RuntimeErrorsArePrintedAndTheSessionContinues) {
  int rc = run(
      "open w_tq5_prueba\n"
      "event ue_fallar\n"
      "expect window w_tq5_prueba open\n");
  EXPECT_EQ(rc, cmd::kPassed) << transcript();
  EXPECT_TRUE(shows("[error] ")) << transcript();
  EXPECT_TRUE(shows("falla de prueba")) << transcript();
}

// `company` against the demo database: the context comes from the company's row and a
// known company becomes the user's remembered one, committed.
TEST_F(Interpreter, CompanyLoadsItsContextAndIsRememberedForTheUser) {
  ASSERT_NO_FATAL_FAILURE(
      open_demo_database("INSERT INTO empresas (id_empresa, nit, nombre) VALUES ('EMP-DOS', '6-K', 'Otra');"));
  auto remembered = [&](const char* user) {
    // A second connection sees only committed work, so finding the company here proves that the
    // command committed it.
    std::unique_ptr<db::FbTransaction> other = database_->connect();
    other->set_catalogue(catalogue_);
    std::vector<Value> out;
    Value in[] = {Value(user), Value("EMPRESA")};
    other->run("ultimo_valor_de_usuario", in, &out);
    other->ROLLBACK();
    return out.empty() ? Value::null(ValueType::String) : out[0];
  };

  ASSERT_EQ(run("user mlopez\ncompany EMP-DEMO\n"), cmd::kPassed) << transcript();
  EXPECT_EQ(gs_empresa, Value("EMP-DEMO"));
  EXPECT_EQ(gs_nit_empresa, Value("98765434"));
  EXPECT_EQ(gs_mascara_cuenta, Value("#-#-##-###"));
  EXPECT_EQ(gi_nivel_cuentas, Value(int64_t{4}));
  EXPECT_EQ(gs_moneda_local, Value("GTQ"));

  ASSERT_EQ(run("company EMP-DOS\n"), cmd::kPassed) << transcript();
  EXPECT_EQ(gs_nit_empresa, Value("6-K"));
  // EMP-DOS was inserted without a mask, so the one loaded for EMP-DEMO must not stay behind.
  EXPECT_TRUE(gs_mascara_cuenta.is_null());
  EXPECT_EQ(remembered("mlopez"), Value("EMP-DOS"));
  // The value is kept per user: mlopez's change of company leaves admin's alone.
  EXPECT_EQ(remembered("admin"), Value("EMP-DEMO"));

  // An unknown company is set, with an empty context, and not remembered.
  ASSERT_EQ(run("company EMP-NADA\n"), cmd::kPassed) << transcript();
  EXPECT_EQ(gs_empresa, Value("EMP-NADA"));
  EXPECT_TRUE(gs_nit_empresa.is_null());
  EXPECT_TRUE(gi_nivel_cuentas.is_null());
  EXPECT_EQ(remembered("mlopez"), Value("EMP-DOS"));
  reset_context();
}

// The database ends the session's connection (a server shutdown): the replay stops at
// the command that met it, with exit 2, instead of going on without a database.
TEST_F(Interpreter, ALostDatabaseConnectionStopsTheReplay) {
  ASSERT_NO_FATAL_FAILURE(open_demo_database());
  ASSERT_EQ(run("user mlopez\ncompany EMP-DEMO\n"), cmd::kPassed) << both();

  std::unique_ptr<db::FbTransaction> other = database_->connect();
  // Deleting rows of mon$attachments makes Firebird end those connections. The condition spares
  // the one running the statement, which still has to commit.
  ASSERT_EQ(other->execute("DELETE FROM mon$attachments WHERE mon$attachment_id <> CURRENT_CONNECTION", {}, {}), 0);
  ASSERT_EQ(other->COMMIT(), 0);
  EXPECT_EQ(run("user mlopez\ncompany EMP-DEMO-2\nexpect window w_tq5_prueba open\n"), cmd::kScriptError) << both();
  EXPECT_NE(errors().find("t.tq5:2: the connection to the database was lost (connection shutdown)\n"),
            std::string::npos)
      << both();
  EXPECT_FALSE(shows("> expect")) << transcript();
  // The engine's error that found the loss is told, not what a later statement left.
  t_->SQLErrText = "Cursor is not open";
  EXPECT_EQ(run("user mlopez\n"), cmd::kScriptError) << both();
  EXPECT_NE(errors().find("t.tq5:1: the connection to the database was lost (connection shutdown)\n"),
            std::string::npos)
      << both();
  // The global would otherwise still point to this test's dead transaction when later code uses
  // it.
  gnv_transaccion.set(nullptr);
  reset_context();
}

}  // namespace
}  // namespace tq5
