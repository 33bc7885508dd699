// The DataWindow control (a control and a DataWindow engine at once), the handle to
// a drop-down child, script references to DataStores, and the window-message calls
// (Handle, Send) that window code uses to type a Tab into a control.
//
// The engine's events reach the control's handler table by name, with Value
// arguments, so a window class's DataWindow subclass overrides the virtual handlers
// below. Wherever an event carries `dwo`, it arrives as the object's name (a column,
// a computed field, a text or button object; "datawindow" for empty space).
//
//   class dw_lineas : public tq5::DataWindow {
//     TQ5_CLASS(dw_lineas, tq5::DataWindow)
//    public:
//     long itemchanged(int64_t row, std::string dwo, std::string data) override;
//   };
//   TQ5_HANDLERS(dw_lineas)                       // in the .cpp: nothing new declared
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/datawindow.h"
#include "common/object.h"
#include "common/value.h"

namespace tq5 {

// What the scripted user does to a DataWindow control (implemented by DataWindow).
class DataWindowInput {
 public:
  enum class Click { Single, Double, Right };
  virtual ~DataWindowInput() = default;
  // Focus on the control, then on the cell (the pending edit accepted first; the
  // current cell keeps its own). 1, or -1 when the edit was refused or the cell does
  // not exist.
  virtual int user_focus_cell(int64_t row, std::string_view column) = 0;
  // Types `text` over the current cell (focus on the control first): a pending edit.
  // -1 when there is no current cell or it is protected.
  virtual int user_type(std::string_view text) = 0;
  // A click of `kind` on object `dwo` of `row` (row 0: header objects, empty space).
  // Returns the event's result.
  virtual int user_click_object(Click kind, int64_t row, std::string_view dwo) = 0;
  // Presses button object `button` of `row`; returns buttonclicked's result. The press
  // moves neither the current row nor the current column (a handler that wants the
  // button's row current sets it).
  virtual int user_press_button(int64_t row, std::string_view button) = 0;
  // The user scrolls `row` to the top and makes it current (the pending edit accepted
  // first): ScrollToRow, then the row is the first shown; scrollvertical when the first
  // row shown changed. 1, or -1 when the edit was refused or there is no such row.
  virtual int user_scroll(int64_t row) = 0;
  // Selects the current cell's text and deletes it: the edit text "" as a pending edit.
  // -1 when there is no current cell or it is protected.
  virtual int user_clear() = 0;
  // The user is about to act on another control: the pending edit is accepted.
  // 1, or -1 when it was refused (the focus stays in the cell).
  virtual int user_leave() = 0;
  // The pointer position that PointerX/PointerY answer from now on.
  virtual void user_pointer(int x, int y) = 0;
};

// A drop-down child of a DataWindow control's or a DataStore's column, as GetChild
// gives it. The child belongs to its parent; this handle finds it again at every use.
// Using an empty handle (GetChild failed) or one whose parent is gone throws
// RuntimeError.
class DataWindowChild {
 public:
  DataWindowChild() = default;
  bool IsValid() const;
  // The child engine; throws RuntimeError when there is none.
  DataWindowEngine& engine() const;
  DataWindowEngine* operator->() const { return &engine(); }

  int SetTransObject(Transaction* t) const { return engine().SetTransObject(t); }
  std::string Modify(std::string_view properties) const { return engine().Modify(properties); }
  std::string Describe(std::string_view properties) const { return engine().Describe(properties); }
  int64_t InsertRow(int64_t row) const { return engine().InsertRow(row); }
  int64_t RowCount() const { return engine().RowCount(); }
  template <class... A>
  int64_t Retrieve(const A&... args) const {
    return engine().Retrieve(args...);
  }

 private:
  friend class DataWindow;
  friend class DataStore;
  DataWindowChild(PowerObject& owner, DataWindowEngine& parent, std::string column)
      : owner_(&owner), parent_(&parent), column_(std::move(column)) {}
  ObjectRef owner_;
  DataWindowEngine* parent_ = nullptr;
  std::string column_;
};

// Calls the control's handlers for the engine's events and shows the engine's own
// boxes through MessageBox (title "Error"). Shared by the control and the DataStore.
class DataWindowEventBridge : public DataWindowEvents {
 public:
  explicit DataWindowEventBridge(PowerObject& owner) : owner_(owner) {}
  long itemchanged(int64_t row, const std::string& column, const std::string& data) override;
  long itemerror(int64_t row, const std::string& column, const std::string& data) override;
  void rowfocuschanged(int64_t currentrow) override;
  void itemfocuschanged(int64_t row, const std::string& column) override;
  long retrievestart() override;
  long retrieverow(int64_t row) override;
  void retrieveend(int64_t rowcount) override;
  long dberror(int sqldbcode, const std::string& sqlerrtext, const std::string& sqlsyntax, DWBuffer buffer,
               int64_t row) override;
  void default_message(const std::string& title, const std::string& text) override;

 private:
  // A runtime error raised inside retrieverow waits for the fetch to end, then goes on
  // ending the handler at the next event of the retrieval.
  void rethrow_deferred();
  PowerObject& owner_;
  std::exception_ptr deferred_;
  bool db_report_ = false;
};

class DataWindow : public Control, public DataWindowEngine, public DataWindowInput {
  TQ5_CLASS(DataWindow, Control)

 public:
  DataWindow();
  ~DataWindow() override;

