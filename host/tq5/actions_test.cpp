// The interpreter's user actions on a window of its own: keys with their modifiers and
// held keys, Backspace and clear, the mouse on DataWindow objects, buttons, headers,
// the window itself and nested controls, tabs, scrolling, resizing, events on
// controls, waiting for timers, settings, the clipboard, file dialogs and a modal
// window the script goes on acting in.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// Replays short scripts against two small windows and checks what reached them. The controls and
// windows override their events to append a line to one shared journal, and the tests compare that
// journal, the replay's transcript and the live controls with what the script should have caused.
// The journal is a static that outlives a test, so the fixture empties it and registers the
// DataWindow definition before a script opens a window. Entries are written while the event runs,
// so held keys and the clock are recorded as the handler saw them.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
void note(std::string s) { journal().push_back(std::move(s)); }
// Compares whole entries, so a suffix matters: "key 110 2" does not match an entry that ends in "
// shift", and "archivo 0 " needs its trailing space.
bool noted(const std::string& s) {
  for (const auto& e : journal())
    if (e == s) return true;
  return false;
}
// One entry per line, each ended by a newline. Besides explaining a failure, this lets a test
// search for several entries in a row and so check their order.
std::string journal_text() {
  std::string out;
  for (const auto& e : journal()) out += e + "\n";
  return out;
}

// One editable column, a heading text and a button: enough to tell a click on a row's cell from
// one on the header or on a button.
constexpr const char* kList = R"json({
  "columns": [{"name": "nombre", "type": "char(20)", "tab": 1, "edit": {"style": "edit"}}],
  "objects": [
    {"name": "t_nombre", "type": "text", "text": "Nombre"},
    {"name": "b_borrar", "type": "button", "text": "Borrar"}
  ]
})json";

// Reads the key state at the moment of the call, so it has to be called from inside the event
// handler; after the script line has ended the key is up again.
std::string shift() { return KeyDown(Key::Shift) ? " shift" : ""; }

class dw_lista : public DataWindow {
  TQ5_CLASS(dw_lista, DataWindow)
 public:
  // The definition must be set first, because it is what gives the rows their "nombre" column.
  // InsertRow(0) appends and returns the new row's number, so row 1 holds "fila 1" and row 30
  // holds "fila 30".
  void fill(int rows) {
    DataObject("d_tq5_prueba_lista");
    for (int i = 1; i <= rows; ++i) SetItem(InsertRow(0), "nombre", Value("fila " + std::to_string(i)));
  }
  // Row 0 stands for a click outside the rows: clicking the heading gives "dw_2 clicked 0
  // t_nombre". The control's name leads the entry so that dw_2 and the nested dw_x can share one
  // handler.
  long clicked(int, int, int64_t row, std::string dwo) override {
    note(name() + " clicked " + std::to_string(row) + " " + dwo + shift());
    return 0;
  }
  long rbuttondown(int, int, int64_t row, std::string dwo) override {
    note(name() + " rbuttondown " + std::to_string(row) + " " + dwo);
    return 0;
  }
  long buttonclicked(int64_t row, long, std::string dwo) override {
    note(name() + " buttonclicked " + std::to_string(row) + " " + dwo);
    return 0;
  }
  void scrollvertical(long pos) override { note(name() + " scrollvertical " + std::to_string(pos)); }
  virtual void ue_marcar() { note(name() + " ue_marcar"); }
};
// ue_marcar is the class's own event, not an override, and is listed here; the scripts raise it by
// name with `event dw_2 ue_marcar`.
TQ5_HANDLERS(dw_lista, TQ5_ON(ue_marcar))

class sle_cuenta : public SingleLineEdit {
  TQ5_CLASS(sle_cuenta, SingleLineEdit)
 public:
  // Text() already holds the new content when this runs, so typing "abc" leaves "change a",
  // "change ab" and "change abc".
  void change() override { note("change " + Text()); }
};
TQ5_HANDLERS(sle_cuenta)

class tab_paginas : public Tab {
  TQ5_CLASS(tab_paginas, Tab)
 public:
  void selectionchanged(int oldindex, int newindex) override {
    note("selectionchanged " + std::to_string(oldindex) + " " + std::to_string(newindex));
  }
};
TQ5_HANDLERS(tab_paginas)

std::string clock_text() {
  DateTimeValue t = Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.time.hour, t.time.minute, t.time.second,
                t.time.microsecond / 1000);
  return buf;
}

