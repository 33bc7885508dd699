// The base object, handler tables, the dispatcher and the post queue.
#include <algorithm>
#include <cctype>
#include <map>

#include "runtime/core/internal.h"

namespace tq5 {

// Runs event handlers found by name, at once or through one first-in, first-out queue, and records
// what happened. A trigger goes from TriggerEvent through the class's sorted handler table to
// run_handler, and its errors reach the caller. A post waits until run_one takes it off the queue
// and runs it under dispatch_guarded, which records errors instead. Both paths count a window's
// running handlers through HandlerScope, so a window closed meanwhile is destroyed only when the
// last has returned. Queue, logs, observer and the driver's failure live in the one CoreState
// returned here, built on first use.
CoreState& core() {
  static CoreState state;
  return state;
}

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Compares a stored lower-case name with any-case text.
int compare_lower(std::string_view stored, std::string_view text) {
  // Only the common length is compared here; on a tie the shorter text sorts first. Stored "open"
  // against "OPENING" agrees for 4 characters and gives -1.
  size_t n = std::min(stored.size(), text.size());
  for (size_t i = 0; i < n; ++i) {
    char a = stored[i];
    char b = lower(text[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (stored.size() == text.size()) return 0;
  return stored.size() < text.size() ? -1 : 1;
}

// Counts the handlers running in a window; destroys the window once they have all
// returned after a close.
class HandlerScope {
 public:
  // A null window is allowed, for objects outside any window and for calls without a target; both
  // ends of the scope then do nothing.
  explicit HandlerScope(Window* w) : w_(w) {
    if (w_) {
      ++RuntimeAccess::depth(*w_);
      core().running.push_back(w_);
    }
  }
  ~HandlerScope() {
    if (!w_) return;
    core().running.pop_back();
    // Nested handlers of one window raise the depth above 1, so only the outermost return can
    // reach 0 and destroy it. After this line the window may no longer exist.
    if (--RuntimeAccess::depth(*w_) == 0 && RuntimeAccess::destroy_pending(*w_)) destroy_window(*w_);
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  Window* w_;
};

// The path is stored as text, not as a reference, so the entry stays readable after the target is
// destroyed.
void log_event(EventRecord::Kind kind, std::string_view name, const PowerObject* target, bool handled) {
  CoreState& st = core();
  if (!st.log_on) return;
  st.log.push_back({kind, std::string(name), target ? target->path() : std::string(), handled});
}

// Whether the exception being handled is the driver's (run_as_driver, give_up).
bool driver_failing() {
  // Compares the exception object itself, not its type or message, so another exception with the
  // same text is still treated as the system's.
  const std::exception_ptr& f = core().driver_failure;
  return f && f == std::current_exception();
}

Value run_handler(PowerObject& o, HandlerFn fn, std::string_view event, Args args) {
  // Declared outside the try block so that it ends after the catch clauses: they still call
  // o.path(), which needs the object alive even if its window was closed.
  HandlerScope scope(o.owner_window());
  try {
    return fn(o, args);
  } catch (RuntimeError& e) {
    // An error passing through nested triggers meets this clause once per handler; only the
    // innermost one, where the place is still empty, fills it in.
    if (e.where().empty()) e.set_where(o.path() + "." + std::string(event));
    throw;
  } catch (const std::exception& e) {
    // Whatever else the handler's code threw is a runtime error of this handler.
    if (driver_failing()) throw;
    throw RuntimeError(e.what(), o.path() + "." + std::string(event));
  }
}

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  // Sizes are compared first, which also keeps b[i] within range in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// --- ClassInfo --------------------------------------------------------------------------

ClassInfo::ClassInfo(const char* name, const ClassInfo* base, std::initializer_list<HandlerEntry> own)
    : name_(name), base_(base) {
  // Starts from a copy of the ancestor's finished table, so a lookup never has to climb the chain.
  // The ancestor must therefore be complete before its descendants are built.
  if (base_) table_ = base_->table_;
  for (const HandlerEntry& e : own) {
    std::string key(e.name);
    for (char& c : key) c = lower(c);
    // A linear search, because the table is out of order while new entries are appended. A name
    // already present gets the descendant's function in place, so no name occurs twice.
    auto it = std::find_if(table_.begin(), table_.end(), [&](const auto& p) { return p.first == key; });
    if (it != table_.end())
      it->second = e.fn;
    else
      table_.emplace_back(std::move(key), e.fn);
  }
  std::sort(table_.begin(), table_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Binary search over [lo, hi). With "close", "open", "timer" and the event "OPEN", lo is 0, hi is
// 3 and mid is 1, a match at once. An unknown name shrinks the range to nothing and gives nullptr.
HandlerFn ClassInfo::find(std::string_view event) const {
  size_t lo = 0, hi = table_.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int c = compare_lower(table_[mid].first, event);
    if (c == 0) return table_[mid].second;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

// Compares addresses, not names, and starts with the class itself, so a class is a descendant of
// itself here.
bool ClassInfo::is_a(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &other) return true;
  return false;
}

// --- ObjectRef, observer ---------------------------------------------------------------------

ObjectRef::ObjectRef(PowerObject* o) : object_(o) {
  if (o) life_ = o->life_;
}

void set_object_observer(ObjectObserver* observer) { core().observer = observer; }
ObjectObserver* object_observer() { return core().observer; }

// --- PowerObject -------------------------------------------------------------------------------

const ClassInfo& PowerObject::static_class_info() {
  static const ClassInfo info("powerobject", nullptr, {});
  return info;
}

PowerObject::PowerObject() : life_(std::make_shared<int>(0)) {}

PowerObject::~PowerObject() {
  life_.reset();  // references see the object gone while its children go
  // Resetting one by one destroys the children in creation order, instead of leaving the order to
  // the vector.
  for (auto& c : children_) c.reset();
}

std::string PowerObject::ClassName() const {
  return class_name_.empty() ? std::string(class_info().name()) : class_name_;
}

std::string PowerObject::path() const {
  // A window at the root goes by its class name even if it has a name; other roots use their name
  // when they have one.
  if (!parent_) return name_.empty() || dynamic_cast<const Window*>(this) ? ClassName() : name_;
  return parent_->path() + "." + (name_.empty() ? ClassName() : name_);
}

// Climbs to the root of the parent chain and asks it for its window. The result can be null, which
// callers check.
Window* PowerObject::owner_window() const {
  const PowerObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<PowerObject*>(o)->as_window();
}

PowerObject& PowerObject::adopt(std::unique_ptr<PowerObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  PowerObject& c = *children_.back();
  // Told only once the parent link is set, so the observer can already ask the child for its full
  // path.
  if (core().observer) core().observer->object_created(c);
  return c;
}

// All direct children are tried before any deeper level, so a direct child wins over an equally
// named control nested in an earlier sibling.
PowerObject* PowerObject::find(std::string_view name) const {
  for (const auto& c : children_)
    if (iequals(c->name_, name)) return c.get();
  for (const auto& c : children_)
    if (PowerObject* f = c->find(name)) return f;
  return nullptr;
}

Value PowerObject::TriggerEvent(std::string_view event, Args args) {
  // Marked before the lookup and the call, so create counts as raised even without a handler or
  // when the handler throws; raise_pending_creates then skips the object.
  if (iequals(event, "create")) create_raised_ = true;
  if (iequals(event, "destroy")) destroy_raised_ = true;
  HandlerFn fn = class_info().find(event);
  log_event(EventRecord::Kind::Triggered, event, this, fn != nullptr);
  if (!fn) return Value();
  if (args.empty()) {
    std::vector<Value> defaults;
    // The call stays inside this block because the defaults live only as long as the vector.
    if (default_event_args(event, defaults)) return run_handler(*this, fn, event, defaults);
  }
  return run_handler(*this, fn, event, args);
}

std::string_view event_name(SystemEvent e) {
  // Indexed by the enumerator's value, so the names must stay in the order of SystemEvent.
  static constexpr std::string_view names[] = {
      "activate", "buttonclicked", "clicked", "close", "closequery", "constructor", "create", "dberror",
      "destroy", "destructor", "doubleclicked", "getfocus", "itemchanged", "itemerror", "itemfocuschanged",
      "key", "losefocus", "open", "rbuttondown", "resize", "retrieveend", "retrieverow", "retrievestart",
      "rowfocuschanged", "scrollvertical", "selectionchanged", "timer"};
  return names[static_cast<size_t>(e)];
}

std::optional<SystemEvent> system_event_by_code(int event_code) {
  if (event_code == 80) return SystemEvent::Activate;
  return std::nullopt;
}

int PowerObject::PostEvent(int event_code, std::vector<Value> args) {
  std::optional<SystemEvent> e = system_event_by_code(event_code);
  // An unknown code queues nothing and logs nothing.
  if (!e) return -1;
  return PostEvent(*e, std::move(args));
}

Value PowerObject::TriggerEvent(std::string_view event, std::initializer_list<Value> args) {
  return TriggerEvent(event, Args(args.begin(), args.size()));
}

int PowerObject::PostEvent(std::string_view event, std::vector<Value> args) {
  // A name without a handler is still queued and still returns 1; only the log's handled flag
  // shows the difference. The handler is looked up again when the item runs.
  log_event(EventRecord::Kind::Posted, event, this, has_event(event));
  PostedItem item;
  item.has_target = true;
  item.target = ObjectRef(this);
  item.name = std::string(event);
  item.args = std::move(args);
  core().queue.push_back(std::move(item));
  return 1;
}

void PowerObject::Post(std::string label, std::function<void()> call) {
  log_event(EventRecord::Kind::Posted, label, this, true);
  PostedItem item;
  item.has_target = true;
  item.target = ObjectRef(this);
  item.name = std::move(label);
  item.call = std::move(call);
  core().queue.push_back(std::move(item));
}

bool PowerObject::is_gone() const {
  Window* w = owner_window();
  // Closed counts as gone even while the window still exists because one of its handlers is
  // running.
  return w && w->is_closed();
}

void PowerObject::changed(std::string_view property) {
  if (core().observer) core().observer->property_changed(*this, property);
}

std::string ObjectParm::ClassName() const {
  if (structure_) return std::string(structure_->ClassName());
  if (PowerObject* o = object_.get()) return o->ClassName();
  return "";
}

// --- class-wide variables ----------------------------------------------------------------------

namespace {
std::map<int, std::function<void()>>& reset_hooks() {
  // A function-local static, so hooks can be added during static initialisation in other source
  // files, whatever the order.
  static std::map<int, std::function<void()>> hooks;
  return hooks;
}
}  // namespace

int add_class_reset_hook(std::function<void()> hook) {
  static int next = 0;
  reset_hooks().emplace(++next, std::move(hook));
  return next;
}
void remove_class_reset_hook(int id) { reset_hooks().erase(id); }
void reset_class_variables() {
  // Runs in order of registration, as ids only grow. A hook must not remove itself here, since
  // that would invalidate the loop's iterator.
  for (auto& [id, hook] : reset_hooks()) hook();
}

// --- dispatching and the queue ---------------------------------------------------------------

bool dispatch_guarded(const std::string& dispatched, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (RuntimeError& e) {
    core().errors.push_back({e.what(), e.where(), dispatched});
    return false;
  } catch (std::exception& e) {
    if (driver_failing()) throw;
    core().errors.push_back({e.what(), "", dispatched});
    return false;
  }
}

void run_as_driver(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const RuntimeError&) {
    // Passed on without being noted as the driver's, so the guard outside records it like an error
    // of the system's code.
    throw;
  } catch (...) {
    core().driver_failure = std::current_exception();
    throw;
  }
}

void give_up(const std::string& why) {
  core().driver_failure = std::make_exception_ptr(std::runtime_error(why));
  // Rethrows the stored exception instead of throwing a second one, so that driver_failing
  // recognises it.
  std::rethrow_exception(core().driver_failure);
}

void fire_down(PowerObject& o, std::string_view event) {
  // The size and the child are read anew at each step because a handler may add children, which
  // can reallocate the vector. `o` itself does not get the event.
  for (size_t i = 0; i < RuntimeAccess::children(o).size(); ++i) {
    PowerObject* c = RuntimeAccess::children(o)[i].get();
    if (!dynamic_cast<Control*>(c)) continue;
    c->TriggerEvent(event);
    fire_down(*c, event);
  }
}

void raise_pending_creates(PowerObject& o) {
  for (size_t i = 0; i < RuntimeAccess::children(o).size(); ++i) {
    PowerObject* c = RuntimeAccess::children(o)[i].get();
    if (!dynamic_cast<Control*>(c)) continue;
    if ((dynamic_cast<Tab*>(c) || dynamic_cast<TabPage*>(c)) && !RuntimeAccess::create_raised(*c))
      c->TriggerEvent("create");
    // Descends after the create, so pages that a tab's create has just added are visited as well.
    raise_pending_creates(*c);
  }
}

void raise_pending_destroys(PowerObject& o) {
  for (size_t i = 0; i < RuntimeAccess::children(o).size(); ++i) {
    PowerObject* c = RuntimeAccess::children(o)[i].get();
    if (!dynamic_cast<Control*>(c)) continue;
    if ((dynamic_cast<Tab*>(c) || dynamic_cast<TabPage*>(c)) && !RuntimeAccess::destroy_raised(*c))
      c->TriggerEvent("destroy");
    raise_pending_destroys(*c);
  }
}

bool run_one() {
  CoreState& st = core();
  if (st.queue.empty()) return false;
  // Taken off the queue before it runs, because the handler may post further items.
  PostedItem item = std::move(st.queue.front());
  st.queue.pop_front();
  PowerObject* target = nullptr;
  if (item.has_target) {
    target = item.target.get();
    if (!target || target->is_gone()) {
      // Logged without a path, since the target may no longer exist. The result is still true: an
      // item was used up.
      if (st.log_on) st.log.push_back({EventRecord::Kind::Dropped, item.name, "", false});
      return true;
    }
  }
  // Built before the handler runs, while the target is certain to be alive.
  std::string where = (target ? target->path() + "." : std::string()) + item.name;
  if (item.call) {
    log_event(EventRecord::Kind::Call, item.name, target, true);
    // A call posted to an object runs as a script of its window: a Close inside it
    // destroys the window only once the call has returned.
    HandlerScope scope(target ? target->owner_window() : nullptr);
    if (item.input) dispatch_guarded(where, [&] { run_as_driver(item.call); });
    else dispatch_guarded(where, item.call);
    return true;
  }
  // Only items with a target get here, as those without one carry a call.
  HandlerFn fn = target->class_info().find(item.name);
  log_event(EventRecord::Kind::Ran, item.name, target, fn != nullptr);
  if (fn) {
    if (item.args.empty()) target->default_event_args(item.name, item.args);
    dispatch_guarded(where, [&] { run_handler(*target, fn, item.name, item.args); });
  }
  return true;
}

size_t queued_events() { return core().queue.size(); }

// Without a target, input is never dropped for a closed window, and it enters the log when it
// runs, not when it is posted.
void post_input(std::string label, std::function<void()> action) {
  PostedItem item;
  item.name = std::move(label);
  item.call = std::move(action);
  item.input = true;
  core().queue.push_back(std::move(item));
}

const std::vector<EventRecord>& event_log() { return core().log; }
void clear_event_log() { core().log.clear(); }
void set_event_log_enabled(bool on) { core().log_on = on; }
std::vector<std::string> logged(EventRecord::Kind kind) {
  std::vector<std::string> out;
  for (const auto& r : core().log)
    if (r.kind == kind) out.push_back(r.target.empty() ? r.name : r.target + "." + r.name);
  return out;
}
const std::vector<RuntimeErrorRecord>& runtime_errors() { return core().errors; }

}  // namespace tq5
