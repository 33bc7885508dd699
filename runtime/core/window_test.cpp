// Windows: modal lookups and the message object, closing, timers, and the
// scripted user.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "common/controls.h"
#include "common/registry.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"

using namespace tq5;

namespace {

// Shared log of the tests: window handlers append a short text when they run, and the tests
// compare the list, so both what ran and its order are checked.
std::vector<std::string> trace;
void note(std::string s) { trace.push_back(std::move(s)); }

struct str_prueba : StructureOf<str_prueba> {
  static constexpr std::string_view kClassName = "str_prueba";
  std::string titulo;
  int64_t numero = 0;
};

// A lookup in the manner of the selection windows: returns is_retorno or nothing.
class ws_lookup_t : public Window {
  TQ5_CLASS(ws_lookup_t, Window)

 public:
  // The Response type goes with a modal open in the tests below; the same class opened as a sheet
  // is recorded as non-modal.
  ws_lookup_t() { Type(WindowType::Response); }
  std::string is_retorno;
  // Copies the parameter out of the message at once, since a later open or close may overwrite it:
  // "abc" is kept as "key:abc". The posted event waits until open has returned.
  void open() override {
    is_retorno = "key:" + Message().StringParm.to_display();
    PostEvent("ue_postopen");
  }
  virtual void ue_postopen() { note("lookup.postopen"); }
  virtual void ue_seleccionar() { CloseWithReturn(*this, is_retorno); }
  virtual void ue_cerrar() { Close(*this); }
  void close() override { note("lookup.close"); }
};
TQ5_HANDLERS(ws_lookup_t, TQ5_ON(ue_postopen), TQ5_ON(ue_seleccionar), TQ5_ON(ue_cerrar))
TQ5_REGISTER_CLASS(ws_lookup_t)

class w_caller_t : public Window {
  TQ5_CLASS(w_caller_t, Window)

 public:
  Value result;
  // OpenWithParm comes back when the lookup has closed, so StringParm then holds the lookup's
  // answer and no longer the "abc" that was sent. The note marks that point in the trace.
  virtual void ue_buscar() {
    OpenWithParm("ws_lookup_t", "abc");
    note("caller.after_open");
    result = Message().StringParm;
  }
};
TQ5_HANDLERS(w_caller_t, TQ5_ON(ue_buscar))
TQ5_REGISTER_CLASS(w_caller_t)

// Closes itself inside open; the rest of open still runs.
class ws_closes_in_open : public Window {
  TQ5_CLASS(ws_closes_in_open, Window)

 public:
  ws_closes_in_open() { Type(WindowType::Response); }
  void open() override {
    // Posted before the close, so that an event is still pending when the window goes away.
    PostEvent("ue_later");
    CloseWithReturn(*this, "nada");
    note("open.after_close");
  }
  void destroy() override { note("destroy"); }
  virtual void ue_later() { note("never"); }
};
TQ5_HANDLERS(ws_closes_in_open, TQ5_ON(ue_later))
TQ5_REGISTER_CLASS(ws_closes_in_open)

class w_guarded : public Window {
  TQ5_CLASS(w_guarded, Window)

