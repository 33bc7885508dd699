// The DataWindow control inside a window: the edit through keys, clicks and code,
// events posted from its handlers, DataStores as runtime objects, and one list over
// a real database.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fresh_database.h"

using namespace tq5;

namespace {

// Tab goes through the columns in the order of their "tab" numbers: cuenta 10, debe 20, moneda 30.
// The column nota has 0 and is passed over. The tests on focus rest on this order, so a new column
// with a tab number changes what they expect.
constexpr const char* kLineas = R"J({
  "columns": [{"name": "cuenta", "type": "char(10)", "tab": 10},
              {"name": "debe", "type": "decimal(2)", "tab": 20},
              {"name": "nota", "type": "char(20)", "tab": 0},
              {"name": "moneda", "type": "char(3)", "tab": 30, "edit": {"style": "dropdowndw", "dddw": "d_c_monedas"}}],
  "objects": [{"name": "t_cuenta", "type": "text", "text": "Cuenta"},
              {"name": "b_buscar", "type": "button", "text": "Buscar"}]
})J";
// The list behind the dropdown of moneda. kLineas names it in "dddw", so the key it is registered
// under must stay d_c_monedas.
constexpr const char* kMonedas = R"J({"columns": [{"name": "codigo", "type": "char(3)"}]})J";
// The argument takes the place of the question mark, so Retrieve("1-") finds 1-01 and 1-02 in the
// data of kSchema. An update writes only nombre and finds the row by cuenta.
constexpr const char* kCuentas = R"J({
  "arguments": [{"name": "as_prefijo", "type": "string"}],
  "sql": "select cuenta, nombre from cuentas where cuenta starting with ? order by cuenta",
  "columns": [{"name": "cuenta", "type": "char(10)", "tab": 0},
              {"name": "nombre", "type": "char(40)", "tab": 10}],
  "update": {"table": "cuentas", "keys": ["cuenta"], "columns": ["nombre"]}
})J";

class Env : public ::testing::Environment {
 public:
  // Runs once, before the first test. The fixture calls reset_runtime around each test and never
  // adds these definitions again, so they have to outlast that reset.
  void SetUp() override {
    auto& r = dw::DefinitionRegistry::global();
    r.add("d_c_lineas", kLineas);
    r.add("d_c_monedas", kMonedas);
    r.add("d_c_cuentas", kCuentas);
  }
};
// GoogleTest owns the environment and deletes it. Making it in a static initialiser registers it
// before the tests are run.
const auto* const env = ::testing::AddGlobalTestEnvironment(new Env);

// Shared by the handlers of all the classes below. Tests compare it whole, so the order of the
// entries matters as much as their text, and an extra note in a handler breaks them.
std::vector<std::string> trace;
void note(std::string s) { trace.push_back(std::move(s)); }

// A journal-line list in the manner of the document windows.
class dw_lineas_t : public DataWindow {
  TQ5_CLASS(dw_lineas_t, DataWindow)

 public:
  // What itemchanged answers: 0 takes the typed text, 1 refuses it and leads to itemerror, 2 drops
  // the text but lets the cell keep its value and the focus move.
  long changed_answer = 0;
  // What itemerror answers: 1 refuses without a word, 0 lets the runtime show its message box.
  long error_answer = 1;
  // No key has the code -1, so by default ue_tecla lets every key through.
  int handled_key = -1;  // ue_tecla answers 1 for this key
  bool post_after = false;
  std::string set_in_handler;  // SetItem into the edited column before answering
  bool close_window = false;   // closes its window before answering
  bool open_modal = false;     // opens w_dwc_modal before answering (a registration)

