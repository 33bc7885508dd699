// The test side of the runtime's object model: driving the event loop, scripting
// what a person would do, and reading back what happened. Used by tests and the
// session replayer, never by the window classes.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/object.h"
#include "common/services.h"
#include "common/window.h"

namespace tq5 {

// --- event loop ------------------------------------------------------------------------

// Runs the first posted item (event or call); false when the queue was empty.
// A dropped item (its target destroyed or closed) counts as run.
bool run_one();
// Runs posted items and due timer ticks until neither is left; returns how many ran.
// Throws std::runtime_error after a million steps (an event that reposts itself).
int run_until_idle();
// Delivers one due timer tick (the earliest due window); false when none is due.
bool tick_timers();
size_t queued_events();

// Queues user input: `action` runs as an event dispatched by the runtime (a runtime
// error in it is recorded) after the items already queued.
void post_input(std::string label, std::function<void()> action);

// --- observation -----------------------------------------------------------------------

struct EventRecord {
  enum class Kind {
    Triggered,  // fired at once (TriggerEvent, or the runtime raising an event)
    Posted,     // queued by PostEvent
    Ran,        // a posted event taken from the queue and run
    Dropped,    // a posted event or call whose target was gone
    Call,       // a posted plain call run
  };
  Kind kind;
  std::string name;    // event name as given, or the call's label
  std::string target;  // the target's path ("w_ejemplo.dw_1"); "" for none
  bool handled = false;  // Triggered/Ran: the target had a handler
};
// Every event since the last reset_runtime() or clear, in order.
const std::vector<EventRecord>& event_log();
void clear_event_log();
// Logging costs a little per event; benchmarks turn it off.
void set_event_log_enabled(bool on);
// The names of the log's entries of one kind, in order (test convenience).
std::vector<std::string> logged(EventRecord::Kind kind);

struct RuntimeErrorRecord {
  std::string message;
  std::string where;       // the handler it was raised in ("w_ejemplo.ue_cargar")
  std::string dispatched;  // the event the runtime had dispatched ("w_ejemplo.open")
};
const std::vector<RuntimeErrorRecord>& runtime_errors();

struct OpenRecord {
  std::string class_name;
  Value string_parm;             // StringParm at open time
  std::string object_parm_class; // ClassName of PowerObjectParm at open time; "" if null
  bool modal = false;
  bool sheet = false;
  std::string parent_class;      // the parent window's class; "" for none
  bool stubbed = false;          // a scripted result stood in for the window
  bool closed_when_idle = false; // nothing was scripted: closed from outside
};
const std::vector<OpenRecord>& opened_windows();

struct PopMenuRecord {
  std::string menu_class;
  int x = 0;
  int y = 0;
};
const std::vector<PopMenuRecord>& popped_menus();

struct TimerRecord {
  std::string window_class;
  int64_t interval_ms;  // 0: stopped
};
const std::vector<TimerRecord>& timer_calls();

// Windows that exist now, in opening order (closed ones awaiting destruction
// included).
std::vector<Window*> live_windows();
// The first live, not closed window of `class_name` (any case), or nullptr.
Window* find_window(std::string_view class_name);

// Application restart: destroys every window (no events run), empties the queue and
// every record, clears the message object and the focus, resets class-wide variables
// and the services (script::reset). Registered classes stay.
void reset_runtime();

// Registers a hook that reset_runtime() runs after the windows are gone and before
// the class-wide variables and the services are reset: modules that keep objects of
// their own (DataStores created by code, for one) drop them there. Hooks run in
// registration order. Returns an id for removal.
int add_runtime_reset_hook(std::function<void()> hook);
void remove_runtime_reset_hook(int id);

// --- scripted user -----------------------------------------------------------------------

namespace user {

using Action = std::function<void(Window&)>;

// When the next window of `class_name` opens, run `actions` in order inside its modal
// loop (posted events are drained before each one); for a non-modal window they are
// queued as input after its open. Rules for one class are used in the order given.
// A modal window left open when the actions and the queue are exhausted is closed
// from outside (recorded as closed_when_idle).
void when_opens(std::string class_name, std::vector<Action> actions);

// What a stubbed window leaves in the message object.
struct Result {
  enum class Kind { Text, Structure, Cancel } kind = Kind::Cancel;
  Value text;
  std::shared_ptr<const Structure> structure;
  static Result returning(Value t) { return {Kind::Text, std::move(t), nullptr}; }
  static Result returning(const Structure& s) { return {Kind::Structure, Value(), s.clone()}; }
  static Result cancel() { return {}; }  // like Close: "" and no object
};
// When the next window of `class_name` opens, do not create it: record the open and
// leave `result` in the message object. `times` < 0: every time.
void stub_open(std::string class_name, Result result, int times = 1);
// The same with the result chosen when the open happens, from its record (the class,
// the parameters it was opened with).
void stub_open(std::string class_name, std::function<Result(const OpenRecord&)> answer, int times = 1);

// Told the class name whenever code opens a class that no library registers, just
// before the open fails with its RuntimeError (a stub answering for the class comes
// first). Empty removes it; reset_runtime() leaves it.
void on_unknown_class(std::function<void(std::string_view)> hook);

// Input while a retrieval runs: when a retrieval into a DataWindow control named
// `control` (any case, in any window) has fetched its row `row`, `action` is queued as
// user input, before the control's row-retrieved handler runs, so that a handler that
// lets the event loop run (Yield) meets it during the retrieval. Used once.
void during_retrieval(std::string control, int64_t row, std::function<void()> action);
// Drops the during_retrieval rules not used yet.
void clear_during_retrievals();
// Told by the DataWindow control of each row its retrieval fetched: queues the input
// that during_retrieval scripted for it.
void row_retrieved(Control& dw, int64_t row);
// Whether a during_retrieval rule waits (a retrieval need not tell its rows otherwise).
bool watching_retrievals();

// Runs `action` now as an event dispatched by the runtime (a runtime error in it is
// recorded). Returns false when one ended it.
bool perform(const std::string& label, const std::function<void()>& action);

// Common actions.
Action close_returning(Value text);          // CloseWithReturn(text), null allowed
Action close_returning(const Structure& s);  // CloseWithReturn(copy of s)
Action close_plain();                        // Close
Action close_from_outside();                 // frame or close box
Action trigger(std::string event);           // TriggerEvent on the window
Action press(std::string control, int key, int keyflags = 0);  // key on a control
Action type(std::string control, std::string text);             // into a single-line edit
Action click(std::string control);
// The release of a key on a single-line edit (its second key event, keyup).
Action release(std::string control, int key, int keyflags = 0);

// The frame or the close box: closequery and close run; the message object is left
// as Close leaves it. Returns 1, or -1 when refused.
int close_from_outside(Window& w);

// A key press on a window or a control with the given flags; `held` (plus the key
// itself and the modifiers of the flags, where KeyDown polls them) are held for
// KeyDown during the event. Runs as a dispatched event (a runtime error is
// recorded); returns the event's result (0 also when an error ended it).
int press_key(PowerObject& target, int key, int keyflags = 0, std::initializer_list<Key> held = {});
// The release of a key on a single-line edit: raises keyup(key, keyflags) alone,
// never `key`, as a dispatched event (a runtime error is recorded). `held` and the
// modifiers of the flags are held for KeyDown; the released key itself is not. Returns the event's result (0 also when an error ended it).
int release_key(SingleLineEdit& edit, int key, int keyflags = 0, std::initializer_list<Key> held = {});
// Types `text` into the edit one character at a time (one change event each).
void type_text(SingleLineEdit& edit, std::string_view text);
void click(Control& c);
void double_click(Control& c);
// A double-click on the window outside its controls.
void double_click(Window& w, int x = 0, int y = 0);
// Resizes as the user would (one resize event).
void resize(Window& w, int width, int height);
// The user waits `ms` milliseconds (>= 0): the clock is taken over and moves forward
// to each timer tick that falls due on the way, which is delivered at its time with
// the queue drained after it; then to the end of the wait.
void wait(int64_t ms);
// Selects the text of an edit, or of a DataWindow's current cell, and deletes it (see
// SingleLineEdit::user_clear, DataWindowInput::user_clear). 1, or -1 when the control
// is neither or the cell cannot be edited.
int clear(Control& c);
// Delivers `n` ticks of the window's timer now, whatever the clock says.
void tick(Window& w, int n = 1);

// --- DataWindow controls. Each runs as a dispatched event (a runtime error is
// recorded); `dw` must be a DataWindow control (else std::runtime_error). Keys go
// through press_key / press (the key event, then default processing).

// Focus on the control, then on the cell (the pending edit accepted first; the current
// cell keeps its own); 1, or -1 when the edit was refused or the cell does not exist.
int focus_cell(Control& dw, int64_t row, std::string_view column);
// Types `text` over the current cell: the edit text, a pending edit until Tab, Enter,
// a click elsewhere or AcceptText commits it. -1 when there is no current cell or it
// is protected.
int type_in_cell(Control& dw, std::string_view text);
// Click, double-click (clicked first) and right-click on object `dwo` of `row` (row 0
// for header objects and empty space; dwo "" is empty space). Return the event's result.
int click(Control& dw, int64_t row, std::string_view dwo);
int double_click(Control& dw, int64_t row, std::string_view dwo);
int right_click(Control& dw, int64_t row, std::string_view dwo);
// Presses button object `button` of `row`: buttonclicked(row, 0, button).
int press_button(Control& dw, int64_t row, std::string_view button);
// Where the pointer is over the control (PointerX/PointerY and the clicks' xpos/ypos).
void point_at(Control& dw, int x, int y);

Action focus_cell(std::string dw, int64_t row, std::string column);
Action type_in_cell(std::string dw, std::string text);
Action click(std::string dw, int64_t row, std::string dwo);
Action double_click(std::string dw, int64_t row, std::string dwo);

// Forwarders to the services' script.
void answer_message_box(int button);
void advance_clock(int64_t ms);
void seed_rand(uint64_t seed);

}  // namespace user
}  // namespace tq5
