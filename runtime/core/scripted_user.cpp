// The scripted user: what a person would do, run as events dispatched by the runtime.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "common/datawindow_control.h"
#include "runtime/core/internal.h"

namespace tq5::user {

namespace {

// Holds the keys of one key press for KeyDown, restoring the previous set after.
class HoldForPress {
 public:
  // `key_is_down` false for a release: the key itself is no longer held.
  HoldForPress(int key, int keyflags, std::initializer_list<Key> held, bool key_is_down = true)
      : before_(script::held_keys()) {
    // KeyDown polls only these keys, so any other pressed key reaches the handler as an argument
    // without being marked as held.
    static const std::set<int> pollable = {vk::Enter, vk::Shift,   vk::Control, vk::Escape, vk::UpArrow,
                                           vk::DownArrow, vk::Q, vk::F5, vk::F7, vk::F9};
    for (Key k : held) script::press_key(k);
    if (key_is_down && pollable.count(key)) script::press_key(static_cast<Key>(key));
    if (keyflags & keyflags::Shift) script::press_key(Key::Shift);
    if (keyflags & keyflags::Control) script::press_key(Key::Control);
  }
  // Clears everything before pressing the earlier keys again, so a press nested inside another
  // handler gives the outer press its own set back.
  ~HoldForPress() {
    script::release_all_keys();
    for (Key k : before_) script::press_key(k);
  }
  // A copy would restore the keys a second time, at the end of its own life.
  HoldForPress(const HoldForPress&) = delete;
  HoldForPress& operator=(const HoldForPress&) = delete;

 private:
  std::set<Key> before_;
};

// Looks the control up by name and type when the action runs, not when it is built, because the
// window does not exist yet while a test is being scripted.
template <class T>
T& control_of(Window& w, const std::string& name) {
  T* c = w.control<T>(name);
  if (!c) throw std::runtime_error("no control " + name + " of the right kind on " + w.ClassName());
  return *c;
}

}  // namespace

// Rules are appended and open_window consumes the first match, so two rules for one class serve
// its first and second openings.
void when_opens(std::string class_name, std::vector<Action> actions) {
  core().open_rules.push_back({std::move(class_name), std::move(actions)});
}

void stub_open(std::string class_name, Result result, int times) {
  core().stubs.push_back({std::move(class_name), std::move(result), times, {}});
}

// The cancel result only fills the field: open_window replaces it with what `answer` returns,
// provided `answer` is not empty.
void stub_open(std::string class_name, std::function<Result(const OpenRecord&)> answer, int times) {
  core().stubs.push_back({std::move(class_name), Result::cancel(), times, std::move(answer)});
}

void on_unknown_class(std::function<void(std::string_view)> hook) { core().unknown_class = std::move(hook); }

void during_retrieval(std::string control, int64_t row, std::function<void()> action) {
  core().retrieval_rules.push_back({std::move(control), row, std::move(action)});
}

void clear_during_retrievals() { core().retrieval_rules.clear(); }

bool watching_retrievals() { return !core().retrieval_rules.empty(); }

// Every rule matching this row and control is queued and removed in one pass, in the order the
// rules were added. The iterator advances by hand because erase already yields the next element.
void row_retrieved(Control& dw, int64_t row) {
  auto& rules = core().retrieval_rules;
  for (auto it = rules.begin(); it != rules.end();) {
    if (it->row != row || !iequals(it->control, dw.name())) {
      ++it;
      continue;
    }
    // The action is moved out before its rule is erased, and it is queued rather than run, so it
    // waits for the event loop to reach it.
    post_input(dw.path() + ".(durante)", std::move(it->action));
    it = rules.erase(it);
  }
}

bool perform(const std::string& label, const std::function<void()>& action) {
  return dispatch_guarded(label, action);
}

Action close_returning(Value text) {
  return [text = std::move(text)](Window& w) { CloseWithReturn(w, text); };
}
// The action may run long after the caller's structure is gone, so it owns a clone. The shared
// pointer lets copies of the action use the same clone.
Action close_returning(const Structure& s) {
  std::shared_ptr<const Structure> copy = s.clone();
  return [copy](Window& w) { CloseWithReturn(w, *copy); };
}
Action close_plain() {
  return [](Window& w) { Close(w); };
}
Action close_from_outside() {
  return [](Window& w) { close_from_outside(w); };
}
Action trigger(std::string event) {
  return [event = std::move(event)](Window& w) { w.TriggerEvent(event); };
}
Action press(std::string control, int key, int keyflags) {
  // Captures by value: the action outlives this call, and the strings must live as long as it
  // does.
  return [=](Window& w) { press_key(control_of<Control>(w, control), key, keyflags); };
}
Action type(std::string control, std::string text) {
  return [=](Window& w) { type_text(control_of<SingleLineEdit>(w, control), text); };
}
Action click(std::string control) {
  return [=](Window& w) { click(control_of<Control>(w, control)); };
}

Action release(std::string control, int key, int keyflags) {
  return [=](Window& w) { release_key(control_of<SingleLineEdit>(w, control), key, keyflags); };
}

int close_from_outside(Window& w) { return Close(w); }

int press_key(PowerObject& target, int key, int keyflags, std::initializer_list<Key> held) {
  // Declared before the window hold, so it is destroyed after it: if releasing the window destroys
  // it, the handlers run then still see the keys held.
  HoldForPress hold(key, keyflags, held);
  // A key handler may close its own window. The hold postpones the destruction until the dispatch
  // is over, so `target` stays valid throughout the event.
  WindowHold window(target);
  int result = 0;
  dispatch_guarded(target.path() + ".(tecla)", [&] {
    if (auto* c = dynamic_cast<Control*>(&target))
      result = c->user_key(key, keyflags);
    else if (auto* w = dynamic_cast<Window*>(&target))
      result = w->user_key(key, keyflags);
    else
      result = static_cast<int>(target.TriggerEvent("key", {Value(key), Value(keyflags)}).is_null() ? 0 : 1);
  });
  return result;
}

int release_key(SingleLineEdit& edit, int key, int keyflags, std::initializer_list<Key> held) {
  // The final false keeps the released key out of the held set, while modifiers in the flags still
  // count as down.
  HoldForPress hold(key, keyflags, held, false);
  WindowHold window(edit);
  int result = 0;
  dispatch_guarded(edit.path() + ".keyup", [&] { result = edit.user_key_up(key, keyflags); });
  return result;
}

// Splits the text into UTF-8 characters, so a handler never sees half of one. For "ñ", bytes C3
// B1, the second byte masked with C0 gives 80, a continuation, so n becomes 2 and one change event
// is raised.
void type_text(SingleLineEdit& edit, std::string_view text) {
  ObjectRef ref = edit.ref();
  size_t i = 0;
  while (i < text.size()) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // Resolved again for each character, because the previous change handler may have closed the
    // window. The hold below ends with each turn, so the edit can be destroyed between characters,
    // and the remaining text is then dropped.
    auto* e = ref.as<SingleLineEdit>();
    if (!e || e->is_gone()) return;
    std::string_view ch = text.substr(i, n);
    WindowHold window(*e);
    dispatch_guarded(e->path() + ".change", [&] { e->user_type(ch); });
    i += n;
  }
}