  long itemchanged(int64_t row, std::string dwo, std::string data) override {
    // The name in brackets is the column the control is on while the handler runs. It shows that
    // the focus has not moved yet.
    note("itemchanged " + std::to_string(row) + " " + dwo + " " + data + " [" + GetColumnName() + "]");
    // Posting only queues the event. It runs once the action that raised itemchanged is over.
    if (post_after) PostEvent("ue_despues");
    if (!set_in_handler.empty()) SetItem(row, dwo, set_in_handler);
    if (close_window) Close(*owner_window());
    // The modal window is a Response window, so Open returns after it has closed, and the answer
    // below is given only then.
    if (open_modal) Open("w_dwc_modal");
    return changed_answer;
  }
  long itemerror(int64_t row, std::string dwo, std::string data) override {
    note("itemerror " + std::to_string(row) + " " + dwo + " " + data);
    return error_answer;
  }
  void itemfocuschanged(int64_t row, std::string dwo) override {
    note("itemfocuschanged " + std::to_string(row) + " " + dwo);
  }
  void rowfocuschanged(int64_t currentrow) override { note("rowfocuschanged " + std::to_string(currentrow)); }
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override {
    // GetRow in the brackets is the current row before the click has moved it, which may differ
    // from the clicked row.
    note("clicked " + std::to_string(xpos) + "," + std::to_string(ypos) + " " + std::to_string(row) + " " + dwo +
         " [" + std::to_string(GetRow()) + "]");
    return 0;
  }
  long doubleclicked(int, int, int64_t row, std::string dwo) override {
    note("doubleclicked " + std::to_string(row) + " " + dwo);
    return 0;
  }
  long rbuttondown(int, int, int64_t row, std::string dwo) override {
    note("rbuttondown " + std::to_string(row) + " " + dwo);
    return 0;
  }
  long buttonclicked(int64_t row, long code, std::string dwo) override {
    note("buttonclicked " + std::to_string(row) + " " + std::to_string(code) + " " + dwo);
    return 0;
  }
  long ue_tecla(int key, int keyflags) override {
    note("tecla " + std::to_string(key) + " " + std::to_string(keyflags));
    // F2 opens a lookup over the cell being edited, as the header fields do.
    if (key == vk::F2) Open("w_dwc_modal");
    // An answer of 1 stops the default processing of the key: a Tab then neither takes the edit
    // nor moves the focus.
    return key == handled_key ? 1 : 0;
  }
  void scrollvertical(long scrollpos) override { note("scrollvertical " + std::to_string(scrollpos)); }
  void getfocus() override { note("getfocus " + name()); }
  void losefocus() override { note("losefocus " + name()); }
  virtual void ue_despues() { note("ue_despues [" + GetColumnName() + "]"); }
};
TQ5_HANDLERS(dw_lineas_t, TQ5_ON(ue_despues))

// A second window that receives a DataStore by reference.
class w_dwc_destino : public Window {
  TQ5_CLASS(w_dwc_destino, Window)

 public:
  // Outlives the window, which closes itself in its open event, so that ue_pasar can still compare
  // the address with its own DataStore.
  static inline DataStore* received = nullptr;
  w_dwc_destino() { Type(WindowType::Response); }
  void open() override {
    // The parameter is read as a reference to the caller's DataStore. The row inserted below
    // therefore shows up in the caller's RowCount.
    DataStoreRef ds(Message().PowerObjectParm.object<DataStore>());
    received = ds.get();
    ds->InsertRow(0);
    Close(*this);
  }
};
TQ5_HANDLERS(w_dwc_destino)
TQ5_REGISTER_CLASS(w_dwc_destino)

class cb_cerrar_t : public CommandButton {
  TQ5_CLASS(cb_cerrar_t, CommandButton)

 public:
  int clicked() override {
    note("clicked " + name());
    // The note comes before this call, so the trace has the click ahead of whatever follows from
    // the closing.
    Close(*owner_window());
    return 0;
  }
};
TQ5_HANDLERS(cb_cerrar_t)

// A modal window of its own controls (a registration, a lookup): its open puts the
// focus in its edit.
class w_dwc_modal : public Window {
  TQ5_CLASS(w_dwc_modal, Window)

 public:
  // Set by create and owned by the window. It is null until then, and open relies on it.
  SingleLineEdit* sle_1 = nullptr;
  w_dwc_modal() { Type(WindowType::Response); }
  void create() override {
    sle_1 = &add_control<SingleLineEdit>("sle_1");
    add_control<cb_cerrar_t>("cb_cancelar");
  }
  // Taking the focus here, while the list below has a pending edit, is the situation that the
  // modal test needs.
  void open() override { sle_1->SetFocus(); }
};
TQ5_HANDLERS(w_dwc_modal)
TQ5_REGISTER_CLASS(w_dwc_modal)

class w_dwc_prueba : public Window {
  TQ5_CLASS(w_dwc_prueba, Window)

 public:
  // The window owns its controls; these pointers are plain shortcuts that end with it.
  dw_lineas_t* dw_1 = nullptr;
  DataWindow* dw_2 = nullptr;
  CommandButton* cb_1 = nullptr;
  DataStoreRef ids;

