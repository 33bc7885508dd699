// Shared state of the object model's implementation (not for the window classes).
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/object.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"

namespace tq5 {

struct PostedItem {
  bool has_target = false;
  ObjectRef target;
  std::string name;
  std::vector<Value> args;
  std::function<void()> call;  // set for plain calls and input
  bool input = false;
};

struct OpenRule {
  std::string class_name;
  std::vector<user::Action> actions;
};

struct StubRule {
  std::string class_name;
  user::Result result;
  int times;
  std::function<user::Result(const OpenRecord&)> answer;  // when set, chooses the result
};

struct CoreState {
  std::deque<PostedItem> queue;
  bool log_on = true;
  std::vector<EventRecord> log;
  std::vector<RuntimeErrorRecord> errors;
  std::vector<OpenRecord> opens;
  std::vector<PopMenuRecord> menus;
  std::vector<TimerRecord> timers;
  std::vector<std::unique_ptr<Window>> windows;
  std::vector<Window*> running;  // windows whose handlers run, innermost last
  ObjectRef focus;
  ObjectRef last_opened;
  std::vector<OpenRule> open_rules;
  std::vector<StubRule> stubs;
  ObjectObserver* observer = nullptr;
  std::function<void(std::string_view)> unknown_class;  // user::on_unknown_class
  // The last failure of the scripted user's own code or of the runtime giving up (see
  // run_as_driver): it passes every guard unchanged.
  std::exception_ptr driver_failure;
};

CoreState& core();

// Access to the private state of objects and windows.
struct RuntimeAccess {
  static int& depth(Window& w) { return w.depth_; }
  static bool& closed(Window& w) { return w.closed_; }
  static bool& opened(Window& w) { return w.opened_; }
  static bool& destroy_pending(Window& w) { return w.destroy_pending_; }
  static bool& closing(Window& w) { return w.closing_; }
  static int64_t& timer_next(Window& w) { return w.timer_next_; }
  static int64_t& timer_ms(Window& w) { return w.timer_ms_; }
  static std::vector<std::unique_ptr<PowerObject>>& children(PowerObject& o) { return o.children_; }
  static bool create_raised(const PowerObject& o) { return o.create_raised_; }
  static bool destroy_raised(const PowerObject& o) { return o.destroy_raised_; }
};

// Runs `fn` as an event dispatched by the runtime: a runtime error (a RuntimeError, or
// any other std::exception that the system's code threw) is recorded (with `dispatched`
// naming the event) and swallowed. Returns false when one was.
bool dispatch_guarded(const std::string& dispatched, const std::function<void()>& fn);

// Runs the scripted user's own code (an action in a window, a posted input): an
// exception other than a RuntimeError escaping it is the driver's, not the system's,
// and passes every guard and handler unchanged up to whoever drives the session.
void run_as_driver(const std::function<void()>& fn);
// The runtime gives up on the session (a modal window nothing closes, an endless
// queue): a std::runtime_error with `why` that passes every guard, as run_as_driver's.
[[noreturn]] void give_up(const std::string& why);

// Destroys a closed window now: destroy and destructor events, then the objects.
void destroy_window(Window& w);

// Holds the window of `o` (if any) for the time of one user action: a Close during the
// action marks the window closed at once and destroys it once the action is over, so
// that the action never goes on over destroyed objects.
class WindowHold {
 public:
  explicit WindowHold(PowerObject& o);
  ~WindowHold();
  WindowHold(const WindowHold&) = delete;
  WindowHold& operator=(const WindowHold&) = delete;

 private:
  Window* w_;
};

// Case-insensitive ASCII equality.
bool iequals(std::string_view a, std::string_view b);

// Raises `event` on `o` and every control below it, depth first in creation order.
void fire_down(PowerObject& o, std::string_view event);

// Raises create (destroy) on every tab control and tab page below `o` whose own code
// has not raised it yet, depth first in creation order: a tab first, then the pages
// its create made.
void raise_pending_creates(PowerObject& o);
void raise_pending_destroys(PowerObject& o);

}  // namespace tq5