void click(Control& c) {
  // Taken outside the dispatch so that the control survives both the leaving of the other control
  // and its own click, even if one of them closes the window.
  WindowHold window(c);
  dispatch_guarded(c.path() + ".clicked", [&] {
    // Acting on another control of the same window takes the focused DataWindow's
    // pending edit first (a click in another window, a modal one above it, leaves it
    // pending); a refused edit keeps the focus there and the click does not happen, nor
    // does it when taking the edit closed the control's window.
    auto* focused = dynamic_cast<DataWindowInput*>(GetFocus());
    if (focused && GetFocus() != &c && GetFocus()->owner_window() == c.owner_window()) {
      WindowHold focused_window(*GetFocus());
      // Any answer but 1 counts as a refusal.
      if (focused->user_leave() != 1 || c.is_gone()) return;
    }
    c.user_click();
  });
}

void double_click(Control& c) {
  WindowHold window(c);
  dispatch_guarded(c.path() + ".doubleclicked", [&] { c.user_double_click(); });
}

void double_click(Window& w, int x, int y) {
  dispatch_guarded(w.path() + ".doubleclicked",
                   [&] { w.TriggerEvent("doubleclicked", {Value(0), Value(x), Value(y)}); });
}

// Asking for the current size raises no event, since Window::Resize returns early when nothing
// changes.
void resize(Window& w, int width, int height) {
  WindowHold window(w);
  dispatch_guarded(w.path() + ".resize", [&] { w.Resize(width, height); });
}

// Alternates between draining the queue and jumping to the next tick. With the clock at 0, a 1000
// ms timer and a wait of 2500, ticks are delivered at 1000 and 2000; the next, at 3000, lies past
// the end, so the clock moves the last 500 and the queue is drained once more.
void wait(int64_t ms) {
  if (ms < 0) throw std::invalid_argument("wait: a negative time");
  // Takes the clock over before `end` is computed, so that the end and the later steps are
  // measured on the same clock.
  script::advance_clock(0);
  const int64_t end = clock_ms() + ms;
  for (;;) {
    run_until_idle();
    // The next tick due on the way, if any.
    int64_t next = end + 1;
    for (Window* w : live_windows()) {
      // The same conditions as in tick_timers. They must agree, or the clock would move to a tick
      // that is then not delivered.
      if (w->is_closed() || !w->is_opened() || RuntimeAccess::timer_ms(*w) <= 0) continue;
      next = std::min(next, RuntimeAccess::timer_next(*w));
    }
    // With no tick due by the end, `next` keeps its starting value of end + 1 and the loop stops.
    // A tick falling exactly at the end is still delivered.
    if (next > end) break;
    if (next > clock_ms()) script::advance_clock(next - clock_ms());
    // run_until_idle delivers it (and any other tick due at the same moment).
    if (!tick_timers()) break;
  }
  // A handler may itself have moved the clock past the end, in which case there is nothing left to
  // advance.
  if (end > clock_ms()) script::advance_clock(end - clock_ms());
  run_until_idle();
}