  void create() override {
    dw_1 = &add_control<dw_lineas_t>("dw_1");
    dw_1->DataObject("d_c_lineas");
    dw_2 = &add_control<DataWindow>("dw_2");
    dw_2->DataObject("d_c_cuentas");
    cb_1 = &add_control<CommandButton>("cb_1");
  }
  void open() override {
    // Row 0 appends. The list starts with two rows, the first of them current.
    dw_1->InsertRow(0);
    dw_1->InsertRow(0);
    // Only row 2 gets a debe. In row 1 it stays null, so the edit is empty when a Tab reaches it.
    dw_1->SetItem(2, "debe", Value(*Decimal::parse("7.50")));
  }
  // Destroys its DataStore, then uses it.
  virtual void ue_usar_destruido() {
    ids = CreateDataStore("d_c_lineas");
    // A second reference to the same object. Destroying it through ids makes this one invalid too.
    DataStoreRef copia = ids;
    Destroy(ids);
    note("destruido " + std::to_string(IsValid(copia)));
    // RowCount throws before note is called, so no "filas" entry appears and the handler ends
    // here.
    note("filas " + std::to_string(copia->RowCount()));
  }
  // Queued behind another event to show that the queue goes on after it.
  virtual void ue_siguiente() { note("ue_siguiente"); }
  virtual void ue_pasar() {
    DataStoreRef lds = CreateDataStore("d_c_lineas");
    OpenWithParm("w_dwc_destino", *lds);
    // One row proves that the insertion made in the other window reached this object; the address
    // comparison proves that it was no copy. Both are read before Destroy.
    note("filas " + std::to_string(lds->RowCount()) + " mismo " + std::to_string(w_dwc_destino::received == lds.get()));
    Destroy(lds);
  }
  // The TAB step of the document windows: a synchronous Tab sent to the list.
  virtual void ue_tab() {
    // Send returns after ue_tecla and the default processing of the Tab have run, so the note
    // below already sees the new column.
    Send(Handle(*dw_1), 256, 9, Long(Value(0), Value(0)));
    note("after send [" + dw_1->GetColumnName() + "]");
  }
};
TQ5_HANDLERS(w_dwc_prueba, TQ5_ON(ue_usar_destruido), TQ5_ON(ue_siguiente), TQ5_ON(ue_pasar), TQ5_ON(ue_tab))
TQ5_REGISTER_CLASS(w_dwc_prueba)

class ControlTest : public ::testing::Test {
 protected:
  // Also called directly by the table test to start each case afresh. Reset comes first, so that
  // windows, boxes and errors of the previous run are gone before the new window opens.
  void SetUp() override {
    reset_runtime();
    trace.clear();
    ASSERT_EQ(Open("w_dwc_prueba"), 1);
    w = dynamic_cast<w_dwc_prueba*>(last_opened_window());
    ASSERT_NE(w, nullptr);
    dw = w->dw_1;
    // Opening the window raises events of its own. They are dropped so that a test sees only what
    // it causes.
    trace.clear();
  }
  void TearDown() override { reset_runtime(); }
  // Focus on (row, column) and type `text` there.
  void type_at(int64_t row, const char* column, const char* text) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(user::focus_cell(*dw, row, column), 1);
    ASSERT_EQ(user::type_in_cell(*dw, text), 1);
    // Drops the events of getting to the cell. The text is still pending at this point: nothing
    // has validated it.
    trace.clear();
  }

  w_dwc_prueba* w = nullptr;
  dw_lineas_t* dw = nullptr;
};

TEST_F(ControlTest, TypedTextThenTabRunsItemChangedWithTheCodesOfTheEdit) {
  struct Case {
    long changed, error;
    const char* set_in_handler;
    const char* column_after;  // where the focus is after the Tab
    const char* item;          // cuenta of row 1 afterwards
    const char* text;          // the edit text afterwards
    size_t boxes;
  };
  // Take the last case: the handler writes 9-99, the answer 2 drops the typed 1-01, and the item
  // stays 9-99. With the answer 0 the typed text is written after the handler, so the second case
  // ends with 1-01.
  const Case cases[] = {
      {0, 1, "", "debe", "1-01", "", 0},         // taken; moves on (debe of row 1 is null)
      {0, 1, "9-99", "debe", "1-01", "", 0},     // the typed text replaces the handler's SetItem
      {1, 1, "", "cuenta", "", "1-01", 0},       // refused silently: focus and text stay
      {1, 0, "", "cuenta", "", "1-01", 1},       // refused with the runtime's box
      {2, 1, "9-99", "debe", "9-99", "", 0},     // text dropped, the handler's value kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.changed) + "/" + std::to_string(c.error) + "/" + c.set_in_handler);
    // Without a fresh window, the items, the pending edit and the message boxes of one case would
    // count in the next.
    SetUp();
    dw->changed_answer = c.changed;
    dw->error_answer = c.error;
    dw->set_in_handler = c.set_in_handler;
    type_at(1, "cuenta", "1-01");
    user::press_key(*dw, vk::Tab);
    EXPECT_EQ(trace.at(0), "tecla 9 0");
    EXPECT_EQ(trace.at(1), "itemchanged 1 cuenta 1-01 [cuenta]");
    EXPECT_EQ(dw->GetColumnName(), c.column_after);
    EXPECT_EQ(dw->GetItemString(1, "cuenta").to_display(), c.item);
    EXPECT_EQ(dw->GetText(), c.text);
    EXPECT_EQ(script::message_boxes().size(), c.boxes);
    if (c.changed == 1) {
      EXPECT_EQ(trace.at(2), "itemerror 1 cuenta 1-01");
      // Comes after the trace check, because accepting again may add entries of its own.
      EXPECT_EQ(dw->AcceptText(), -1);  // still pending, still refused
    } else {
      EXPECT_EQ(trace.back(), "itemfocuschanged 1 debe");
    }
  }
}

