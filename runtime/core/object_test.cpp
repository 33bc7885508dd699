// Dispatch by name, inheritance, the post queue, runtime errors, class-wide
// variables and the class registry.
#include <gtest/gtest.h>

#include "common/registry.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"

using namespace tq5;

namespace {

// Exercises the object model through small windows whose handlers append a word to this shared
// trace, so each test can compare the exact order of steps with the expected list. The fixture
// resets the runtime and the trace before each of its tests. Tests open a window by class name,
// trigger or post events, drain the queue with run_until_idle and then check the trace, the event
// log and the recorded errors. Further tests cover class-wide variables, the class registry, reset
// hooks and the bounds of arrays.
std::vector<std::string> trace;
void note(std::string s) { trace.push_back(std::move(s)); }

// The ancestor for most tests. Its handlers are virtual, so w_obj_child can extend or replace
// them, and those listed in TQ5_HANDLERS below can be called by name.
class w_obj_base : public Window {
  TQ5_CLASS(w_obj_base, Window)

 public:
  void open() override {
    note("base.open");
    // A virtual call from the ancestor's open: it must give "child" when the window is a
    // w_obj_child.
    note("hook=" + wf_hook());
  }
  virtual void ue_cerrar() { note("base.ue_cerrar"); }
  virtual void ue_extend() { note("base.ue_extend"); }
  virtual void ue_replace() { note("base.ue_replace"); }
  virtual std::string wf_hook() { return "base"; }
  virtual void ue_a() {
    note("a1");
    // Posted before ue_t is triggered, yet it must run later: the trace reads a1, t, a2 and only
    // then p.
    PostEvent("ue_p");
    TriggerEvent("ue_t");
    note("a2");
  }
  virtual void ue_t() { note("t"); }
  virtual void ue_p() { note("p"); }
  virtual void ue_arg(std::string text) { note("arg=" + text); }
  virtual int ue_sum(int a, int b) { return a + b; }
  virtual void ue_boom() {
    note("boom.before");
    throw RuntimeError("Referencia a un objeto nulo");
  }
  virtual void ue_next() { note("next"); }
  virtual void ue_close_mid() {
    Close(*this);
    // The window is marked closed at once but not destroyed while this handler runs, so using its
    // members here is still valid.
    note(is_closed() ? "closed, still running" : "open");
    // Queued on a window that is already closed, so it must end up dropped, not run.
    PostEvent("ue_p");
  }
  // Adding a number to a string is expected to throw, so this note must never show in a trace.
  virtual void ue_mismatch() { note((Value("a") + Value(1)).to_display()); }
  virtual void ue_sin_transaccion() {
    note("sin_transaccion.before");
    throw std::runtime_error("el host no ha asignado una transacción");
  }
  void doubleclicked(int flags, int x, int y) override { note("dbl " + std::to_string(x)); }
  bool default_event_args(std::string_view event, std::vector<Value>& args) const override {
    if (event != "doubleclicked") return false;
    // The x of 7 differs from what the tests pass themselves, so the trace shows whether the
    // defaults were used.
    args = {Value(0), Value(7), Value(8)};
    return true;
  }
};
TQ5_HANDLERS(w_obj_base, TQ5_ON(ue_close_mid), TQ5_ON(ue_mismatch), TQ5_ON(ue_sin_transaccion), TQ5_ON(ue_cerrar), TQ5_ON(ue_extend), TQ5_ON(ue_replace), TQ5_ON(wf_hook),
             TQ5_ON(ue_a), TQ5_ON(ue_t), TQ5_ON(ue_p), TQ5_ON(ue_arg), TQ5_ON(ue_sum), TQ5_ON(ue_boom),
             TQ5_ON(ue_next))
TQ5_REGISTER_CLASS(w_obj_base)

class w_obj_child : public w_obj_base {
  TQ5_CLASS(w_obj_child, w_obj_base)