// The result starts at -1, which is what a control of neither kind gets, and also a DataWindow
// whose clearing was ended by a runtime error.
int clear(Control& c) {
  WindowHold window(c);
  int result = -1;
  if (auto* in = dynamic_cast<DataWindowInput*>(&c)) {
    dispatch_guarded(c.path() + ".(borrar)", [&] { result = in->user_clear(); });
  } else if (auto* e = dynamic_cast<SingleLineEdit*>(&c)) {
    dispatch_guarded(c.path() + ".change", [&] { e->user_clear(); });
    result = 1;
  }
  return result;
}

// Raises the event directly and leaves the timer's next due time alone, so scheduled ticks still
// arrive. The window is resolved before each tick, and the rest are skipped once a handler closes
// it.
void tick(Window& w, int n) {
  ObjectRef ref = w.ref();
  for (int i = 0; i < n; ++i) {
    auto* t = ref.as<Window>();
    if (!t || t->is_closed()) return;
    dispatch_guarded(t->path() + ".timer", [&] { t->TriggerEvent("timer"); });
  }
}

namespace {

DataWindowInput& input_of(Control& c) {
  auto* in = dynamic_cast<DataWindowInput*>(&c);
  if (!in) throw std::runtime_error(c.path() + " is not a DataWindow control");
  return *in;
}

int dw_action(Control& c, const char* event, const std::function<int(DataWindowInput&)>& fn) {
  // Checked before the dispatch, so a control of the wrong kind throws to the caller instead of
  // being recorded as a runtime error of the event.
  DataWindowInput& in = input_of(c);
  WindowHold window(c);
  // Stays 0 when an error ends the event before `fn` returns.
  int result = 0;
  dispatch_guarded(c.path() + "." + event, [&] { result = fn(in); });
  return result;
}

}  // namespace

int focus_cell(Control& dw, int64_t row, std::string_view column) {
  return dw_action(dw, "(celda)", [&](DataWindowInput& in) { return in.user_focus_cell(row, column); });
}
int type_in_cell(Control& dw, std::string_view text) {
  return dw_action(dw, "(texto)", [&](DataWindowInput& in) { return in.user_type(text); });
}
int click(Control& dw, int64_t row, std::string_view dwo) {
  return dw_action(dw, "clicked", [&](DataWindowInput& in) {
    return in.user_click_object(DataWindowInput::Click::Single, row, dwo);
  });
}
int double_click(Control& dw, int64_t row, std::string_view dwo) {
  return dw_action(dw, "doubleclicked", [&](DataWindowInput& in) {
    return in.user_click_object(DataWindowInput::Click::Double, row, dwo);
  });
}
int right_click(Control& dw, int64_t row, std::string_view dwo) {
  return dw_action(dw, "rbuttondown", [&](DataWindowInput& in) {
    return in.user_click_object(DataWindowInput::Click::Right, row, dwo);
  });
}
int press_button(Control& dw, int64_t row, std::string_view button) {
  return dw_action(dw, "buttonclicked", [&](DataWindowInput& in) { return in.user_press_button(row, button); });
}
// Only sets the position, with no dispatch of its own. Call it before the click whose handler is
// to read it.
void point_at(Control& dw, int x, int y) { input_of(dw).user_pointer(x, y); }

Action focus_cell(std::string dw, int64_t row, std::string column) {
  return [=](Window& w) { focus_cell(control_of<Control>(w, dw), row, column); };
}
Action type_in_cell(std::string dw, std::string text) {
  return [=](Window& w) { type_in_cell(control_of<Control>(w, dw), text); };
}
Action click(std::string dw, int64_t row, std::string dwo) {
  return [=](Window& w) { click(control_of<Control>(w, dw), row, dwo); };
}
Action double_click(std::string dw, int64_t row, std::string dwo) {
  return [=](Window& w) { double_click(control_of<Control>(w, dw), row, dwo); };
}

void answer_message_box(int button) { script::answer_message_box(button); }
void advance_clock(int64_t ms) { script::advance_clock(ms); }
void seed_rand(uint64_t seed) { script::seed_rand(seed); }

}  // namespace tq5::user
