// Windows: properties, opening and closing, the modal loop, timers, menus and the
// message object.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "common/registry.h"
#include "common/services.h"
#include "runtime/core/internal.h"

namespace tq5 {

// One object carries parameters into a window and results out of it. Each open or close may
// overwrite it, so a caller must read its result before opening anything else.
MessageObject& Message() {
  static MessageObject message;
  return message;
}

// --- Window --------------------------------------------------------------------------------

TQ5_HANDLERS(Window, TQ5_ON(create), TQ5_ON(destroy), TQ5_ON(open), TQ5_ON(close), TQ5_ON(closequery),
             TQ5_ON(resize), TQ5_ON(key), TQ5_ON(timer), TQ5_ON(doubleclicked), TQ5_ON(activate))

Window::Window() = default;
Window::~Window() = default;

void Window::Title(std::string t) {
  title_ = std::move(t);
  changed("Title");
}
void Window::X(int v) {
  x_ = v;
  changed("X");
}
void Window::Y(int v) {
  y_ = v;
  changed("Y");
}
void Window::Width(int v) { Resize(v, height_); }
void Window::Height(int v) { Resize(width_, v); }
// Width and Height both end here, so each real change of size raises one resize. Before the open
// event or after closing, the size changes silently.
void Window::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  changed("Size");
  if (opened_ && !closed_) TriggerEvent("resize", {Value(0), Value(width_), Value(height_)});
}
void Window::Visible(bool v) {
  visible_ = v;
  changed("Visible");
}

int Window::Timer(double seconds) {
  // Rounds to milliseconds but never down to 0, which would mean stopped: 0.25 gives 250, and
  // 0.0004 rounds to 0 and is raised to 1. Zero or negative seconds stop the timer.
  timer_ms_ = seconds > 0 ? std::max<int64_t>(1, std::llround(seconds * 1000)) : 0;
  // Counted from now, so calling Timer again restarts the interval.
  timer_next_ = clock_ms() + timer_ms_;
  core().timers.push_back({ClassName(), timer_ms_});
  return 1;
}

std::vector<Control*> Window::controls() const {
  std::vector<Control*> out;
  // Keeps the order of children() and passes over those that are not controls, without descending
  // into them.
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get())) out.push_back(ctl);
  return out;
}

int Window::user_key(int key, int keyflags) {
  Value r = TriggerEvent("key", {Value(key), Value(keyflags)});
  // A null result, as when no handler answers, is reported as 0.
  return r.is_null() ? 0 : static_cast<int>(r.as_long());
}

// --- Menu ----------------------------------------------------------------------------------------

TQ5_HANDLERS(Menu)

int Menu::PopMenu(int x, int y) {
  core().menus.push_back({ClassName(), x, y});
  return 1;
}

std::unique_ptr<Menu> CreateMenu(std::string_view class_name) {
  std::unique_ptr<PowerObject> o = create_object(class_name);
  // The type is checked while `o` still owns the object, so one of the wrong class is freed when
  // the error is thrown.
  if (!dynamic_cast<Menu*>(o.get())) throw RuntimeError("La clase " + std::string(class_name) + " no es un menú");
  return std::unique_ptr<Menu>(static_cast<Menu*>(o.release()));
}

// --- destroying -------------------------------------------------------------------------------

void destroy_window(Window& w) {
  // Ends a window for good: its closing events run first, then the references to it are dropped,
  // and only then is it freed. Callers must not touch `w` afterwards.
  CoreState& st = core();
  // Cleared first, so that a hold released by one of the handlers below finds no destruction
  // pending.
  RuntimeAccess::destroy_pending(w) = false;
  // A window destroyed without passing through Close is marked closed here too, so that timers and
  // searches skip it while its last events run.
  RuntimeAccess::closed(w) = true;
  RuntimeAccess::timer_ms(w) = 0;
  std::string label = w.path() + ".destroy";
  // Keep the window's depth above zero so that handlers run here cannot destroy it again.
  ++RuntimeAccess::depth(w);
  // Three separate dispatches, so that a runtime error in one does not keep the following ones
  // from running.
  dispatch_guarded(label, [&] { w.TriggerEvent("destroy"); });
  dispatch_guarded(label, [&] { raise_pending_destroys(w); });
  dispatch_guarded(w.path() + ".destructor", [&] { fire_down(w, "destructor"); });
  --RuntimeAccess::depth(w);
  // Focus is dropped only when it lies in this window; a control of another window keeps it.
  if (Control* f = st.focus.as<Control>(); f && f->owner_window() == &w) st.focus = ObjectRef();
  if (st.observer) st.observer->object_destroyed(w);
  auto it = std::find_if(st.windows.begin(), st.windows.end(), [&](const auto& p) { return p.get() == &w; });
  if (it != st.windows.end()) {
    // Ownership leaves the list before the object is freed, so code reached from the destructor
    // finds a list without this window and no erase in progress.
    std::unique_ptr<Window> owned = std::move(*it);
    st.windows.erase(it);
    owned.reset();
  }
}