TEST_F(ControlTest, EventsPostedByItemChangedRunAfterTheKeysDefaultProcessing) {
  dw->post_after = true;
  type_at(1, "cuenta", "1-01");
  user::press_key(*dw, vk::Tab);
  // Queued after ue_despues, which itemchanged posted during the key press, so it must come last.
  w->PostEvent("ue_siguiente");
  run_until_idle();
  // "ue_despues [debe]" is the point: had the posted event run inside itemchanged, it would have
  // noted cuenta.
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 9 0", "itemchanged 1 cuenta 1-01 [cuenta]",
                                             "itemfocuschanged 1 debe", "ue_despues [debe]", "ue_siguiente"}));
}

TEST_F(ControlTest, UeTeclaOneSuppressesTheDefaultProcessingAndSendTypesATab) {
  dw->handled_key = vk::Tab;
  type_at(1, "cuenta", "1-01");
  // The result of press_key is the answer of ue_tecla.
  EXPECT_EQ(user::press_key(*dw, vk::Tab), 1);
  EXPECT_EQ(trace, std::vector<std::string>{"tecla 9 0"});
  EXPECT_EQ(dw->GetColumnName(), "cuenta");
  EXPECT_EQ(dw->GetText(), "1-01");

  // The document windows' TAB step re-enters ue_tecla, and runs the Tab before Send returns.
  dw->handled_key = -1;
  trace.clear();
  // The text typed above is still pending, so this Tab validates it for the first time.
  w->TriggerEvent("ue_tab");
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 9 0", "itemchanged 1 cuenta 1-01 [cuenta]",
                                             "itemfocuschanged 1 debe", "after send [debe]"}));
  EXPECT_EQ(Send(0, 256, 9, Value(0)), -1);  // no such handle
}

TEST_F(ControlTest, ArrowsAndPagesMoveTheCurrentRowAfterAcceptingTheEdit) {
  // Two rows from the open event and these eight make ten.
  for (int i = 0; i < 8; ++i) dw->InsertRow(0);  // ten rows
  dw->set_rows_per_page(4);
  struct Case {
    int key;
    int64_t row;
  };
  // With four rows to a page, PageDown goes from 1 to 5 and 9, then stops at 10 instead of 13.
  // PageUp goes back from 10 to 6. UpArrow on row 1 stays there.
  const Case steps[] = {{vk::DownArrow, 2}, {vk::UpArrow, 1}, {vk::UpArrow, 1},
                        {vk::PageDown, 5},  {vk::PageDown, 9}, {vk::PageDown, 10}, {vk::PageUp, 6}};
  for (const auto& s : steps) {
    user::press_key(*dw, s.key);
    EXPECT_EQ(dw->GetRow(), s.row) << s.key;
  }
  // The user's moves that scroll raise scrollvertical with the first visible row.
  std::vector<std::string> scrolls;
  for (const auto& t : trace)
    if (t.rfind("scrollvertical", 0) == 0) scrolls.push_back(t);
  // Going down, the new row becomes the last of four visible ones: row 5 gives 2, row 9 gives 6,
  // row 10 gives 7. PageUp to row 6 puts that row first. The arrow moves between rows 1 and 2 do
  // not scroll and add nothing.
  EXPECT_EQ(scrolls, (std::vector<std::string>{"scrollvertical 2", "scrollvertical 6", "scrollvertical 7",
                                               "scrollvertical 6"}));
  // A refused edit keeps the row.
  dw->changed_answer = 1;
  type_at(6, "cuenta", "x");
  user::press_key(*dw, vk::DownArrow);
  EXPECT_EQ(dw->GetRow(), 6);
  // Enter takes the edit and stays in the cell.
  dw->changed_answer = 0;
  // The edit refused just above is still pending, so the same "x" is validated again and now
  // taken.
  user::press_key(*dw, vk::Enter);
  EXPECT_EQ(dw->GetItemString(6, "cuenta").to_display(), "x");
  EXPECT_EQ(dw->GetColumnName(), "cuenta");
}