 public:
  void open() override {
    Super::open();
    note("child.open");
  }
  void ue_extend() override {
    Super::ue_extend();
    note("child.ue_extend");
  }
  void ue_replace() override { note("child.ue_replace"); }
  std::string wf_hook() override { return "child"; }
  void ue_boom() override {
    Super::ue_boom();
    // Must not be reached: the exception from the ancestor's part leaves this function too.
    note("child.after_boom");
  }
  virtual void ue_own() { note("child.ue_own"); }
};
// Only the new handler is listed. The others come with the ancestor's table and still reach the
// overrides above.
TQ5_HANDLERS(w_obj_child, TQ5_ON(ue_own))
TQ5_REGISTER_CLASS(w_obj_child)

// Two classes with a class-wide variable of the same name keep separate copies.
class w_shared_a : public Window {
  TQ5_CLASS(w_shared_a, Window)

 public:
  struct vars {
    bool sb_mostrar = true;
    std::string ss_ultimo;
  };
  // One copy for the class, not one per window; reset_class_variables puts it back to the initial
  // values in vars.
  static inline ClassWide<vars> shared;
};
TQ5_HANDLERS(w_shared_a)

class w_shared_b : public Window {
  TQ5_CLASS(w_shared_b, Window)

 public:
  struct vars {
    std::string ss_ultimo;
  };
  static inline ClassWide<vars> shared;
};
TQ5_HANDLERS(w_shared_b)

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime's state is shared by the whole process, so without this, windows, errors and
    // queued items of one test would leak into the next.
    reset_runtime();
    trace.clear();
  }
  w_obj_base& open(const char* cls) {
    EXPECT_EQ(Open(cls), 1);
    auto* w = dynamic_cast<w_obj_base*>(last_opened_window());
    EXPECT_NE(w, nullptr);
    // Drops the notes made by the open event, so a test sees only the steps it causes itself.
    trace.clear();
    return *w;
  }
};

TEST_F(ObjectModel, NamesMatchWithoutRegardToCaseAndUnknownNamesDoNothing) {
  w_obj_base& w = open("W_OBJ_BASE");
  EXPECT_EQ(w.ClassName(), "w_obj_base");
  w.TriggerEvent("ue_Cerrar");
  w.TriggerEvent("UE_CERRAR");
  // A missing handler gives a null Value, not an error.
  EXPECT_TRUE(w.TriggerEvent("ue_no_existe").is_null());
  // No class here has this event; the post is accepted all the same and does nothing when it runs.
  EXPECT_EQ(w.PostEvent("ue_Salvar"), 1);
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"base.ue_cerrar", "base.ue_cerrar"}));
  EXPECT_TRUE(runtime_errors().empty());
}

TEST_F(ObjectModel, ExtendRunsAncestorFirstReplaceSkipsItLateBindingReachesDescendant) {
  Open("w_obj_child");
  // The open event runs inside Open itself, as no queue has been drained yet.
  EXPECT_EQ(trace, (std::vector<std::string>{"base.open", "hook=child", "child.open"}));
  auto& w = *dynamic_cast<w_obj_child*>(last_opened_window());
  trace.clear();
  w.TriggerEvent("ue_extend");
  w.TriggerEvent("ue_replace");
  w.TriggerEvent("ue_own");
  EXPECT_EQ(w.TriggerEvent("wf_hook"), Value("child"));
  EXPECT_EQ(trace, (std::vector<std::string>{"base.ue_extend", "child.ue_extend", "child.ue_replace",
                                             "child.ue_own"}));
}

TEST_F(ObjectModel, ArgumentsAndResultsTravelAsValues) {
  w_obj_base& w = open("w_obj_base");
  EXPECT_EQ(w.TriggerEvent("ue_sum", {Value(2), Value(40)}), Value(int64_t{42}));
  EXPECT_EQ(w.TriggerEvent("ue_sum", {Value(2)}), Value(int64_t{2}));  // a missing argument is 0
  w.PostEvent("ue_arg", {Value("Ñandú")});
  // Triggered after the post above but run before it, which is why "arg=" comes first. The null
  // string reaches the handler as empty text.
  w.TriggerEvent("ue_arg", {Value::null(ValueType::String)});
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"arg=", "arg=Ñandú"}));
}