// Counts the events under way in the window that owns `o`. Holds nest, and an object with no owner
// window needs none.
WindowHold::WindowHold(PowerObject& o) : w_(o.owner_window()) {
  if (w_) ++RuntimeAccess::depth(*w_);
}

// The outermost hold carries out a postponed destruction. If a click handler closes its window,
// depth is 1, so close_window only marks it; when the click ends, depth falls to 0 and the window
// is destroyed here.
WindowHold::~WindowHold() {
  if (w_ && --RuntimeAccess::depth(*w_) == 0 && RuntimeAccess::destroy_pending(*w_)) destroy_window(*w_);
}

// --- closing --------------------------------------------------------------------------------------

namespace {

enum class CloseResult { Plain, Text, Structure };

int close_window(Window& w, CloseResult kind, const Value& text, const Structure* s) {
  // Refuses a second close, including one requested by a closequery or close handler of the same
  // window.
  if (w.is_closed() || RuntimeAccess::closing(w)) return -1;
  RuntimeAccess::closing(w) = true;
  // Clears the flag on every way out, a refusal or an exception included; otherwise the window
  // could not be closed later.
  struct Reset {
    Window& w;
    ~Reset() { RuntimeAccess::closing(w) = false; }
  };
  ObjectRef ref = w.ref();
  {
    Reset guard{w};
    Value q = w.TriggerEvent("closequery");
    // Only the number 1 refuses. Null, 0, other numbers and text let the close go on.
    if (!q.is_null() && q.is_number() && q.as_long() == 1) return -1;
    // Set before the close event, so the modal loop of this window ends at its next turn and its
    // timer is already silent.
    RuntimeAccess::closed(w) = true;
    RuntimeAccess::timer_ms(w) = 0;
    // The result goes into the message object before the close event, which may still
    // change it (a window closed without a choice answering its default).
    MessageObject& m = Message();
    switch (kind) {
      // A plain close empties both fields, whereas the other two kinds write only their own and
      // leave the other as it was.
      case CloseResult::Plain:
        m.StringParm = Value("");
        m.PowerObjectParm = ObjectParm();
        break;
      case CloseResult::Text:
        // A null of any type is stored as a string null, so StringParm keeps its type for whoever
        // reads it.
        m.StringParm = text.is_null() ? Value::null(ValueType::String) : text;
        break;
      case CloseResult::Structure:
        m.PowerObjectParm = ObjectParm(*s);
        break;
    }
    w.TriggerEvent("close");
  }
  if (!ref.get()) return 1;
  // Events of this window are still on the stack, so the last WindowHold to end destroys it. With
  // none running it goes at once.
  if (RuntimeAccess::depth(w) > 0)
    RuntimeAccess::destroy_pending(w) = true;
  else
    destroy_window(w);
  return 1;
}

}  // namespace

int Close(Window& w) { return close_window(w, CloseResult::Plain, Value(), nullptr); }
int CloseWithReturn(Window& w, const Value& text) { return close_window(w, CloseResult::Text, text, nullptr); }
int CloseWithReturn(Window& w, const char* text) { return CloseWithReturn(w, Value(text)); }
int CloseWithReturn(Window& w, const Structure& result) {
  return close_window(w, CloseResult::Structure, Value(), &result);
}

// --- timers and the loop ------------------------------------------------------------------------