TEST_F(ControlTest, ShiftTabMovesBackInTabOrderAcrossRowsSkippingProtectedCells) {
  ASSERT_EQ(user::focus_cell(*dw, 2, "debe"), 1);
  struct Step {
    int64_t row;
    // From debe of row 2 the way back is cuenta, then the last tab column of the row above. The
    // column nota never comes up, as its tab number is 0.
    const char* column;
  } steps[] = {{2, "cuenta"}, {1, "moneda"}, {1, "debe"}, {1, "cuenta"}, {1, "cuenta"}};  // the first cell stays
  for (const auto& s : steps) {
    user::press_key(*dw, vk::Tab, keyflags::Shift);
    EXPECT_EQ(dw->GetRow(), s.row) << s.column;
    EXPECT_EQ(dw->GetColumnName(), s.column);
  }
  // The pending edit is taken first; a protected cell is passed over.
  EXPECT_EQ(dw->Modify("debe.protect='1'"), "");
  ASSERT_EQ(user::focus_cell(*dw, 2, "moneda"), 1);
  ASSERT_EQ(user::type_in_cell(*dw, "USD"), 1);
  trace.clear();
  user::press_key(*dw, vk::Tab, keyflags::Shift);
  // There is no itemfocuschanged for debe: the protected cell is never entered, not entered and
  // left.
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 9 " + std::to_string(keyflags::Shift),
                                             "itemchanged 2 moneda USD [moneda]", "itemfocuschanged 2 cuenta"}));
  EXPECT_EQ(dw->GetItemString(2, "moneda").to_display(), "USD");
  // A refused edit keeps the cell.
  dw->changed_answer = 1;
  type_at(2, "cuenta", "zz");
  user::press_key(*dw, vk::Tab, keyflags::Shift);
  EXPECT_EQ(dw->GetRow(), 2);
  EXPECT_EQ(dw->GetColumnName(), "cuenta");
}

TEST_F(ControlTest, AButtonPressLeavesTheCurrentRowToItsHandler) {
  ASSERT_EQ(user::focus_cell(*dw, 1, "cuenta"), 1);
  trace.clear();
  // The button is on row 2 while row 1 is current. The handler gets the row as its argument and
  // must not take it from GetRow.
  EXPECT_EQ(user::press_button(*dw, 2, "b_buscar"), 0);
  EXPECT_EQ(trace, std::vector<std::string>{"buttonclicked 2 0 b_buscar"});
  EXPECT_EQ(dw->GetRow(), 1);
  EXPECT_EQ(dw->GetColumnName(), "cuenta");
}

// Setting the row or column the edit is already on keeps what the user typed there.
TEST_F(ControlTest, SettingTheCurrentCellAgainKeepsThePendingEdit) {
  ASSERT_EQ(dw->SetRow(2), 1);
  ASSERT_EQ(dw->SetColumn("debe"), 1);
  ASSERT_EQ(dw->SetText("5"), 1);
  // Were the edit loaded again from the item here, the typed 5 would give way to 7.50.
  EXPECT_EQ(dw->SetRow(2), 1);
  EXPECT_EQ(dw->SetColumn("debe"), 1);
  EXPECT_EQ(dw->GetText(), "5");
  EXPECT_EQ(dw->AcceptText(), 1);
  EXPECT_EQ(dw->GetItemDecimal(2, "debe"), Value(Decimal(5)));
}

TEST_F(ControlTest, CodeFiredItemChangedReadsTheControlAndItsResultIsIgnored) {
  dw->changed_answer = 0;
  ASSERT_EQ(dw->SetRow(2), 1);
  ASSERT_EQ(dw->SetColumn("debe"), 1);
  ASSERT_EQ(dw->SetText("5"), 1);
  trace.clear();
  // Code gives no arguments. The row, the column and the data come from the control: its current
  // cell and the text of its edit.
  dw->TriggerEvent(SystemEvent::ItemChanged);
  EXPECT_EQ(trace, std::vector<std::string>{"itemchanged 2 debe 5 [debe]"});
  // The handler answered 0, which after a key press would write the 5. Here the item keeps its
  // value.
  EXPECT_EQ(dw->GetItemDecimal(2, "debe"), Value(*Decimal::parse("7.5")));  // nothing written

  trace.clear();
  dw->PostEvent(SystemEvent::ItemChanged);
  dw->PostEvent(SystemEvent::RowFocusChanged);
  // Neither event may run before the queue does; afterwards they run in the order they were
  // posted.
  EXPECT_TRUE(trace.empty());
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"itemchanged 2 debe 5 [debe]", "rowfocuschanged 2"}));
}

TEST_F(ControlTest, TextThatIsNotOfTheColumnsTypeGetsTheDefaultItemErrorBox) {
  dw->error_answer = 0;
  type_at(1, "debe", "abc");
  user::press_key(*dw, vk::Tab);
  // The text is checked against the decimal type first, so a handler of itemchanged can count on
  // data that converts.
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 9 0", "itemerror 1 debe abc"}));  // no itemchanged
  ASSERT_EQ(script::message_boxes().size(), 1u);
  const auto& box = script::message_boxes()[0];
  EXPECT_EQ(box.title, "Error");
  EXPECT_EQ(box.text, "El valor \"abc\" no es válido para la columna debe.");
  EXPECT_EQ(box.icon, Icon::StopSign);
  EXPECT_EQ(dw->GetColumnName(), "debe");
}