 public:
  bool ib_puede_cerrar = false;
  // A 1 refuses the close and a 0 lets it go on. The flag starts out false, so a test has to set
  // it before this window can be closed.
  int closequery() override { return ib_puede_cerrar ? 0 : 1; }
  void close() override { note("close"); }
  void timer() override { note("tick"); }
  void resize(int, int w, int h) override { note("resize " + std::to_string(w) + "x" + std::to_string(h)); }
  int key(int k, int flags) override {
    // Held keys are read inside the handler because they count as down while the event runs;
    // Escape with Control and F5 held gives "key 27/2 esc f5".
    note("key " + std::to_string(k) + "/" + std::to_string(flags) + (KeyDown(Key::Escape) ? " esc" : "") +
         (KeyDown(Key::F5) ? " f5" : ""));
    return 1;
  }
};
TQ5_HANDLERS(w_guarded)
TQ5_REGISTER_CLASS(w_guarded)

class Windows : public ::testing::Test {
 protected:
  // The trace is cleared after the reset, so that whatever a leftover window might note while it
  // is dropped does not count in the next test.
  void SetUp() override {
    reset_runtime();
    trace.clear();
    script::advance_clock(0);  // freeze the clock for timers
  }
  // Opens a window by class name and returns it as its concrete type. The last opened window is
  // read straight after Open, before another open can take its place.
  template <class T>
  T& open_main(const char* cls) {
    EXPECT_EQ(Open(cls), 1);
    auto* w = dynamic_cast<T*>(last_opened_window());
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

TEST_F(Windows, ModalLookupReturnsItsTextAndPlainCloseYieldsEmpty) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  // The script has to be in place before the trigger, because ue_buscar does not return until the
  // lookup is closed.
  user::when_opens("ws_lookup_t", {user::trigger("ue_seleccionar")});
  caller.TriggerEvent("ue_buscar");
  EXPECT_EQ(caller.result, Value("key:abc"));
  // The modal loop ran the lookup's posted event before the scripted user acted.
  EXPECT_EQ(trace, (std::vector<std::string>{"lookup.postopen", "lookup.close", "caller.after_open"}));
  EXPECT_EQ(find_window("ws_lookup_t"), nullptr);

  // ue_cerrar closes without a return value, so the result must turn from "key:abc" into an empty
  // text.
  user::when_opens("ws_lookup_t", {user::trigger("ue_cerrar")});
  caller.TriggerEvent("ue_buscar");
  EXPECT_EQ(caller.result, Value(""));

  // Three opens are recorded: the caller, then the lookup twice. Index 1 is therefore the first
  // lookup.
  ASSERT_EQ(opened_windows().size(), 3u);
  const OpenRecord& r = opened_windows()[1];
  EXPECT_EQ(r.class_name, "ws_lookup_t");
  EXPECT_EQ(r.string_parm, Value("abc"));
  EXPECT_TRUE(r.modal);
  EXPECT_EQ(r.parent_class, "w_caller_t");
}

TEST_F(Windows, FocusReturnsToTheOpenersControlWhenAModalWindowCloses) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  auto& edit = caller.add_control<SingleLineEdit>("sle_1");
  edit.SetFocus();
  user::when_opens("ws_lookup_t", {[](Window& v) {
                     // Taking the focus inside the lookup moves it away from the caller's edit;
                     // without this the final check would hold even if nothing restored the focus.
                     v.add_control<SingleLineEdit>("sle_buscar").SetFocus();
                     v.TriggerEvent("ue_seleccionar");
                   }});
  caller.TriggerEvent("ue_buscar");
  EXPECT_EQ(caller.result, Value("key:abc"));
  EXPECT_EQ(GetFocus(), &edit);
}

TEST_F(Windows, UnscriptedModalWindowIsClosedFromOutsideWhenIdle) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  // An object is left in the message beforehand, so that the null check below shows it was cleared
  // in the course of the open and close.
  Message().PowerObjectParm = ObjectParm(caller);
  caller.TriggerEvent("ue_buscar");
  EXPECT_EQ(caller.result, Value(""));
  EXPECT_TRUE(Message().PowerObjectParm.is_null());
  EXPECT_TRUE(opened_windows().back().closed_when_idle);
}

// A failure of the scripted user's own (an action in a modal window, a posted input) is
// not a runtime error of the system: it reaches whoever drives the session unchanged,
// through the handler that opened the window.
TEST_F(Windows, TheScriptedUsersOwnFailureReachesTheDriverUnchanged) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  // Throws a plain std::runtime_error and not the system's RuntimeError, so the catch clauses
  // below can tell the two apart by type.
  const auto falla = [] { throw std::runtime_error("no control cb_9 on ws_lookup_t"); };
  const std::function<void()> causas[] = {
      [&] {
        user::when_opens("ws_lookup_t", {[&](Window&) { falla(); }});
        caller.PostEvent("ue_buscar");
      },
      [&] { post_input("click cb_9", falla); },
  };
  for (const auto& causa : causas) {
    causa();
    try {
      run_until_idle();
      ADD_FAILURE() << "nothing reached the driver";
    } catch (const RuntimeError& e) {
      // This clause comes before the one for std::runtime_error, which would otherwise also take a
      // RuntimeError derived from it.
      ADD_FAILURE() << "taken for a runtime error: " << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "no control cb_9 on ws_lookup_t");
    }
    EXPECT_TRUE(runtime_errors().empty());
  }
}

TEST_F(Windows, StubbedWindowLeavesItsResultWithoutBeingCreated) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  // The stub answers with a null String, which differs from the empty text of a plain close. No
  // lookup entry appears in the trace because its open and close scripts do not run.
  user::stub_open("ws_lookup_t", user::Result::returning(Value::null(ValueType::String)));
  caller.TriggerEvent("ue_buscar");
  EXPECT_TRUE(caller.result.is_null());
  EXPECT_TRUE(opened_windows().back().stubbed);
  EXPECT_TRUE(trace == (std::vector<std::string>{"caller.after_open"}));
}