bool tick_timers() {
  // Picks the window with the earliest due time. The strict comparison lets the one opened first
  // win a tie.
  CoreState& st = core();
  int64_t now = clock_ms();
  Window* due = nullptr;
  for (const auto& w : st.windows) {
    if (w->is_closed() || !w->is_opened() || RuntimeAccess::timer_ms(*w) <= 0) continue;
    if (RuntimeAccess::timer_next(*w) > now) continue;
    if (!due || RuntimeAccess::timer_next(*w) < RuntimeAccess::timer_next(*due)) due = w.get();
  }
  if (!due) return false;
  // Moved on before the handler runs, because the handler may set a new interval or destroy the
  // window. It steps from the scheduled time, not from now: with an interval of 1000, a tick due
  // at 1000 and the clock at 3500, three calls deliver those of 1000, 2000 and 3000, and leave
  // 4000 next.
  RuntimeAccess::timer_next(*due) += RuntimeAccess::timer_ms(*due);
  dispatch_guarded(due->path() + ".timer", [&] { due->TriggerEvent("timer"); });
  return true;
}

int run_until_idle() {
  int steps = 0;
  // Timers are asked only when the queue is empty, so everything a tick posts is run before the
  // next tick.
  while (run_one() || tick_timers()) {
    if (++steps > 1000000) give_up("the event queue does not run dry");
  }
  return steps;
}

void Yield() { run_until_idle(); }

// --- opening ---------------------------------------------------------------------------------------