TEST_F(ControlTest, ClicksMoveToTheCellAfterClickedAndAcceptThePendingEdit) {
  // Sets the pointer position that the later clicks report as 120,35.
  user::point_at(*dw, 120, 35);
  type_at(1, "cuenta", "1-01");
  EXPECT_EQ(user::click(*dw, 2, "debe"), 0);
  // The row and the column move in two steps. The new row is first entered in the old column,
  // cuenta, and then debe gets the focus, so itemfocuschanged comes twice.
  EXPECT_EQ(trace, (std::vector<std::string>{"clicked 120,35 2 debe [1]", "itemchanged 1 cuenta 1-01 [cuenta]",
                                             "rowfocuschanged 2", "itemfocuschanged 2 cuenta", "itemfocuschanged 2 debe"}));
  EXPECT_EQ(dw->GetRow(), 2);
  EXPECT_EQ(dw->PointerX(), 120);

  // Header objects and empty space: row 0, nothing moves; a right-click moves nothing.
  trace.clear();
  user::click(*dw, 0, "t_cuenta");
  user::click(*dw, 0, "");
  user::right_click(*dw, 1, "cuenta");
  user::double_click(*dw, 1, "cuenta");
  user::press_button(*dw, 1, "b_buscar");
  // The entry after the right click still shows current row 2, which proves that it moved nothing.
  // A double click is a full click first, with its moves, and then doubleclicked.
  EXPECT_EQ(trace, (std::vector<std::string>{"clicked 120,35 0 t_cuenta [2]", "clicked 120,35 0 datawindow [2]",
                                             "rbuttondown 1 cuenta", "clicked 120,35 1 cuenta [2]",
                                             "rowfocuschanged 1", "itemfocuschanged 1 debe",
                                             "itemfocuschanged 1 cuenta", "doubleclicked 1 cuenta",
                                             "buttonclicked 1 0 b_buscar"}));

  // A refused edit keeps the cell; a click on another control is refused too.
  dw->changed_answer = 1;
  type_at(1, "cuenta", "zz");
  user::click(*dw, 2, "cuenta");
  EXPECT_EQ(dw->GetRow(), 1);
  trace.clear();
  user::click(*w->cb_1);
  // No losefocus appears: the refusal comes before the focus leaves, so the button never gets the
  // click.
  EXPECT_EQ(trace, (std::vector<std::string>{"itemchanged 1 cuenta zz [cuenta]", "itemerror 1 cuenta zz"}));
}

TEST_F(ControlTest, AnItemChangedThatClosesTheWindowEndsTheUserActionWithoutTouchingItAgain) {
  // This reference turns null when the window goes, whereas w and dw would keep their old
  // addresses.
  ObjectRef window = w->ref();
  type_at(1, "cuenta", "1-01");
  dw->close_window = true;
  // Leaves only the events of the coming click in the log that is searched below.
  clear_event_log();
  user::click(*w->cb_1);
  EXPECT_EQ(window.get(), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"itemchanged 1 cuenta 1-01 [cuenta]"}));
  // The click on the button of the closed window does not happen.
  for (const auto& e : logged(EventRecord::Kind::Triggered)) EXPECT_NE(e, "w_dwc_prueba.cb_1.clicked");
  EXPECT_TRUE(runtime_errors().empty());
  // Both pointers now refer to a closed window and must not be used again.
  w = nullptr;
  dw = nullptr;
}

TEST_F(ControlTest, FocusMovesThroughLoseFocusWhichTakesThePendingEdit) {
  type_at(1, "cuenta", "1-01");
  EXPECT_EQ(GetFocus(), dw);
  w->dw_2->SetFocus();
  // The edit is validated before losefocus, so that handler already finds the new value in the
  // item.
  EXPECT_EQ(trace, (std::vector<std::string>{"itemchanged 1 cuenta 1-01 [cuenta]", "losefocus dw_1"}));
  EXPECT_EQ(dw->GetItemString(1, "cuenta").to_display(), "1-01");
  trace.clear();
  user::focus_cell(*dw, 2, "cuenta");
  EXPECT_EQ(trace.at(0), "getfocus dw_1");
}