// The message object's rules, one row per operation.
TEST_F(Windows, MessageObjectRules) {
  auto& caller = open_main<w_caller_t>("w_caller_t");
  str_prueba s;
  s.titulo = "Opciones";
  struct Row {
    const char* what;
    std::function<void()> act;
    Value string_parm;
    std::string object_class;
  };
  // The rows share one message object and must run in this order: "close with null" expects the
  // class str_prueba that the row before it left in PowerObjectParm.
  std::vector<Row> rows = {
      {"text parm", [] { user::when_opens("ws_lookup_t", {user::close_from_outside()});
                         OpenWithParm("ws_lookup_t", "uno"); }, Value(""), ""},
      {"object parm keeps stale text", [&] {
         Message().StringParm = Value("viejo");
         user::when_opens("ws_lookup_t", {[](Window& w) { note(Message().PowerObjectParm.ClassName()); },
                                          user::close_returning(Value("r"))});
         OpenWithParm("ws_lookup_t", s); }, Value("r"), "str_prueba"},
      {"close with null", [] { user::when_opens("ws_lookup_t", {user::close_returning(Value::null(ValueType::String))});
                               Open("ws_lookup_t"); }, Value::null(ValueType::String), "str_prueba"},
      {"close with structure", [&] {
         // Closing with a structure replaces PowerObjectParm, here the caller that was passed in,
         // and leaves StringParm alone, so "queda" survives.
         Message().StringParm = Value("queda");
         str_prueba out; out.numero = 7;
         user::when_opens("ws_lookup_t", {user::close_returning(out)});
         OpenWithParm("ws_lookup_t", caller); }, Value("queda"), "str_prueba"},
      {"plain close", [] { user::when_opens("ws_lookup_t", {user::close_plain()});
                           Open("ws_lookup_t"); }, Value(""), ""},
  };
  for (const Row& row : rows) {
    row.act();
    EXPECT_EQ(Message().StringParm, row.string_parm) << row.what;
    EXPECT_EQ(Message().PowerObjectParm.ClassName(), row.object_class) << row.what;
  }
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "str_prueba"), 1);
  // The structure parameter was a copy: the callee's changes stay with it.
  EXPECT_EQ(s.titulo, "Opciones");
}

TEST_F(Windows, ClosedInsideOpenIsGoneAfterOpenAndNothingOfItRunsLater) {
  Open("ws_closes_in_open");
  EXPECT_EQ(trace, (std::vector<std::string>{"open.after_close", "destroy"}));
  EXPECT_EQ(Message().StringParm, Value("nada"));
  EXPECT_TRUE(live_windows().empty());
  // Gives the posted ue_later its chance to run. It is logged as dropped and the trace stays at
  // two entries.
  run_until_idle();
  EXPECT_EQ(trace.size(), 2u);
  EXPECT_EQ(logged(EventRecord::Kind::Dropped), (std::vector<std::string>{"ue_later"}));
}

TEST_F(Windows, CloseqQueryOneRefusesAClose) {
  auto& w = open_main<w_guarded>("w_guarded");
  // A plain close that succeeds empties the text, so "antes" still being there shows that a
  // refused close does not touch the message.
  Message().StringParm = Value("antes");
  EXPECT_EQ(Close(w), -1);
  EXPECT_EQ(user::close_from_outside(w), -1);
  EXPECT_FALSE(w.is_closed());
  EXPECT_EQ(Message().StringParm, Value("antes"));
  EXPECT_TRUE(trace.empty());
  w.ib_puede_cerrar = true;
  EXPECT_EQ(Close(w), 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"close"}));
  EXPECT_EQ(find_window("w_guarded"), nullptr);
}

TEST_F(Windows, TimersTickOnTheFakeClock) {
  auto& w = open_main<w_guarded>("w_guarded");
  w.Timer(0.5);
  run_until_idle();
  EXPECT_TRUE(trace.empty());
  // With a 500 ms interval, 1200 ms covers the ticks at 500 and 1000. The 300 ms added later reach
  // 1500 and give the third, this time delivered by Yield.
  user::advance_clock(1200);
  run_until_idle();
  EXPECT_EQ(trace.size(), 2u);
  user::advance_clock(300);
  Yield();
  EXPECT_EQ(trace.size(), 3u);
  // An interval of 0 stops the timer, so the next 5000 ms add nothing.
  w.Timer(0);
  user::advance_clock(5000);
  run_until_idle();
  EXPECT_EQ(trace.size(), 3u);
  // Runs the timer event twice directly, although the timer is stopped: 3 entries become 5. These
  // ticks are not recorded as Timer calls, so that list holds just 500 and 0.
  user::tick(w, 2);
  EXPECT_EQ(trace.size(), 5u);
  ASSERT_EQ(timer_calls().size(), 2u);
  EXPECT_EQ(timer_calls()[0].interval_ms, 500);
  EXPECT_EQ(timer_calls()[1].interval_ms, 0);
}

TEST_F(Windows, ResizeAndKeysWithHeldKeys) {
  auto& w = open_main<w_guarded>("w_guarded");
  user::resize(w, 800, 600);
  w.Width(800);  // unchanged: no event
  w.Height(500);
  EXPECT_EQ(user::press_key(w, vk::Escape, keyflags::Control, {Key::F5}), 1);
  EXPECT_FALSE(KeyDown(Key::Escape));
  EXPECT_EQ(trace, (std::vector<std::string>{"resize 800x600", "resize 800x500", "key 27/2 esc f5"}));
}

TEST_F(Windows, SheetsAreNonModalAndChildOfTheFrame) {
  auto& frame = open_main<w_guarded>("w_guarded");
  EXPECT_EQ(OpenSheetWithParm("ws_lookup_t", Value("42"), frame), 1);
  Window* sheet = last_opened_window();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->ParentWindow(), &frame);
  EXPECT_TRUE(opened_windows().back().sheet);
  EXPECT_FALSE(opened_windows().back().modal);
  // A sheet has no modal loop of its own, so the event posted in open waits for this call. The
  // sheet stays open, hence no "lookup.close".
  run_until_idle();
  EXPECT_EQ(trace, (std::vector<std::string>{"lookup.postopen"}));
}

}  // namespace