namespace {

enum class OpenKind { Plain, Sheet };

// Leaves the message object as close_window would for the same kind of result, so the opening code
// cannot tell a stub from a real window. The two must be changed together.
void apply_result(const user::Result& r) {
  MessageObject& m = Message();
  switch (r.kind) {
    case user::Result::Kind::Text:
      m.StringParm = r.text.is_null() ? Value::null(ValueType::String) : r.text;
      break;
    case user::Result::Kind::Structure:
      m.PowerObjectParm = ObjectParm(*r.structure);
      break;
    case user::Result::Kind::Cancel:
      m.StringParm = Value("");
      m.PowerObjectParm = ObjectParm();
      break;
  }
}

// Keeps the opener waiting until the window closes. Each turn does the first thing possible: a
// queued item or due tick, the next scripted action, or a single close from outside. `record` is
// an index because windows opened meanwhile add to the list and may move its elements.
void modal_loop(ObjectRef ref, std::vector<user::Action> actions, size_t record) {
  size_t next = 0;
  bool idle_closed = false;
  for (;;) {
    // Looked up on each turn, since whatever ran in the last one may have destroyed the window.
    Window* w = ref.as<Window>();
    if (!w || w->is_closed()) return;
    if (run_one() || tick_timers()) continue;
    if (next < actions.size()) {
      // `next` advances before the action runs, so an action ended by an error is not repeated.
      user::Action& a = actions[next++];
      dispatch_guarded(w->path() + ".(usuario)", [&] { run_as_driver([&] { a(*w); }); });
      continue;
    }
    // Reached when the close from outside was refused and the events it caused have run out too.
    // Going on would loop for ever.
    if (idle_closed)
      give_up("modal window " + w->ClassName() + " stays open with nothing left to do");
    idle_closed = true;
    core().opens[record].closed_when_idle = true;
    dispatch_guarded(w->path() + ".(cerrar)", [&] { user::close_from_outside(*w); });
  }
}

int open_window(std::string_view class_name, OpenKind kind, Window* frame) {
  CoreState& st = core();
  // Cleared first, so that after a stubbed, modal or failed open last_opened_window() does not
  // return an older window.
  st.last_opened = ObjectRef();
  MessageObject& m = Message();
  OpenRecord rec;
  // The parameters are noted before any handler runs, because the new window's events may
  // overwrite the message object.
  rec.class_name = std::string(class_name);
  rec.string_parm = m.StringParm;
  rec.object_parm_class = m.PowerObjectParm.ClassName();
  rec.sheet = kind == OpenKind::Sheet;
  // A sheet belongs to the frame given; any other window to the one whose event is innermost in
  // `running`, or to none when nothing is running.
  Window* opener = kind == OpenKind::Sheet ? frame : (st.running.empty() ? nullptr : st.running.back());
  rec.parent_class = opener ? opener->ClassName() : "";

  for (auto it = st.stubs.begin(); it != st.stubs.end(); ++it) {
    if (!iequals(it->class_name, class_name)) continue;
    rec.stubbed = true;
    // There is no instance to ask whether it is modal, so a stubbed window counts as modal unless
    // opened as a sheet.
    rec.modal = kind != OpenKind::Sheet;
    // Copied out because the erase below may destroy the stub they belong to.
    std::function<user::Result(const OpenRecord&)> answer = it->answer;
    user::Result r = it->result;
    // A stub with times 2 drops to 1, then to 0 and is removed. Zero or a negative count is never
    // reduced, so such a stub stays until the reset.
    if (it->times > 0 && --it->times == 0) st.stubs.erase(it);
    st.opens.push_back(std::move(rec));
    if (answer) r = answer(st.opens.back());
    apply_result(r);
    return 1;
  }

  if (st.unknown_class && !find_class(class_name)) st.unknown_class(class_name);
  const ObjectRef prior_focus = st.focus;
  // Throws for an unknown class before anything is recorded, so a failed open leaves no
  // OpenRecord.
  std::unique_ptr<PowerObject> obj = create_object(class_name);
  if (!dynamic_cast<Window*>(obj.get()))
    throw RuntimeError("La clase " + std::string(class_name) + " no es una ventana");
  Window* w = static_cast<Window*>(obj.get());
  w->set_parent_window(opener);
  bool modal = kind != OpenKind::Sheet && w->is_modal();
  rec.modal = modal;
  size_t record = st.opens.size();
  st.opens.push_back(std::move(rec));
  // Ownership passes to the list before the first event, so handlers can already find the window.
  // `w` still points to the same object.
  st.windows.push_back(std::unique_ptr<Window>(static_cast<Window*>(obj.release())));
  if (st.observer) st.observer->object_created(*w);

  std::vector<user::Action> actions;
  for (auto it = st.open_rules.begin(); it != st.open_rules.end(); ++it) {
    if (iequals(it->class_name, class_name)) {
      // The rule is taken out before any event runs, so if a handler opens the same class again,
      // that opening gets the next rule.
      actions = std::move(it->actions);
      st.open_rules.erase(it);
      break;
    }
  }

  ObjectRef ref = w->ref();
  // Kept for the labels used later, when the window itself may be gone.
  std::string path = w->path();
  dispatch_guarded(path + ".create", [&] {
    w->TriggerEvent("create");
    // Each stage may destroy the window, hence the check before the next one.
    if (ref.get()) raise_pending_creates(*w);
    if (ref.get()) fire_down(*w, "constructor");
  });
  if (Window* live = ref.as<Window>(); live && !live->is_closed()) {
    // Set before the open event: from here on a resize in the handler raises its event, and the
    // window's timer can tick.
    RuntimeAccess::opened(*live) = true;
    dispatch_guarded(path + ".open", [&] { live->TriggerEvent("open"); });
  }
  // The new window becomes the active one once its open has run.
  if (Window* live = ref.as<Window>(); live && !live->is_closed())
    dispatch_guarded(path + ".activate", [&] { live->TriggerEvent("activate"); });
  if (modal) {
    // Returns only when the window is closed or gone, so OpenWithParm gives control back with the
    // result already in the message object.
    modal_loop(ref, std::move(actions), record);
    // Focus goes back to the control that held it before the modal window took it.
    if (!st.focus.get()) {
      Control* back = prior_focus.as<Control>();
      Window* owner = back ? back->owner_window() : nullptr;
      // Focus is not returned to a window that was closed while the modal one was up.
      if (owner && !owner->is_closed()) st.focus = prior_focus;
    }
    return 1;
  }
  if (Window* live = ref.as<Window>(); live && !live->is_closed()) {
    // Set after all the opening events, so a sheet opened by one of this window's handlers does
    // not end up as the last one.
    st.last_opened = ref;
    for (auto& a : actions) {
      ObjectRef target = ref;
      // The queued action holds a reference rather than a pointer, and does nothing if the window
      // has closed by the time its turn comes.
      post_input(path + ".(usuario)", [target, a = std::move(a)] {
        if (Window* t = target.as<Window>(); t && !t->is_closed()) a(*t);
      });
    }
  }
  return 1;
}

}  // namespace