TEST_F(ObjectModel, PostedRunsAfterTheHandlerTriggeredInsideItInOrder) {
  w_obj_base& w = open("w_obj_base");
  w_obj_base& other = open("w_obj_base");
  // Removes the events logged while opening, as the exact lists below would otherwise contain them
  // too.
  clear_event_log();
  other.PostEvent("ue_next");
  w.TriggerEvent("ue_a");
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "t", "a2"}));
  // The two waiting items are ue_next, posted first, and the ue_p that ue_a posted. The triggered
  // ue_t never enters the queue.
  EXPECT_EQ(queued_events(), 2u);
  EXPECT_TRUE(run_one());
  EXPECT_EQ(trace.back(), "next");  // first in, first out over all objects
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "t", "a2", "next", "p"}));
  EXPECT_EQ(logged(EventRecord::Kind::Posted), (std::vector<std::string>{"w_obj_base.ue_next", "w_obj_base.ue_p"}));
  EXPECT_EQ(logged(EventRecord::Kind::Triggered), (std::vector<std::string>{"w_obj_base.ue_a", "w_obj_base.ue_t"}));
}

TEST_F(ObjectModel, PostedCallsShareTheQueueAndAreDroppedWithTheirTarget) {
  w_obj_base& w = open("w_obj_base");
  w_obj_base& gone = open("w_obj_base");
  w.PostEvent("ue_t");
  w.Post("SetText", [] { note("call"); });
  gone.PostEvent("ue_p");
  gone.Post("SetFocus", [] { note("never"); });
  // No handler is running, so the window goes at once, with its event and its call still queued;
  // these are the 2 dropped entries.
  Close(gone);
  w.PostEvent("ue_next");
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"t", "call", "next"}));
  EXPECT_EQ(logged(EventRecord::Kind::Dropped).size(), 2u);
}

TEST_F(ObjectModel, APostedCallThatClosesItsWindowRunsToItsEndBeforeTheWindowGoes) {
  w_obj_base& w = open("w_obj_base");
  // Taken before the close, so the test can ask whether the object exists without touching the
  // window itself.
  ObjectRef ref = w.ref();
  w.Post("wf_cerrar", [&] {
    Close(w);
    note(ref.get() ? "still there" : "destroyed");
    note(w.is_closed() ? "closed" : "open");
  });
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"still there", "closed"}));
  // Once the call has returned, the window is really destroyed, not just marked closed.
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ObjectModel, RuntimeErrorEndsTheWholeEventAndTheNextQueuedEventRuns) {
  Open("w_obj_child");
  auto& w = *last_opened_window();
  trace.clear();
  w.PostEvent("ue_boom");
  w.PostEvent("ue_next");
  run_until_idle();
  // The error in the ancestor's part also ends the descendant's steps.
  EXPECT_EQ(trace, (std::vector<std::string>{"boom.before", "next"}));
  ASSERT_EQ(runtime_errors().size(), 1u);
  EXPECT_EQ(runtime_errors()[0].message, "Referencia a un objeto nulo");
  // The throw stands in the ancestor's code, but the path names the class of the actual window.
  EXPECT_EQ(runtime_errors()[0].where, "w_obj_child.ue_boom");
  EXPECT_EQ(runtime_errors()[0].dispatched, "w_obj_child.ue_boom");
  // Triggered from code, it passes through to the caller: nothing catches it there.
  EXPECT_THROW(w.TriggerEvent("ue_boom"), RuntimeError);
}

TEST_F(ObjectModel, HandlerThatClosesItsWindowRunsToItsEndThenItsPostsAreDropped) {
  w_obj_base& w = open("w_obj_base");
  ObjectRef r = w.ref();
  w.PostEvent("ue_close_mid");
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"closed, still running"}));
  EXPECT_EQ(r.get(), nullptr);
  // The bare event name: a dropped item is logged without its target's path.
  EXPECT_EQ(logged(EventRecord::Kind::Dropped), (std::vector<std::string>{"ue_p"}));
}

TEST_F(ObjectModel, SystemEventsByEnumerationAndDefaultArguments) {
  w_obj_base& w = open("w_obj_base");
  // No arguments given, so the defaults 0, 7, 8 apply and x is 7. The post below brings its own,
  // and x is 1.
  w.TriggerEvent(SystemEvent::DoubleClicked);
  w.PostEvent(SystemEvent::DoubleClicked, {Value(0), Value(1), Value(2)});
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"dbl 7", "dbl 1"}));
  EXPECT_EQ(event_name(SystemEvent::ItemChanged), "itemchanged");
  EXPECT_EQ(event_name(SystemEvent::Timer), "timer");
}