class w_tq5_acciones : public Window {
  TQ5_CLASS(w_tq5_acciones, Window)
 public:
  // The tests count on this layout: row 31 of dw_2 and page 4 of tab_1 must be past the end,
  // tabpage_3 must be disabled so that selecting it is refused, and st_cambios must be something
  // other than a DataWindow.
  void create() override {
    add_control<sle_cuenta>("sle_2");
    add_control<StaticText>("st_cambios");
    add_control<dw_lista>("dw_2").fill(30);
    auto& tab = add_control<tab_paginas>("tab_1");
    tab.add_page("tabpage_1").add_control<dw_lista>("dw_x").fill(3);
    tab.add_page("tabpage_2");
    tab.add_page("tabpage_3").Enabled(false);
  }
  // Starts a one-second timer at opening, so the ticks fall at whole seconds after the time the
  // script opened the window.
  void open() override { Timer(1); }
  // The modifiers are recorded twice, as the event's flags and as KeyDown sees them. Alt+Add
  // arrives with flags 0, so Alt shows up just in the suffix, as "key 107 0 alt".
  int key(int key, int keyflags) override {
    note("key " + std::to_string(key) + " " + std::to_string(keyflags) + (KeyDown(Key::Alt) ? " alt" : "") + shift());
    return 0;
  }
  void resize(int, int w, int h) override { note("resize " + std::to_string(w) + " " + std::to_string(h)); }
  void timer() override { note("timer " + clock_text()); }
  void doubleclicked(int flags, int, int) override {
    note("window doubleclicked " + std::to_string(flags) + (KeyDown(Key::Control) ? " ctrl" : ""));
  }
  // The dialog fills path and name by reference. A chosen file gives 1 and its path; a cancelled
  // dialog gives 0 and leaves path empty, hence "archivo 0 ".
  virtual void ue_archivo() {
    std::string path, name;
    int rc = GetFileOpenName("Abrir", path, name, "csv", "CSV,*.csv");
    note("archivo " + std::to_string(rc) + " " + path);
  }
  // Open returns after the modal window has closed, and the note is written then, with the answer
  // taken from the message. A window closed without an answer leaves "respuesta " with nothing
  // after it.
  virtual void ue_preguntar() {
    Open("w_tq5_pregunta");
    note("respuesta " + Message().StringParm.to_display());
  }
};
TQ5_HANDLERS(w_tq5_acciones, TQ5_ON(ue_archivo), TQ5_ON(ue_preguntar))
TQ5_REGISTER_CLASS(w_tq5_acciones)

class cb_respuesta : public CommandButton {
  TQ5_CLASS(cb_respuesta, CommandButton)
 public:
  explicit cb_respuesta(std::string answer) : answer_(std::move(answer)) {}
  // Closes the window that holds the button and hands answer_ to whoever opened it, so cb_2 makes
  // ue_preguntar note "respuesta 2".
  int clicked() override {
    CloseWithReturn(*owner_window(), Value(answer_));
    return 0;
  }

 private:
  std::string answer_;
};
TQ5_HANDLERS(cb_respuesta)

// A modal question with a text and two buttons.
class w_tq5_pregunta : public Window {
  TQ5_CLASS(w_tq5_pregunta, Window)
 public:
  // The Response type is what makes the window modal, so that Open holds its caller until the
  // window closes.
  w_tq5_pregunta() { Type(WindowType::Response); }
  void create() override {
    add_control<StaticText>("st_texto").Text("¿Seguro?");
    add_control<cb_respuesta>("cb_1", "1").Text("Sí");
    add_control<cb_respuesta>("cb_2", "2").Text("No");
  }
  void open() override { Title("Pregunta"); }
};
TQ5_HANDLERS(w_tq5_pregunta)
TQ5_REGISTER_CLASS(w_tq5_pregunta)

class Actions : public cmd::testing::Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    journal().clear();
    dw::DefinitionRegistry::global().add("d_tq5_prueba_lista", kList);
  }
};