// A modal window opened while an edit is pending acts on its own controls: its focus
// and its clicks leave the list's edit pending, and the focus goes back to the list.
TEST_F(ControlTest, AModalWindowLeavesTheEditOfTheWindowUnderneathAlone) {
  // A registration opened by itemchanged and cancelled: the edit is validated once.
  dw->open_modal = true;
  dw->changed_answer = 1;
  type_at(1, "cuenta", "zz");
  // The script has to be set before the key press, because the press does not return until the
  // modal window is closed.
  user::when_opens("w_dwc_modal", {user::click("cb_cancelar")});
  user::press_key(*dw, vk::Tab);
  // One itemchanged only: neither the focus taken by the modal window nor its return validates the
  // edit a second time.
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 9 0", "itemchanged 1 cuenta zz [cuenta]", "clicked cb_cancelar",
                                             "itemerror 1 cuenta zz"}));
  EXPECT_EQ(GetFocus(), dw);
  // Focus on the cell that holds the refused edit: nothing is validated again.
  trace.clear();
  EXPECT_EQ(user::focus_cell(*dw, 1, "cuenta"), 1);
  EXPECT_TRUE(trace.empty()) << trace.front();
  EXPECT_EQ(dw->GetText(), "zz");

  // A lookup opened from the cell: typing and closing it leave the edit pending.
  dw->open_modal = false;
  trace.clear();
  user::when_opens("w_dwc_modal", {[](Window& m) {
                     user::type_text(*static_cast<w_dwc_modal&>(m).sle_1, "a");
                     user::click(*m.control("cb_cancelar"));
                   }});
  user::press_key(*dw, vk::F2);
  // The list would still refuse the text, so any validation caused by the lookup would show here
  // as itemchanged and itemerror.
  EXPECT_EQ(trace, (std::vector<std::string>{"tecla 113 0", "clicked cb_cancelar"}));
  EXPECT_EQ(GetFocus(), dw);
  EXPECT_EQ(dw->GetText(), "zz");
}

// Uses no fixture, so it resets the runtime itself.
TEST(DataStoreLife, ApplicationRestartDropsDataStoresNeverDestroyed) {
  DataStoreRef kept = CreateDataStore("");
  ASSERT_GE(live_datastores(), 1u);
  reset_runtime();
  EXPECT_EQ(live_datastores(), 0u);
  // The reference outlives its DataStore. Using it raises a runtime error that can be caught.
  EXPECT_THROW(kept->RowCount(), RuntimeError);
}

TEST_F(ControlTest, DestroyedDataStoreUsedAgainEndsOnlyThatHandler) {
  w->PostEvent("ue_usar_destruido");
  w->PostEvent("ue_siguiente");
  // Counted before the queue runs. An equal count afterwards means that the DataStore made by the
  // handler is gone although the handler failed.
  size_t before = live_datastores();
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"destruido 0", "ue_siguiente"}));
  ASSERT_EQ(runtime_errors().size(), 1u);
  EXPECT_EQ(runtime_errors()[0].where, "w_dwc_prueba.ue_usar_destruido");
  EXPECT_EQ(live_datastores(), before);
  DataStoreRef nulo;
  Destroy(nulo);  // skipped
  EXPECT_THROW(nulo->RowCount(), RuntimeError);
  EXPECT_THROW(CreateDataStore("d_no_existe"), RuntimeError);
}

TEST_F(ControlTest, DataStorePassedByOpenWithParmIsTheSameObject) {
  w->TriggerEvent("ue_pasar");
  EXPECT_EQ(trace, std::vector<std::string>{"filas 1 mismo 1"});
  // The record of the opened window remains after the window has closed itself.
  EXPECT_EQ(opened_windows().back().object_parm_class, "DataStore");
}

TEST_F(ControlTest, GetChildGivesTheDropDownAndAColumnWithoutOneEndsTheHandler) {
  DataWindowChild child;
  ASSERT_EQ(dw->GetChild("moneda", child), 1);
  EXPECT_EQ(child.InsertRow(1), 1);
  EXPECT_EQ(child.Modify("datawindow.color='255'"), "");
  EXPECT_EQ(child.Describe("datawindow.color"), "255");
  DataWindowChild again;
  dw->GetChild("moneda", again);
  // The row inserted through the first handle is seen through the second one, so handles share the
  // child.
  EXPECT_EQ(again.RowCount(), 1);  // the same child
  EXPECT_EQ(dw->GetChild("cuenta", child), -1);
  // A failed GetChild also empties the handle it was given, which until now held the child of
  // moneda.
  EXPECT_FALSE(child.IsValid());
  EXPECT_THROW(child.RowCount(), RuntimeError);
  EXPECT_THROW(dw->DataObject("d_no_existe"), RuntimeError);
}

// A list whose retrieverow stops the retrieval, or ends the handler with a runtime error.
class dw_carga_t : public DataWindow {
  TQ5_CLASS(dw_carga_t, DataWindow)