// Whatever else a handler throws (a Value type mismatch, a std::runtime_error of the
// host) is a runtime error of that handler too: recorded where it was raised, and the
// next queued event runs; triggered from code, it reaches the caller as one.
TEST_F(ObjectModel, WhateverAHandlerThrowsIsARuntimeError) {
  const struct {
    const char* event;
    std::vector<std::string> trace;
    // Null for the type mismatch, so the test does not depend on the wording of that message.
    const char* message;  // nullptr: not looked at
  } cases[] = {
      {"ue_mismatch", {"next"}, nullptr},
      {"ue_sin_transaccion", {"sin_transaccion.before", "next"}, "el host no ha asignado una transacción"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // Each case needs an empty error list, as exactly one error is expected below.
    reset_runtime();
    w_obj_base& w = open("w_obj_base");
    w.PostEvent(c.event);
    w.PostEvent("ue_next");
    run_until_idle();
    EXPECT_EQ(trace, c.trace);
    ASSERT_EQ(runtime_errors().size(), 1u);
    EXPECT_EQ(runtime_errors()[0].where, std::string("w_obj_base.") + c.event);
    EXPECT_EQ(runtime_errors()[0].dispatched, std::string("w_obj_base.") + c.event);
    if (c.message) {
      EXPECT_EQ(runtime_errors()[0].message, c.message);
    }
    // A plain std::runtime_error arrives here as a RuntimeError too, because run_handler converts
    // it before it leaves the handler.
    EXPECT_THROW(w.TriggerEvent(c.event), RuntimeError);
  }
}

TEST_F(ObjectModel, ClassWideVariablesAreOnePerClassAndReset) {
  EXPECT_TRUE(w_shared_a::shared->sb_mostrar);
  w_shared_a::shared->sb_mostrar = false;
  w_shared_a::shared->ss_ultimo = "2024-03";
  w_shared_b::shared->ss_ultimo = "otro";
  EXPECT_EQ(w_shared_a::shared->ss_ultimo, "2024-03");
  // Restores the initial values, so sb_mostrar goes back to true, not to false.
  reset_class_variables();
  EXPECT_TRUE(w_shared_a::shared->sb_mostrar);
  EXPECT_EQ(w_shared_a::shared->ss_ultimo, "");
  EXPECT_EQ(w_shared_b::shared->ss_ultimo, "");
}

// --- registry

class m_obj_menu : public Menu {
  TQ5_CLASS(m_obj_menu, Menu)
};
TQ5_HANDLERS(m_obj_menu)

PowerObject* make_menu() { return new m_obj_menu(); }
const ClassInfo* menu_info() { return &m_obj_menu::static_class_info(); }
const ClassDescriptor menu_descriptor{"m_obj_menu", &make_menu, &menu_info};
// The null pointer marks the end of the list, which carries no count.
const ClassDescriptor* const library_list[] = {&menu_descriptor, nullptr};
const ClassDescriptor* const* list_fn() { return library_list; }

TEST_F(ObjectModel, RegistryCreatesByNameAndRejectsUnknownNames) {
  EXPECT_EQ(find_class("W_Obj_Child"), tq5_class_w_obj_child());
  // One class in the list, so 1 is expected.
  EXPECT_EQ(register_library(&list_fn), 1);
  std::unique_ptr<Menu> m = CreateMenu("M_OBJ_MENU");
  EXPECT_EQ(m->ClassName(), "m_obj_menu");
  m->PopMenu(10, 20);
  ASSERT_EQ(popped_menus().size(), 1u);
  EXPECT_EQ(popped_menus()[0].menu_class, "m_obj_menu");
  EXPECT_EQ(popped_menus()[0].y, 20);
  EXPECT_THROW(Open("w_no_existe"), RuntimeError);
  // The class exists but is a window, so asking for it as a menu must fail like an unknown name.
  EXPECT_THROW(CreateMenu("w_obj_base"), RuntimeError);
  std::string error;
  EXPECT_EQ(load_class_library("/nonexistent/libnada.so", &error), -1);
  EXPECT_FALSE(error.empty());
}

TEST_F(ObjectModel, ClassLibraryLoadsAndItsClassesOpenByName) {
  std::string error;
  // Asserted, not just expected, because everything below needs the library's two classes.
  ASSERT_EQ(load_class_library(TQ5_TEST_CLASS_LIBRARY, &error), 2) << error;
  ASSERT_EQ(Open("W_LIB_VENTANA"), 1);
  Window* w = last_opened_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ClassName(), "w_lib_ventana");
  EXPECT_EQ(w->Title(), "abierta desde la biblioteca");
  EXPECT_EQ(w->TriggerEvent("WF_ORIGEN"), Value("biblioteca"));
  // Out of the registry, a class is still found through its library's own entry.
  unregister_class("w_lib_otra");
  const ClassDescriptor* d = find_class("W_Lib_Otra");
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->name, "w_lib_otra");
  ASSERT_EQ(Open("w_lib_otra"), 1);
  EXPECT_EQ(last_opened_window()->TriggerEvent("wf_origen"), Value("otra"));  // the descendant's
  EXPECT_EQ(load_class_library(TQ5_TEST_CLASS_LIBRARY), 2);  // loading again is harmless
  EXPECT_EQ(find_class("w_lib_nada"), nullptr);
}

