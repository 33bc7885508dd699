// The DataWindow control: the engine's events through the control's handler table,
// the user's keys, clicks and typing, and focus.
#include <algorithm>

#include "common/datawindow_control.h"
#include "common/services.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/engine.h"
#include "runtime/value/text_case.h"

namespace tq5 {

namespace {

// Turns a handler's result into an event code. Null and non-numeric results count as 0, the same
// as having no handler.
long to_long(const Value& v) { return v.is_null() || !v.is_number() ? 0 : static_cast<long>(v.as_long()); }

// The owner's window is closing: what is left of a user action is not done.
bool window_closed(const PowerObject& o) {
  // An object without an owner window counts as not closed.
  Window* w = o.owner_window();
  return w && w->is_closed();
}

}  // namespace

// --- events of the engine ---------------------------------------------------------------------

void DataWindowEventBridge::rethrow_deferred() {
  // The stored exception is cleared before it is thrown, so the same failure is not raised again
  // by a later event.
  if (!deferred_) return;
  std::exception_ptr e = deferred_;
  deferred_ = nullptr;
  std::rethrow_exception(e);
}

long DataWindowEventBridge::itemchanged(int64_t row, const std::string& column, const std::string& data) {
  if (!owner_.has_event("itemchanged")) return 0;
  return to_long(owner_.TriggerEvent("itemchanged", {Value(row), Value(column), Value(data)}));
}

long DataWindowEventBridge::itemerror(int64_t row, const std::string& column, const std::string& data) {
  if (!owner_.has_event("itemerror")) return 0;
  return to_long(owner_.TriggerEvent("itemerror", {Value(row), Value(column), Value(data)}));
}

void DataWindowEventBridge::rowfocuschanged(int64_t currentrow) {
  // A failure kept from retrieverow comes out here first, before another handler can run on top of
  // it.
  rethrow_deferred();
  if (owner_.has_event("rowfocuschanged")) owner_.TriggerEvent("rowfocuschanged", {Value(currentrow)});
}

void DataWindowEventBridge::itemfocuschanged(int64_t row, const std::string& column) {
  if (owner_.has_event("itemfocuschanged")) owner_.TriggerEvent("itemfocuschanged", {Value(row), Value(column)});
}

long DataWindowEventBridge::retrievestart() {
  // A failure left over from an earlier retrieval must not end this one.
  deferred_ = nullptr;
  if (!owner_.has_event("retrievestart")) return 0;
  return to_long(owner_.TriggerEvent("retrievestart"));
}

long DataWindowEventBridge::retrieverow(int64_t row) {
  // After a failed handler, further rows get the same answer without running the script again.
  if (deferred_) return 1;
  if (user::watching_retrievals())
    if (auto* control = dynamic_cast<Control*>(&owner_)) user::row_retrieved(*control, row);
  if (!owner_.has_event("retrieverow")) return 0;
  try {
    // The script's -1 becomes 1 for the engine, the answer also given after a failure. Other
    // results, such as 1 or null, become 0.
    return to_long(owner_.TriggerEvent("retrieverow", {Value(row)})) == -1 ? 1 : 0;
  } catch (...) {
    // Not thrown through the database's fetch: it ends the handler once the fetch is over.
    deferred_ = std::current_exception();
    return 1;
  }
}

void DataWindowEventBridge::retrieveend(int64_t rowcount) {
  rethrow_deferred();
  if (owner_.has_event("retrieveend")) owner_.TriggerEvent("retrieveend", {Value(rowcount)});
}

long DataWindowEventBridge::dberror(int sqldbcode, const std::string& sqlerrtext, const std::string& sqlsyntax,
                                    DWBuffer buffer, int64_t row) {
  rethrow_deferred();
  long r = 0;
  if (owner_.has_event("dberror"))
    r = to_long(owner_.TriggerEvent("dberror", {Value(sqldbcode), Value(sqlerrtext), Value(sqlsyntax),
                                                Value(static_cast<int>(buffer)), Value(row)}));
  // Without a handler r stays 0, so the error counts as unhandled and default_message will mark
  // its text as a database error.
  db_report_ = r == 0;
  return r;
}

void DataWindowEventBridge::default_message(const std::string& /*title*/, const std::string& text) {
  std::string box = db_report_ ? "Error en la base de datos:\n" + text : text;
  // The mark holds for one message; clearing it keeps the database heading off a later, unrelated
  // text.
  db_report_ = false;
  MessageBox("Error", box, Icon::StopSign);
}

// --- drop-down children ---------------------------------------------------------------------------

bool DataWindowChild::IsValid() const {
  DataWindowEngine* e = nullptr;
  // The child is looked up by column on each call instead of keeping an engine pointer that could
  // go stale. The owner is tested first, because parent_ must not be used once the owner is gone.
  return owner_.get() && parent_ && parent_->GetChild(column_, e) == 1;
}

DataWindowEngine& DataWindowChild::engine() const {
  DataWindowEngine* e = nullptr;
  if (!owner_.get() || !parent_ || parent_->GetChild(column_, e) != 1 || !e)
    throw RuntimeError("Referencia a un objeto nulo (DataWindowChild)");
  return *e;
}

// --- the control ------------------------------------------------------------------------------------

TQ5_HANDLERS(DataWindow, TQ5_ON_NAMED("losefocus", on_losefocus), TQ5_ON(itemchanged), TQ5_ON(itemerror),
             TQ5_ON(itemfocuschanged), TQ5_ON(rowfocuschanged), TQ5_ON(clicked), TQ5_ON(doubleclicked),
             TQ5_ON(rbuttondown), TQ5_ON(buttonclicked), TQ5_ON(retrievestart), TQ5_ON(retrieverow),
             TQ5_ON(retrieveend), TQ5_ON(dberror), TQ5_ON(scrollvertical), TQ5_ON(ue_tecla))

DataWindow::DataWindow() : bridge_(*this) { SetEvents(&bridge_); }

// bridge_ is a member and is destroyed before the engine base, so the engine has to let go of it
// first.
DataWindow::~DataWindow() { SetEvents(nullptr); }

void DataWindow::DataObject(std::string_view name) {
  if (SetDataObject(name) != 1) throw RuntimeError("No existe el objeto DataWindow " + std::string(name));
  changed("DataObject");
}

int DataWindow::GetChild(std::string_view column, DataWindowChild& child) {
  DataWindowEngine* e = nullptr;
  if (DataWindowEngine::GetChild(column, e) != 1) {
    // A failed lookup resets the caller's variable, so it does not go on pointing at a child found
    // earlier.
    child = DataWindowChild();
    return -1;
  }
  child = DataWindowChild(*this, *this, std::string(column));
  return 1;
}

// Supplies event arguments from the current row, column and edit text. The name is matched without
// regard to case, and false means that there are no defaults for that event.
bool DataWindow::default_event_args(std::string_view event, std::vector<Value>& args) const {
  std::string e = dw::lower(event);
  if (e == "itemchanged" || e == "itemerror") {
    args = {Value(GetRow()), Value(GetColumnName()), Value(GetText())};
  } else if (e == "itemfocuschanged") {
    args = {Value(GetRow()), Value(GetColumnName())};
  } else if (e == "rowfocuschanged") {
    args = {Value(GetRow())};
  } else {
    return false;
  }
  return true;
}

void DataWindow::on_losefocus() {
  // The pending edit goes in before the losefocus script, which therefore sees its outcome. The
  // script runs even if the edit is refused.
  AcceptText();
  losefocus();
}

int DataWindow::move_row(int64_t row) {
  int64_t n = RowCount();
  if (n == 0) return -1;
  // Out-of-range targets stop at the ends: with 10 rows, 0 becomes 1 and 15 becomes 10. At an end
  // the row is then unchanged, and the move returns 1 without accepting the edit.
  row = std::clamp<int64_t>(row, 1, n);
  if (row == GetRow()) return 1;
  if (AcceptText() != 1) return -1;
  // The top row is remembered before the move, so scrollvertical is raised just when the page
  // really shifted.
  int64_t first = first_row_on_page();
  SetRow(row);
  if (first_row_on_page() != first) TriggerEvent("scrollvertical", {Value(first_row_on_page())});
  return 1;
}

int DataWindow::user_key(int key, int keyflags) {
  // The key script may destroy this control or close its window; the reference shows whether the
  // object still exists. A nonzero result means the script handled the key, and the default action
  // is skipped.
  ObjectRef self = ref();
  int result = static_cast<int>(to_long(TriggerEvent(key_event_, {Value(key), Value(keyflags)})));
  if (result != 0 || !self.get() || window_closed(*this)) return result;
  // At least 1, so that the page keys still move when no rows per page are known.
  int64_t page = std::max<int64_t>(impl().rows_per_page, 1);
  switch (key) {
    case vk::Tab:
      if (keyflags & keyflags::Shift)
        press_shift_tab();
      else
        press_tab();
      break;
    case vk::Enter:
      press_enter();
      break;
    case vk::UpArrow:
      move_row(GetRow() - 1);
      break;
    case vk::DownArrow:
      move_row(GetRow() + 1);
      break;
    case vk::PageUp:
      move_row(GetRow() - page);
      break;
    case vk::PageDown:
      move_row(GetRow() + page);
      break;
    case vk::Backspace:
      backspace();
      break;
    default:
      break;
  }
  return result;
}

// Erases the last character of the edit text, as a pending edit.
void DataWindow::backspace() {
  std::string t = GetText();
  if (t.empty()) return;
  erase_last_char(t);
  type_text(t);
}

int DataWindow::user_scroll(int64_t row) {
  // Unlike move_row, a row out of range is refused and not clamped.
  if (row < 1 || row > RowCount()) return -1;
  if (row != GetRow() && AcceptText() != 1) return -1;
  int64_t first = first_row_on_page();
  ObjectRef self = ref();
  ScrollToRow(row);
  // Scripts run by the scroll may have destroyed the control, so no member may be touched before
  // this test.
  if (!self.get()) return 1;
  // Makes the target the top row of the page, which is then compared with the old top row.
  impl().first_row = row;
  if (first_row_on_page() != first) TriggerEvent("scrollvertical", {Value(first_row_on_page())});
  return 1;
}

int DataWindow::user_clear() {
  if (!has_focus() && SetFocus() != 1) return -1;
  return type_text("");
}

int DataWindow::user_focus_cell(int64_t row, std::string_view column) {
  if (!has_focus() && SetFocus() != 1) return -1;
  return click_cell(row, column);
}

int DataWindow::user_type(std::string_view text) {
  if (!has_focus() && SetFocus() != 1) return -1;
  return type_text(text);
}

int DataWindow::user_click_object(Click kind, int64_t row, std::string_view dwo) {
  if (!Enabled() || !Visible()) return 0;
  std::string name = dwo.empty() ? std::string("datawindow") : std::string(dwo);
  ObjectRef self = ref();
  // A right click ends here: it moves neither the focus nor the current row.
  if (kind == Click::Right)
    return static_cast<int>(
        to_long(TriggerEvent("rbuttondown", {Value(PointerX()), Value(PointerY()), Value(row), Value(name)})));
  if (!has_focus()) SetFocus();
  if (!self.get()) return 0;
  long r = to_long(TriggerEvent("clicked", {Value(PointerX()), Value(PointerY()), Value(row), Value(name)}));
  if (!self.get() || window_closed(*this)) return static_cast<int>(r);
  // A result of 1 from the clicked script keeps the current cell. Otherwise a click on a column
  // goes to that cell, and a click on another object changes the row, provided the pending edit is
  // accepted.
  if (r != 1 && row >= 1 && row <= RowCount()) {
    if (impl().col_number(name) > 0)
      click_cell(row, name);
    else if (row != GetRow() && AcceptText() == 1)
      SetRow(row);
  }
  // A double click has already raised clicked; doubleclicked follows even when that returned 1,
  // and its result replaces the first one.
  if (kind == Click::Double && self.get() && !window_closed(*this))
    r = to_long(TriggerEvent("doubleclicked", {Value(PointerX()), Value(PointerY()), Value(row), Value(name)}));
  return static_cast<int>(r);
}

int DataWindow::user_press_button(int64_t row, std::string_view button) {
  if (!Enabled() || !Visible()) return 0;
  if (!has_focus()) SetFocus();
  return static_cast<int>(to_long(TriggerEvent("buttonclicked", {Value(row), Value(0), Value(std::string(button))})));
}

int DataWindow::user_leave() { return AcceptText(); }

}  // namespace tq5