 public:
  // Rows count from 1, so 0 means that no row stops or fails.
  int64_t stop_at = 0, fail_at = 0;
  long retrieverow(int64_t row) override {
    note("retrieverow " + std::to_string(row));
    if (row == fail_at) throw RuntimeError("Referencia a un objeto nulo");
    // The row that answers -1 is kept: stopping at row 2 leaves two rows.
    return row == stop_at ? -1 : 0;
  }
  void retrieveend(int64_t rowcount) override { note("retrieveend " + std::to_string(rowcount)); }
};
TQ5_HANDLERS(dw_carga_t)

// --- over a real database ---------------------------------------------------------------------

constexpr const char* kSchema = R"sql(
CREATE TABLE cuentas (
  cuenta VARCHAR(10) NOT NULL PRIMARY KEY,
  nombre VARCHAR(40)
);
INSERT INTO cuentas VALUES ('1-01', 'Caja');
INSERT INTO cuentas VALUES ('1-02', 'Bancos');
INSERT INTO cuentas VALUES ('2-01', 'Proveedores');
)sql";

TEST_F(ControlTest, RetrievesAndUpdatesARealDatabaseThroughTheControl) {
  auto db = db::fresh_database_from_text({kSchema});
  auto tr = db.connect();
  DataWindow& lista = *w->dw_2;
  // The list only borrows the connection. It lives until TearDown, longer than tr, so it is
  // detached at the end of the test.
  lista.SetTransObject(tr.get());
  ASSERT_EQ(lista.Retrieve("1-"), 2);
  EXPECT_EQ(lista.GetRow(), 1);
  EXPECT_EQ(lista.GetItemString(2, "nombre").to_display(), "Bancos");

  ASSERT_EQ(user::focus_cell(lista, 2, "nombre"), 1);
  ASSERT_EQ(user::type_in_cell(lista, "Bancos del país"), 1);
  // Enter moves the text from the edit to the item; only then does the row count as modified.
  user::press_key(lista, vk::Enter);
  EXPECT_EQ(lista.GetItemStatus(2, 0), DWItemStatus::DataModified);
  ASSERT_EQ(lista.Update(), 1);
  ASSERT_EQ(tr->COMMIT(), 0);
  {
    // A second connection sees only what was committed, so this proves more than reading through
    // tr would.
    auto other = db.connect();
    std::string stored;
    other->execute("select nombre from cuentas where cuenta = ?", std::vector<Value>{Value("1-02")},
                   [&](SqlRow r) {
                     stored = r[0].to_display();
                     return true;
                   });
    EXPECT_EQ(stored, "Bancos del país");
  }

  // A failing update: no dberror handler, so the runtime's box reports it.
  lista.SetItem(1, "nombre", Value("Caja chica"));
  tr->fail_statement(1, "lock conflict on no wait transaction");
  // The failure comes back as -1 and as a box; it is not thrown.
  EXPECT_EQ(lista.Update(), -1);
  ASSERT_EQ(script::message_boxes().size(), 1u);
  EXPECT_EQ(script::message_boxes()[0].title, "Error");
  EXPECT_EQ(script::message_boxes()[0].text, "Error en la base de datos:\nlock conflict on no wait transaction");
  lista.SetTransObject(nullptr);
}

TEST_F(ControlTest, RetrieveRowMinusOneStopsAndARuntimeErrorEndsTheHandlerAfterTheFetch) {
  auto db = db::fresh_database_from_text({kSchema});
  auto tr = db.connect();
  auto& carga = w->add_control<dw_carga_t>("dw_carga");
  carga.DataObject("d_c_cuentas");
  carga.SetTransObject(tr.get());
  carga.stop_at = 2;
  // All three accounts match, but the second row stops the retrieval. It counts, and retrieveend
  // still runs with 2.
  EXPECT_EQ(carga.Retrieve(""), 2);
  EXPECT_EQ(trace, (std::vector<std::string>{"retrieverow 1", "retrieverow 2", "retrieveend 2"}));

  trace.clear();
  carga.stop_at = 0;
  carga.fail_at = 1;
  // Run from the queue, so that the runtime error ends this input and is recorded instead of
  // leaving through the test.
  post_input("retrieve", [&] {
    carga.Retrieve("");
    note("never");
  });
  run_until_idle();
  // Neither retrieveend nor "never" is there: the error passes through Retrieve and ends the code
  // that called it.
  EXPECT_EQ(trace, std::vector<std::string>{"retrieverow 1"});
  ASSERT_EQ(runtime_errors().size(), 1u);
  EXPECT_EQ(runtime_errors()[0].where, "w_dwc_prueba.dw_carga.retrieverow");
  // The connection is still usable.
  carga.fail_at = 0;
  trace.clear();
  // Only 2-01 starts with 2. A retrieval that works shows that the failed one left no open fetch
  // in the way.
  EXPECT_EQ(carga.Retrieve("2"), 1);
  carga.SetTransObject(nullptr);
}

}  // namespace
