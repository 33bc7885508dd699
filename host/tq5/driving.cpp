// The driving commands: what the user does to windows, with the keyboard and the mouse,
// and waiting.
#include <set>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/interpreter.h"
#include "host/tq5/interpreter_support.h"
#include "host/tq5/structures.h"
#include "runtime/core/scripted_user.h"

namespace tq5::cmd {
namespace {

// The keys of a key spec that KeyDown sees while it is held: the key and its modifiers.
std::vector<Key> keys_of(const KeySpec& k) {
  // Modifiers come before the key itself. A code of 0 means the spec names no key, so Shift and
  // Control alone give {Shift, Control}; run_click passes its modifiers through here in that form.
  std::vector<Key> out;
  if (k.flags & keyflags::Shift) out.push_back(Key::Shift);
  if (k.flags & keyflags::Control) out.push_back(Key::Control);
  if (k.alt) out.push_back(Key::Alt);
  if (k.code != 0) out.push_back(static_cast<Key>(k.code));
  return out;
}

// Holds the modifiers of a mouse command for the time of one action.
class Holding {
 public:
  // The keys already down are copied in the initializer, before the body presses more, so the
  // destructor knows what to go back to.
  explicit Holding(std::vector<Key> keys) : before_(script::held_keys()) {
    for (Key k : keys) script::press_key(k);
  }
  // Puts the whole key state back instead of lifting just its own keys. After `hold Shift`, a
  // click with Shift and Control starts from {Shift}, runs with {Shift, Control} and ends at
  // {Shift}; lifting its own keys would also have dropped the held Shift. As a destructor it also
  // runs when the action throws.
  ~Holding() {
    script::release_all_keys();
    for (Key k : before_) script::press_key(k);
  }
  // A copy would restore the key state a second time, at the end of its own life.
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  std::set<Key> before_;
};

// A result of -1 means that the runtime turned the action down. That is a line in the transcript
// and no error: the script goes on and its final result does not change.
void refused(std::ostream& out, int result, const std::string& what) {
  if (result == -1) out << "[refused] " << what << "\n";
}

}  // namespace

// --- windows ----------------------------------------------------------------------------------------

void Interpreter::run_open(const Command& c) {
  std::string cls = c.args[0].text;
  // The word `object` must be unquoted. In quotes it is ordinary text and is handled as the text
  // parameter further down.
  if (c.args.size() == 3 && !c.args[1].quoted && c.args[1].text == "object") {
    // A DataStore of the script, the frame or a control as the object parameter.
    PowerObject* o = object_named(c.args[2].text);
    // Checked before anything is queued, so a wrong name stops the script with its line number and
    // the window is not opened.
    if (!o) throw ScriptError(c.line, "open: no DataStore, control or window " + c.args[2].text);
    // Input queued earlier may run before this action and destroy the object, so a reference is
    // kept and looked up again inside the action.
    ObjectRef ref = o->ref();
    act("open " + cls, [ref, cls] {
      // Message is shared by all openings. The text is emptied so that one left by an earlier
      // window is not taken for this window's parameter, nor printed as such on the [open] line.
      Message().StringParm = Value("");
      if (PowerObject* parm = ref.get()) Message().PowerObjectParm = ObjectParm(*parm);
      gnv_ventanas.of_abrir_ventana(cls);
    });
    return;
  }
  if (!c.struct_type.empty()) {
    // A structure travels as the object parameter; the text parameter is "".
    std::shared_ptr<const Structure> parm;
    try {
      parm = build_structure(c.struct_type, c.struct_fields,
                             [this](const std::string& name) { return object_named(name); });
    } catch (const StructError& e) {
      // A StructError has no line number; rethrowing it as ScriptError gives the report the line
      // of the command.
      throw ScriptError(c.line, std::string("open: ") + e.what());
    }
    // The lambda holds its own share of the structure, which keeps it alive until the queued
    // action runs.
    act("open " + cls, [parm, cls] {
      Message().StringParm = Value("");
      Message().PowerObjectParm = ObjectParm(*parm);
      gnv_ventanas.of_abrir_ventana(cls);
    });
    return;
  }
  // Without a parameter the window receives "", not null; an unquoted null sends a null string.
  Value parm = c.args.size() > 1 ? value_of(c.args[1]) : Value("");
  act("open " + cls, [parm, cls] {
    Message().StringParm = parm;
    gnv_ventanas.of_abrir_ventana(cls);
  });
}

void Interpreter::run_close(const Command& c) {
  ObjectRef ref = window_of(c).ref();
  // The action writes to this local by reference, which works because act runs the queue up to and
  // including the action before it returns. If the window is gone by then, the value stays 0 and
  // no refusal is printed.
  int result = 0;
  act("close", [ref, &result] {
    if (auto* w = ref.as<Window>()) result = user::close_from_outside(*w);
  });
  refused(out_, result, "close");
}

void Interpreter::run_event(const Command& c) {
  // The event name is the last argument in both forms: with two arguments the first names a
  // control, with one the event goes to the active window.
  const std::string& name = c.args.back().text;
  ObjectRef ref = c.args.size() == 2 ? control_of(c, c.args[0].text).ref() : window_of(c).ref();
  act("event " + name, [ref, name] {
    if (auto* o = ref.get(); o && !o->is_gone()) o->TriggerEvent(name);
  });
}

void Interpreter::run_resize(const Command& c) {
  ObjectRef ref = window_of(c).ref();
  int width = static_cast<int>(*parse_int(c.args[0].text));
  int height = static_cast<int>(*parse_int(c.args[1].text));
  act("resize", [ref, width, height] {
    if (auto* w = ref.as<Window>(); w && !w->is_closed()) user::resize(*w, width, height);
  });
}

void Interpreter::run_toolbar(const Command& c) {
  Window& w = window_of(c);
  auto* bar = first_control<uo_barra_botones>(w.controls());
  if (!bar) throw ScriptError(c.line, w.ClassName() + " has no toolbar");
  int n = static_cast<int>(*parse_int(c.args[0].text));
  // The button is looked up now, while the line number is at hand; the action only repeats the
  // search for the toolbar.
  if (!bar->boton(n)) throw ScriptError(c.line, "toolbar: " + w.ClassName() + " has no button " + c.args[0].text);
  ObjectRef ref = bar->ref();
  act("toolbar " + c.args[0].text, [ref, n] {
    if (auto* b = ref.as<uo_barra_botones>()) b->user_click_boton(n);
  });
}

void Interpreter::run_tab(const Command& c) {
  auto* tab = dynamic_cast<Tab*>(&control_of(c, c.args[0].text));
  if (!tab) throw ScriptError(c.line, c.args[0].text + " is not a tab control");
  int n = static_cast<int>(*parse_int(c.args[1].text));
  // A page that does not exist is a script error. A page that exists but cannot be selected is a
  // refusal, printed after the action.
  if (!tab->page(n))
    throw ScriptError(c.line, c.args[0].text + " has " + std::to_string(tab->pages().size()) + " pages");
  ObjectRef ref = tab->ref();
  int result = 0;
  act("tab", [ref, n, &result] {
    if (auto* t = ref.as<Tab>()) result = t->user_select(n);
  });
  refused(out_, result, "tab " + c.args[0].text + " " + c.args[1].text);
}

void Interpreter::run_scroll(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  int64_t row = *parse_int(c.args[1].text);
  require_row(c.line, dw, row, c.args[0].text);
  ObjectRef ref = dw.ref();
  int result = 0;
  act("scroll", [ref, row, &result] {
    if (auto* d = ref.as<DataWindow>()) result = d->user_scroll(row);
  });
  refused(out_, result, "scroll " + c.args[0].text + " " + c.args[1].text);
}

// --- keyboard and mouse ------------------------------------------------------------------------------

void Interpreter::run_focus(const Command& c) {
  Control& ctl = control_of(c, c.args[0].text);
  ObjectRef ref = ctl.ref();
  int result = 0;
  if (c.args.size() == 3) {
    // Called only for its check: it throws when the control is not a DataWindow, since a row and a
    // column mean nothing elsewhere.
    datawindow_of(c, c.args[0].text);
    int64_t row = *parse_int(c.args[1].text);
    std::string column = c.args[2].text;
    act("focus", [ref, row, column, &result] {
      if (auto* t = ref.as<Control>()) result = user::focus_cell(*t, row, column);
    });
    refused(out_, result, "focus " + c.args[0].text + " " + c.args[1].text + " " + column);
  } else {
    // Focus on a whole control gives no result to look at, so this form prints no refusal.
    act("focus " + c.args[0].text, [ref] {
      if (auto* t = ref.as<Control>()) t->SetFocus();
    });
  }
}

void Interpreter::run_type(const Command& c) {
  Control* f = GetFocus();
  const std::string text = c.args[0].text;
  // GetFocus may return null. The casts of a null pointer give null too, so having no focus ends
  // in the same error as having it on the wrong kind of control.
  if (!dynamic_cast<DataWindow*>(f) && !dynamic_cast<SingleLineEdit*>(f))
    throw ScriptError(c.line, "type: no edit or DataWindow has the focus");
  ObjectRef ref = f->ref();
  int result = 0;
  act("type", [ref, text, &result] {
    if (auto* dw = ref.as<DataWindow>())
      result = user::type_in_cell(*dw, text);
    else if (auto* e = ref.as<SingleLineEdit>())
      user::type_text(*e, text);
  });
  refused(out_, result, "type");
}

void Interpreter::run_clear(const Command& c) {
  Control* f = GetFocus();
  if (!dynamic_cast<DataWindow*>(f) && !dynamic_cast<SingleLineEdit*>(f))
    throw ScriptError(c.line, "clear: no edit or DataWindow has the focus");
  ObjectRef ref = f->ref();
  int result = 0;
  act("clear", [ref, &result] {
    if (auto* t = ref.as<Control>()) result = user::clear(*t);
  });
  refused(out_, result, "clear");
}

void Interpreter::run_key(const Command& c) {
  Window& w = window_of(c);
  // The key goes to the focused control if that is in the active window. Focus in another window
  // counts as none, and the window itself gets the key.
  PowerObject* target = focused_in(w);
  ObjectRef ref = target ? target->ref() : w.ref();
  KeySpec k = *c.key;
  act("key", [ref, k] {
    if (auto* t = ref.get(); t && !t->is_gone()) press(*t, k);
  });
}

void Interpreter::run_hold(const Command& c) {
  // Changes the key state at once, without queueing input. The keys stay down over the following
  // commands, and Holding puts them back after each mouse action.
  for (Key k : keys_of(*c.key)) script::press_key(k);
}

void Interpreter::run_release(const Command& c) {
  for (Key k : keys_of(*c.key)) script::release_key(k);
}

void Interpreter::run_click(const Command& c) {
  enum class Kind { Single, Double, Right };
  const Kind kind = c.verb == "click" ? Kind::Single : c.verb == "doubleclick" ? Kind::Double : Kind::Right;
  // One number for button and modifiers: 1 left, 2 right, 4 Shift, 8 Control. A right click with
  // Shift and Control gives 2 + 4 + 8 = 14. Alt has no bit here and shows only as a held key.
  const int flags = (kind == Kind::Right ? 2 : 1) | (c.modifiers.flags & keyflags::Shift ? 4 : 0) |
                    (c.modifiers.flags & keyflags::Control ? 8 : 0);
  std::vector<Key> held = keys_of(c.modifiers);
  if (c.args.empty()) {
    // On the window itself, outside its controls.
    ObjectRef ref = window_of(c).ref();
    const char* event = kind == Kind::Single ? "clicked" : kind == Kind::Double ? "doubleclicked" : "rbuttondown";
    act(event, [ref, kind, event, flags, held] {
      // Made inside the action, so input queued earlier does not see these keys, and they are up
      // again before execute drains the queue.
      Holding keys(held);
      if (auto* w = ref.as<Window>(); w && !w->is_closed()) {
        // A double click arrives as clicked and then doubleclicked. The clicked handler may close
        // the window, so the reference is resolved again before the second event.
        if (kind == Kind::Double) w->TriggerEvent("clicked", {Value(flags), Value(0), Value(0)});
        if (auto* again = ref.as<Window>(); again && !again->is_closed())
          again->TriggerEvent(event, {Value(flags), Value(0), Value(0)});
      }
    });
    return;
  }
  Control& ctl = control_of(c, c.args[0].text);
  ObjectRef ref = ctl.ref();
  auto* dw = dynamic_cast<DataWindow*>(&ctl);
  if (c.args.size() == 3 && !dw) throw ScriptError(c.line, c.args[0].text + " is not a DataWindow");
  // Without a row and object the click is on row 0 with an empty object name. Row 0 passes
  // require_row even when the DataWindow has no rows.
  const int64_t row = c.args.size() == 3 ? *parse_int(c.args[1].text) : 0;
  const std::string object = c.args.size() == 3 ? c.args[2].text : "";
  if (dw) require_row(c.line, *dw, row, c.args[0].text);
  const bool button = dw && !object.empty() && dw->Describe(object + ".type") == "button";
  act(c.verb, [ref, kind, row, object, button, held] {
    Holding keys(held);
    Control* t = ref.as<Control>();
    if (!t || t->is_gone()) return;
    if (dynamic_cast<DataWindow*>(t)) {
      // On a button, a single and a double click both become one press; a right click is treated
      // as on any other object.
      if (button && kind != Kind::Right) {
        user::press_button(*t, row, object);
        return;
      }
      if (kind == Kind::Single)
        user::click(*t, row, object);
      else if (kind == Kind::Double)
        user::double_click(*t, row, object);
      else
        user::right_click(*t, row, object);
    } else if (kind == Kind::Single) {
      user::click(*t);
    } else if (kind == Kind::Double) {
      // The first click may destroy the control, so it is looked up again before the double click.
      user::click(*t);
      if (Control* again = ref.as<Control>(); again && !again->is_gone()) user::double_click(*again);
    } else {
      user::perform(t->path() + ".rbuttondown", [t] { t->TriggerEvent("rbuttondown"); });
    }
  });
}

void Interpreter::run_wait(const Command& c) {
  const int64_t ms = c.ms;
  act("wait", [ms] { user::wait(ms); });
}

void Interpreter::run_keep(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[1].text);
  // Read directly, not as queued input, because nothing is done to the window.
  Value item = dw.GetItemString(*parse_int(c.args[2].text), c.args[3].text);
  // Kept values are plain strings, which cannot express null, so a null item stops the script
  // instead of turning into "".
  if (item.is_null())
    throw ScriptError(c.line, "keep: " + c.args[1].text + " " + c.args[2].text + " " + c.args[3].text + " is null");
  // Keeping again under the same name replaces the earlier text.
  kept_[c.args[0].text] = item.as_string();
  out_ << "[keep] " << c.args[0].text << " = " << quote(item.as_string()) << "\n";
}

void Interpreter::run_idle(const Command&) { settle(); }

}  // namespace tq5::cmd