int Open(std::string_view class_name) { return open_window(class_name, OpenKind::Plain, nullptr); }

int OpenWithParm(std::string_view class_name, const Value& text) {
  // Filled before the open because open_window copies it into the record and the new window reads
  // it. PowerObjectParm keeps whatever it held.
  Message().StringParm = text.is_null() ? Value::null(ValueType::String) : text;
  return open_window(class_name, OpenKind::Plain, nullptr);
}
int OpenWithParm(std::string_view class_name, const char* text) { return OpenWithParm(class_name, Value(text)); }

int OpenWithParm(std::string_view class_name, const Structure& parm) {
  Message().PowerObjectParm = ObjectParm(parm);
  return open_window(class_name, OpenKind::Plain, nullptr);
}

int OpenWithParm(std::string_view class_name, PowerObject& parm) {
  Message().PowerObjectParm = ObjectParm(parm);
  return open_window(class_name, OpenKind::Plain, nullptr);
}

int OpenSheetWithParm(std::string_view class_name, const Value& text, Window& frame) {
  Message().StringParm = text.is_null() ? Value::null(ValueType::String) : text;
  return open_window(class_name, OpenKind::Sheet, &frame);
}

// Null when the last open was modal or stubbed, or when the window has closed since.
Window* last_opened_window() {
  Window* w = core().last_opened.as<Window>();
  return w && !w->is_closed() ? w : nullptr;
}

// --- records and reset ------------------------------------------------------------------------------

const std::vector<OpenRecord>& opened_windows() { return core().opens; }
const std::vector<PopMenuRecord>& popped_menus() { return core().menus; }
const std::vector<TimerRecord>& timer_calls() { return core().timers; }

// A snapshot of plain pointers: the list owns the windows, so each pointer is good only until its
// window is destroyed.
std::vector<Window*> live_windows() {
  std::vector<Window*> out;
  for (const auto& w : core().windows) out.push_back(w.get());
  return out;
}

Window* find_window(std::string_view class_name) {
  for (const auto& w : core().windows)
    if (!w->is_closed() && iequals(w->ClassName(), class_name)) return w.get();
  return nullptr;
}

namespace {
// Ordered by id, and ids only grow, which is what makes the hooks run in registration order.
std::map<int, std::function<void()>>& runtime_reset_hooks() {
  static std::map<int, std::function<void()>> hooks;
  return hooks;
}
}  // namespace

int add_runtime_reset_hook(std::function<void()> hook) {
  // Ids start at 1 and are never reused, so removing an old id twice cannot drop a newer hook.
  static int next = 0;
  runtime_reset_hooks().emplace(++next, std::move(hook));
  return next;
}
void remove_runtime_reset_hook(int id) { runtime_reset_hooks().erase(id); }

void reset_runtime() {
  CoreState& st = core();
  st.queue.clear();
  // Newest first, so that sheets go before their frame.
  while (!st.windows.empty()) {
    // Taken off the list before being freed, so a destructor that looks through the windows does
    // not meet one half destroyed.
    std::unique_ptr<Window> w = std::move(st.windows.back());
    st.windows.pop_back();
    w.reset();
  }
  // Drops whatever the destructors queued while the windows went.
  st.queue.clear();
  st.log.clear();
  st.log_on = true;
  st.errors.clear();
  st.opens.clear();
  st.menus.clear();
  st.timers.clear();
  st.running.clear();
  st.focus = ObjectRef();
  st.last_opened = ObjectRef();
  st.open_rules.clear();
  st.stubs.clear();
  st.driver_failure = nullptr;
  // Assigned in place, so references obtained from Message() remain valid across a reset.
  Message() = MessageObject{};
  // A copy: a hook may remove itself (or add another) while the hooks run.
  std::map<int, std::function<void()>> hooks = runtime_reset_hooks();
  for (auto& [id, hook] : hooks) hook();
  reset_class_variables();
  script::reset();
}

}  // namespace tq5