// While a cell is being edited, `expect text` sees the edit and `expect value` the row: after
// "pepe" and Backspace the edit holds "pep" and the row still "fila 1". Tab is what moves "ana"
// into the row.
TEST_F(Actions, KeysCarryTheirModifiersAndHeldKeysAndBackspaceErases) {
  int rc = run(
      "open w_tq5_acciones\n"
      "key Alt+Add\n"
      "hold Shift\n"
      "key Numpad7\n"
      "release Shift\n"
      "key Ctrl+Decimal\n"
      "focus sle_2\n"
      "type \"abc\"\n"
      "key Backspace\n"
      "expect text sle_2 \"ab\"\n"
      "clear\n"
      "expect text sle_2 \"\"\n"
      "focus dw_2 1 nombre\n"
      "type \"pepe\"\n"
      "key Backspace\n"
      "expect text dw_2 \"pep\"\n"
      "expect value dw_2 1 nombre \"fila 1\"\n"
      "clear\n"
      "expect text dw_2 \"\"\n"
      "type \"ana\"\n"
      "key Tab\n"
      "expect value dw_2 1 nombre \"ana\"\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(noted("key 107 0 alt")) << journal_text();
  EXPECT_TRUE(noted("key 103 0 shift")) << journal_text();
  EXPECT_TRUE(noted("key 110 2")) << journal_text();
  // One change per keystroke, Backspace and clear included.
  const std::vector<std::string> changes = {"change a", "change ab", "change abc", "change ab", "change "};
  std::vector<std::string> seen;
  for (const auto& e : journal())
    if (e.starts_with("change")) seen.push_back(e);
  EXPECT_EQ(seen, changes);
  // Neither the `hold` and `release` pair nor the modifiers written on a single line may leave a
  // key down for later lines.
  EXPECT_TRUE(script::held_keys().empty());
}

TEST_F(Actions, MouseReachesObjectsButtonsHeadersTheWindowAndNestedControls) {
  int rc = run(
      "open w_tq5_acciones\n"
      "Shift+click dw_2 3 nombre\n"
      "click dw_2 0 t_nombre\n"
      "click dw_2 2 b_borrar\n"
      "rclick dw_2 1 nombre\n"
      "Ctrl+doubleclick\n"
      "click tab_1.tabpage_1.dw_x 2 nombre\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  for (const char* e : {"dw_2 clicked 3 nombre shift", "dw_2 clicked 0 t_nombre", "dw_2 buttonclicked 2 b_borrar",
                        "dw_2 rbuttondown 1 nombre", "window doubleclicked 9 ctrl", "dw_x clicked 2 nombre"})
    EXPECT_TRUE(noted(e)) << e << "\n" << journal_text();
  // A click on a button raises buttonclicked in place of clicked, not both.
  EXPECT_FALSE(noted("dw_2 clicked 2 b_borrar")) << journal_text();
  EXPECT_TRUE(script::held_keys().empty());
  EXPECT_TRUE(shows("> Shift+click dw_2 3 nombre\n")) << transcript();

  expect_stop("open w_tq5_acciones\nclick tab_1.nada.dw_x 1 nombre\n",
              "t.tq5:2: no control tab_1.nada.dw_x on w_tq5_acciones");
  // One row past the last. The message names the script line that failed, here the second.
  expect_stop("open w_tq5_acciones\nclick dw_2 31 nombre\n", "t.tq5:2: dw_2 has 30 rows");
  expect_stop("open w_tq5_acciones\nclick st_cambios 1 x\n", "t.tq5:2: st_cambios is not a DataWindow");
}