  // --- events (defaults do nothing and answer 0)
  // 0 takes the text, 1 refuses it and keeps the focus (then itemerror), 2 drops it.
  virtual long itemchanged(int64_t row, std::string dwo, std::string data) { return 0; }
  // 0 refuses with the runtime's box, 1 refuses silently.
  virtual long itemerror(int64_t row, std::string dwo, std::string data) { return 0; }
  virtual void itemfocuschanged(int64_t row, std::string dwo) {}
  virtual void rowfocuschanged(int64_t currentrow) {}
  // 1 keeps the current cell where it is.
  virtual long clicked(int xpos, int ypos, int64_t row, std::string dwo) { return 0; }
  virtual long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) { return 0; }
  virtual long rbuttondown(int xpos, int ypos, int64_t row, std::string dwo) { return 0; }
  virtual long buttonclicked(int64_t row, long actionreturncode, std::string dwo) { return 0; }
  // 1 skips the retrieval, 2 keeps the rows there are and appends.
  virtual long retrievestart() { return 0; }
  // -1 stops the retrieval (the rows so far stay).
  virtual long retrieverow(int64_t row) { return 0; }
  virtual void retrieveend(int64_t rowcount) {}
  // 1 suppresses the runtime's report; buffer is 0 primary, 1 filter, 2 delete.
  virtual long dberror(long sqldbcode, std::string sqlerrtext, std::string sqlsyntax, long buffer,
                       int64_t row) {
    return 0;
  }
  // The first visible row changed by the user's keys.
  virtual void scrollvertical(long scrollpos) {}
  // Every key pressed while the control has the focus, before default processing;
  // 1 = handled (no default processing).
  virtual long ue_tecla(int key, int keyflags) { return 0; }

  // --- definition
  using DataWindowEngine::DataObject;
  // Switches the definition and drops every row (SetTransObject to be redone). An
  // unknown or invalid definition is a RuntimeError.
  void DataObject(std::string_view name);
  using DataWindowEngine::GetChild;
  // 1 with `child` set, or -1 with `child` empty (the column has no drop-down).
  int GetChild(std::string_view column, DataWindowChild& child);

  // The event that key presses raise ("ue_tecla" unless a class names another).
  const std::string& KeyEventName() const { return key_event_; }
  void KeyEventName(std::string name) { key_event_ = std::move(name); }

  // Pointer position relative to the control (scripted).
  int PointerX() const { return pointer_x_; }
  int PointerY() const { return pointer_y_; }
  void set_pointer(int x, int y) {
    pointer_x_ = x;
    pointer_y_ = y;
  }

  // --- user input
  // The key event, then (on 0) default processing: Tab accepts the edit and moves to
  // the next column in tab order, Shift+Tab to the previous one; Enter accepts the
  // edit; Up/Down/PageUp/PageDown accept it and move the current row; Backspace erases
  // the edit text's last character. Returns the key event's result.
  int user_key(int key, int keyflags) override;
  int user_focus_cell(int64_t row, std::string_view column) override;
  int user_type(std::string_view text) override;
  int user_click_object(Click kind, int64_t row, std::string_view dwo) override;
  int user_press_button(int64_t row, std::string_view button) override;
  int user_scroll(int64_t row) override;
  int user_clear() override;
  int user_leave() override;
  void user_pointer(int x, int y) override { set_pointer(x, y); }

  // A code-fired itemchanged/itemerror gets (GetRow, current column, GetText),
  // itemfocuschanged (GetRow, current column), rowfocuschanged (GetRow).
  bool default_event_args(std::string_view event, std::vector<Value>& args) const override;

 private:
  // Table entry of losefocus: the pending edit is accepted before the handler runs.
  void on_losefocus();
  int move_row(int64_t row);
  void backspace();
  int click_object(Click kind, int64_t row, std::string_view dwo);

  DataWindowEventBridge bridge_;
  std::string key_event_ = "ue_tecla";
  int pointer_x_ = 0, pointer_y_ = 0;
};

// --- DataStore references ------------------------------------------------------------------

// A script variable of DataStore type: null, or a reference to a DataStore. Copies
// refer to the same DataStore. Using it when null or after the DataStore was destroyed
// throws RuntimeError.
class DataStoreRef {
 public:
  DataStoreRef() = default;
  DataStoreRef(DataStore* ds) : ref_(ds) {}  // NOLINT: null allowed
  DataStoreRef(DataStore& ds) : ref_(&ds) {}  // NOLINT
  // The DataStore, or nullptr when null or destroyed.
  DataStore* get() const { return ref_.as<DataStore>(); }
  DataStore& operator*() const;
  DataStore* operator->() const { return &**this; }
  bool IsValid() const { return get() != nullptr; }

 private:
  ObjectRef ref_;
};

// `create datastore`: a new DataStore (with `dataobject` when not empty: an unknown
// one is a RuntimeError) that lives until Destroy. The runtime owns it.
DataStoreRef CreateDataStore(std::string_view dataobject = "");
// `destroy`: destroys the DataStore; every reference to it is then invalid. A null or
// already destroyed reference is skipped.
void Destroy(DataStoreRef& ds);
// DataStores created and not yet destroyed.
size_t live_datastores();

inline bool IsValid(const DataStoreRef& ds) { return ds.IsValid(); }

// --- window messages -------------------------------------------------------------------------

// A pseudo handle of the object (the same number for the object's whole life).
int64_t Handle(PowerObject& o);
// Sends a message to the object of a handle and returns when it has been handled.
// 256 (key down) with wparam a key code is a typed key without modifiers on a
// control: its key event, then default processing. Returns 0; -1 for an unknown or
// destroyed handle.
int64_t Send(int64_t handle, int message, int64_t wparam, const Value& lparam);

}  // namespace tq5