// An ancestor whose open fails part-way, and a descendant that extends it.
class w_err_base : public Window {
  TQ5_CLASS(w_err_base, Window)

 public:
  void open() override {
    note("base.open");
    throw RuntimeError("Referencia a un objeto que no existe: dw_1");
  }
  void activate() override { note("activate"); }
  virtual void ue_next() { note("next"); }
};
TQ5_HANDLERS(w_err_base, TQ5_ON(ue_next))

class w_err_child : public w_err_base {
  TQ5_CLASS(w_err_child, w_err_base)

 public:
  void open() override {
    // Posted before the ancestor's open fails, to show that work already done is not undone by the
    // error.
    PostEvent("ue_next");
    Super::open();
    note("child.open");
  }
};
TQ5_HANDLERS(w_err_child)
TQ5_REGISTER_CLASS(w_err_child)

TEST_F(ObjectModel, ErrorInTheAncestorsOpenEndsTheWholeExtendedOpen) {
  // Open still reports 1: the failure belongs to the open event and is recorded, it does not make
  // opening fail.
  ASSERT_EQ(Open("w_err_child"), 1);
  run_until_idle();
  // Steps done stay done (the post); the descendant's steps do not run; the window
  // stays open and is activated; the next event runs.
  EXPECT_EQ(trace, (std::vector<std::string>{"base.open", "activate", "next"}));
  ASSERT_EQ(runtime_errors().size(), 1u);
  EXPECT_EQ(runtime_errors()[0].where, "w_err_child.open");
  EXPECT_EQ(runtime_errors()[0].dispatched, "w_err_child.open");
  EXPECT_NE(find_window("w_err_child"), nullptr);
}

TEST_F(ObjectModel, NumericEventCodeEightyPostsTheWindowsActivate) {
  ASSERT_EQ(Open("w_err_child"), 1);
  Window& w = *find_window("w_err_child");
  // Lets the ue_next posted by open run first, so that the trace below holds nothing but the
  // posted activate.
  run_until_idle();
  trace.clear();
  EXPECT_EQ(system_event_by_code(80), SystemEvent::Activate);
  EXPECT_EQ(w.PostEvent(80), 1);
  EXPECT_TRUE(trace.empty());  // posted: runs later
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"activate"}));
  // Includes both neighbours of 80, to show that only the exact code is accepted.
  for (int code : {0, 79, 81, -1}) {
    EXPECT_EQ(system_event_by_code(code), std::nullopt) << code;
    EXPECT_EQ(w.PostEvent(code), -1) << code;
  }
  EXPECT_EQ(queued_events(), 0u);
}

TEST_F(ObjectModel, ResetHooksRunAfterTheWindowsAreGone) {
  // Gives the first reset a live window, so a hook run too early would see 1 instead of 0.
  Open("w_obj_base");
  std::vector<size_t> windows_seen;
  int id = add_runtime_reset_hook([&] { windows_seen.push_back(live_windows().size()); });
  // The value 99 would show up in the list if a removed hook still ran.
  int gone = add_runtime_reset_hook([&] { windows_seen.push_back(99); });
  remove_runtime_reset_hook(gone);
  reset_runtime();
  reset_runtime();
  remove_runtime_reset_hook(id);
  reset_runtime();
  // Three resets but two entries: the hook was removed before the last one.
  EXPECT_EQ(windows_seen, (std::vector<size_t>{0, 0}));
}