// A refused action is not a failure: tab_1's disabled third page is reported in the transcript and
// the replay still passes.
TEST_F(Actions, TabsScrollingResizingAndEventsOnControls) {
  int rc = run(
      "open w_tq5_acciones\n"
      "tab tab_1 2\n"
      "tab tab_1 3\n"
      "scroll dw_2 20\n"
      "resize 800 600\n"
      "event dw_2 ue_marcar\n"
      "event tab_1.tabpage_1.dw_x ue_marcar\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  EXPECT_TRUE(noted("selectionchanged 1 2")) << journal_text();
  EXPECT_TRUE(shows("[refused] tab tab_1 3\n")) << transcript();
  EXPECT_TRUE(noted("dw_2 scrollvertical 20")) << journal_text();
  // The window is still open after the replay, so its controls can be examined directly. Scrolling
  // to row 20 both makes it the current row and puts it at the top of the page.
  auto* dw = find_window("w_tq5_acciones")->control<DataWindow>("dw_2");
  EXPECT_EQ(dw->GetRow(), 20);
  EXPECT_EQ(dw->first_row_on_page(), 20);
  EXPECT_TRUE(noted("resize 800 600")) << journal_text();
  EXPECT_TRUE(noted("dw_2 ue_marcar")) << journal_text();
  EXPECT_TRUE(noted("dw_x ue_marcar")) << journal_text();

  expect_stop("open w_tq5_acciones\ntab tab_1 4\n", "t.tq5:2: tab_1 has 3 pages");
  expect_stop("open w_tq5_acciones\ntab dw_2 1\n", "t.tq5:2: dw_2 is not a tab control");
  expect_stop("open w_tq5_acciones\nscroll dw_2 31\n", "t.tq5:2: dw_2 has 30 rows");
  expect_stop("open w_tq5_acciones\nevent nada ue_marcar\n", "t.tq5:2: no control nada on w_tq5_acciones");
}

// Opened at 10:00:00.500, the window ticks at 01.500 and 02.500 during the first wait, which ends
// at 03.000. The second wait ends at 03.500 exactly, and a tick due at that very instant is
// delivered too. Each handler sees its own tick's time, not the end of the wait.
TEST_F(Actions, WaitDeliversEachTimerTickAtItsTime) {
  int rc = run(
      "date 01/01/2030 10:00:00.500\n"
      "open w_tq5_acciones\n"
      "wait 2.5\n"
      "wait 0.5\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  std::vector<std::string> ticks;
  for (const auto& e : journal())
    if (e.starts_with("timer")) ticks.push_back(e);
  EXPECT_EQ(ticks, (std::vector<std::string>{"timer 10:00:01.500", "timer 10:00:02.500", "timer 10:00:03.500"}));
  EXPECT_EQ(clock_text(), "10:00:03.500");
}

TEST_F(Actions, SettingsTheClipboardAndFileDialogs) {
  int rc = run(
      "setting tq5_prueba \"valor\"\n"
      "clipboard \"copiado\"\n"
      "expect clipboard \"copiado\"\n"
      "open w_tq5_acciones\n"
      "choose \"/datos/a.csv\"\n"
      "event ue_archivo\n"
      "choose cancel\n"
      "event ue_archivo\n"
      "show clipboard\n"
      "expect clipboard \"otro\"\n");
  EXPECT_EQ(rc, cmd::kFailed) << both();
  EXPECT_EQ(setting("tq5_prueba"), Value("valor"));
  EXPECT_TRUE(noted("archivo 1 /datos/a.csv")) << journal_text();
  EXPECT_TRUE(noted("archivo 0 ")) << journal_text();
  EXPECT_TRUE(shows("[dialog] Abrir -> \"/datos/a.csv\"\n")) << transcript();
  EXPECT_TRUE(shows("[dialog] Abrir -> cancel\n")) << transcript();
  EXPECT_TRUE(shows("[clipboard] \"copiado\"\n")) << transcript();
  EXPECT_TRUE(shows("t.tq5:10: expected clipboard \"otro\", found \"copiado\"\n")) << transcript();
}

// `when CLASS stay`: the lines after the one that opened the modal window act in it
// until it closes; `when CLASS click CONTROL` clicks one of its controls.
TEST_F(Actions, ScriptGoesOnInsideAModalWindowUntilItCloses) {
  int rc = run(
      "open w_tq5_acciones\n"
      "when w_tq5_pregunta stay\n"
      "event ue_preguntar\n"
      "expect text st_texto \"¿Seguro?\"\n"
      "expect title \"Pregunta\"\n"
      "click cb_2\n"
      "expect result \"2\"\n"
      "expect window w_tq5_pregunta closed\n"
      "when w_tq5_pregunta click cb_1\n"
      "event ue_preguntar\n"
      "expect result \"1\"\n"
      "when w_tq5_pregunta stay\n"
      "event ue_preguntar\n");
  EXPECT_EQ(rc, cmd::kPassed) << both();
  // The three openings must answer in this order: cb_2 clicked from inside, cb_1 clicked by the
  // `when` line, and an empty answer because the script ended with the question still open.
  EXPECT_EQ(journal_text().find("respuesta 2\nrespuesta 1\nrespuesta \n") != std::string::npos, true)
      << journal_text();
  // The check after the modal window closed ran in the window that opened it.
  EXPECT_TRUE(shows("> expect result \"2\"\n")) << transcript();

  expect_stop("open w_tq5_acciones\nwhen w_tq5_pregunta click cb_9\nevent ue_preguntar\n",
              "t.tq5:2: no control cb_9 on w_tq5_pregunta");
  // Typing in the question does not reach the edit of the window underneath it.
  expect_stop("open w_tq5_acciones\nfocus sle_2\nwhen w_tq5_pregunta stay\nevent ue_preguntar\ntype \"x\"\n",
              "t.tq5:5: type: no edit or DataWindow of w_tq5_pregunta has the focus");
}

// A person typing (`tq5 run -` on a terminal): a mistake inside the modal window is
// reported and he goes on acting in it.
TEST_F(Actions, APersonsMistakeInsideAModalWindowIsReportedAndHeGoesOn) {
  std::istringstream typed(
      "open w_tq5_acciones\n"
      "when w_tq5_pregunta stay\n"
      "event ue_preguntar\n"
      "click cb_9\n"
      "fly\n"
      "click cb_2\n"
      "expect result \"2\"\n");
  cmd::Interpreter in(out_, err_, "stdin");
  // The session runs to its end, yet the result still tells that some line was wrong.
  EXPECT_EQ(in.run_stream(typed, true), cmd::kScriptError) << both();
  EXPECT_NE(errors().find("stdin:4: no control cb_9 on w_tq5_pregunta\n"), std::string::npos) << both();
  EXPECT_NE(errors().find("stdin:5: unknown command \"fly\"\n"), std::string::npos) << both();
  EXPECT_TRUE(noted("respuesta 2")) << journal_text();
  EXPECT_TRUE(shows("tq5> ")) << transcript();
  // A failed check writes "expected ...", so its absence shows that the last line found "2" after
  // the two mistakes.
  EXPECT_FALSE(shows("expected")) << transcript();
}

}  // namespace
}  // namespace tq5