// --- arrays

TEST(Arrays, UnboundedGrowsOnAssignmentAndReadsOnlyWithinItsBound) {
  Array<std::string> is_columnas;
  EXPECT_EQ(UpperBound(is_columnas), 0);
  // Assigning through a non-const array extends it to the index, here from 0 to 3 elements.
  is_columnas[3] = "nit";  // set directly, skipping 1 and 2
  EXPECT_EQ(UpperBound(is_columnas), 3);
  EXPECT_EQ(LowerBound(is_columnas), 1);
  // A const view, because reading through it checks the bound, whereas the non-const index would
  // grow the array.
  const auto& read = is_columnas;
  EXPECT_EQ(read[1], "");  // skipped indexes hold the empty value
  EXPECT_EQ(read[3], "nit");
  EXPECT_THROW(read[4], RuntimeError);
  EXPECT_THROW(read[0], RuntimeError);
  // Growing works only upwards; an index below the lower bound throws and leaves the size at 3, as
  // checked next.
  EXPECT_THROW(is_columnas[0] = "x", RuntimeError);
  EXPECT_EQ(UpperBound(is_columnas), 3);
  Array<bool> flags;
  flags[2] = true;
  EXPECT_FALSE(flags.at(1));
  Array<std::string> copy = is_columnas;  // copied by value
  copy[1] = "otro";
  EXPECT_EQ(read[1], "");
}

TEST(Arrays, FixedRejectsEveryIndexOutsideItsBounds) {
  FixedArray<bool, 12> is_meses_incluir;
  EXPECT_EQ(UpperBound(is_meses_incluir), 12);
  EXPECT_EQ(LowerBound(is_meses_incluir), 1);
  is_meses_incluir[12] = true;
  EXPECT_TRUE(is_meses_incluir[12]);
  EXPECT_FALSE(is_meses_incluir[1]);
  // 0 and 13 lie directly outside the bounds 1 to 12. Even an assignment throws, since a fixed
  // array never grows.
  for (int64_t i : {0, 13, -1, 100}) EXPECT_THROW(is_meses_incluir[i] = true, RuntimeError) << i;
  // Three elements starting at index 0, so the upper bound is 0 + 3 - 1 = 2 and index 3 is already
  // outside.
  FixedArray<int, 3, 0> zero_based;  // [0 to 2]
  EXPECT_EQ(UpperBound(zero_based), 2);
  EXPECT_NO_THROW(zero_based[0] = 1);
  EXPECT_THROW(zero_based[3], RuntimeError);
}

class w_arreglo : public Window {
  TQ5_CLASS(w_arreglo, Window)

 public:
  FixedArray<bool, 12> is_meses_incluir;
  virtual void ue_marcar(int mes) {
    // Throws for a month outside 1 to 12, before the note below is made.
    is_meses_incluir[mes] = true;
    note("marcado " + std::to_string(mes));
  }
};
TQ5_HANDLERS(w_arreglo, TQ5_ON(ue_marcar))
TQ5_REGISTER_CLASS(w_arreglo)

TEST_F(ObjectModel, OutOfBoundsIndexIsARuntimeErrorThatEndsTheHandler) {
  Open("w_arreglo");
  Window& w = *last_opened_window();
  // Month 13 fails and leaves no note; month 12, queued behind it, must still run.
  w.PostEvent("ue_marcar", {Value(13)});
  w.PostEvent("ue_marcar", {Value(12)});
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"marcado 12"}));
  ASSERT_EQ(runtime_errors().size(), 1u);
  EXPECT_EQ(runtime_errors()[0].where, "w_arreglo.ue_marcar");
}

TEST_F(ObjectModel, ReferencesKnowWhenTheObjectIsGone) {
  w_obj_base& w = open("w_obj_base");
  ObjectRef r = w.ref();
  ObjectParm p(w);
  EXPECT_EQ(p.ClassName(), "w_obj_base");
  EXPECT_EQ(r.as<w_obj_base>(), &w);
  Close(w);
  EXPECT_EQ(r.get(), nullptr);
  // Stays true after the object is gone, so a reference that was once set can be told from one
  // that never was; get() tells whether the object still exists.
  EXPECT_TRUE(r.is_set());
  EXPECT_TRUE(p.is_null());
}

}  // namespace
