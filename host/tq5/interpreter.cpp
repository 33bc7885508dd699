#include "host/tq5/interpreter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/structures.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/graph_svg.h"
#include "runtime/db/fb_transaction.h"

namespace tq5::cmd {
namespace {

// A bare `null` stands for the null text; anything else (a quoted "null" too) is text.
Value value_of(const Arg& a) {
  if (!a.quoted && a.text == "null") return Value::null(ValueType::String);
  return Value(a.text);
}

// How the transcript shows a text value: quoted, or null.
std::string shown(const Value& v) {
  if (v.is_null()) return "null";
  return quote(v.type() == ValueType::String ? v.as_string() : v.to_display());
}

std::string one_line(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

// How the transcript shows a message box: "[box] TITLE: TEXT -> ANSWER".
std::string box_line(const script::MessageBoxRecord& r) {
  return "[box] " + one_line(r.title) + ": " + one_line(r.text) + " -> " + std::to_string(r.answer);
}

bool iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool same(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  return a.to_display() == b.to_display();
}

// Depth-first over a window's controls (tab pages and user objects included).
template <class T>
T* first_control(const std::vector<Control*>& controls) {
  for (Control* c : controls) {
    if (T* t = dynamic_cast<T*>(c)) return t;
    if (T* t = first_control<T>(c->controls())) return t;
  }
  return nullptr;
}

Control* focused_in(Window& w) {
  Control* f = GetFocus();
  return f && f->owner_window() == &w ? f : nullptr;
}

// The lookup's search box: the focused edit, sle_buscar, or the first edit.
SingleLineEdit* search_box(Window& w) {
  if (auto* e = dynamic_cast<SingleLineEdit*>(focused_in(w))) return e;
  if (auto* e = w.control<SingleLineEdit>("sle_buscar")) return e;
  return first_control<SingleLineEdit>(w.controls());
}

// A control by name, or by a path of names ("tab_1.tabpage_2.dw_x") each found
// within the one before it; nullptr when there is none.
Control* find_control(Window& w, std::string_view path) {
  PowerObject* at = &w;
  Control* found = nullptr;
  while (!path.empty()) {
    size_t dot = path.find('.');
    std::string_view name = path.substr(0, dot);
    found = name.empty() ? nullptr : dynamic_cast<Control*>(at->find(name));
    if (!found) return nullptr;
    at = found;
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return found;
}

std::string action_text(const WhenAction& a) {
  switch (a.kind) {
    case WhenAction::Kind::Pick:
      return "pick " + std::to_string(a.row);
    case WhenAction::Kind::Type:
      return "type " + quote(a.text);
    case WhenAction::Kind::Key:
      return "key " + a.text;
    case WhenAction::Kind::Click:
      return "click " + a.text;
    case WhenAction::Kind::Accept:
      return "accept";
    case WhenAction::Kind::Cancel:
      return "cancel";
    case WhenAction::Kind::Return:
      return "return " + quote(a.text);
    case WhenAction::Kind::ReturnNull:
      return "return-null";
    case WhenAction::Kind::Close:
      return "close";
    case WhenAction::Kind::Stay:
      return "stay";
  }
  return "";
}

// The keys of a key spec that KeyDown sees while it is held: the key and its modifiers.
std::vector<Key> keys_of(const KeySpec& k) {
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
  explicit Holding(std::vector<Key> keys) : before_(script::held_keys()) {
    for (Key k : keys) script::press_key(k);
  }
  ~Holding() {
    script::release_all_keys();
    for (Key k : before_) script::press_key(k);
  }
  Holding(const Holding&) = delete;
  Holding& operator=(const Holding&) = delete;

 private:
  std::set<Key> before_;
};

// A key press on a control or window; Alt is held for its time (no key flag carries it).
void press(PowerObject& target, const KeySpec& k) {
  if (k.alt)
    user::press_key(target, k.code, k.flags, {Key::Alt});
  else
    user::press_key(target, k.code, k.flags);
}

void refused(std::ostream& out, int result, const std::string& what) {
  if (result == -1) out << "[refused] " << what << "\n";
}

// What `show text` / `expect text` read: a DataWindow's edit text, a control's text.
std::string text_of(Control& ctl) {
  if (auto* dw = dynamic_cast<DataWindow*>(&ctl)) return dw->GetText();
  return ctl.Text();
}

// Stops the command at `line` when `row` is past the DataWindow's last row.
void require_row(int line, const DataWindow& dw, int64_t row, const std::string& label) {
  if (row > dw.RowCount()) throw ScriptError(line, label + " has " + std::to_string(dw.RowCount()) + " rows");
}

}  // namespace

// --- where the commands come from ----------------------------------------------------------------

class Interpreter::Source {
 public:
  virtual ~Source() = default;
  // The next command; nullopt at the end. Throws ScriptError for a line that does not parse.
  virtual std::optional<Command> next() = 0;
  // A person types the commands: errors are reported and the session goes on.
  virtual bool person() const { return false; }
};

class Interpreter::ListSource : public Interpreter::Source {
 public:
  explicit ListSource(const std::vector<Command>& commands) : commands_(commands) {}
  std::optional<Command> next() override {
    if (next_ >= commands_.size()) return std::nullopt;
    return commands_[next_++];
  }

 private:
  const std::vector<Command>& commands_;
  size_t next_ = 0;
};

class Interpreter::StreamSource : public Interpreter::Source {
 public:
  StreamSource(Interpreter& in, std::istream& stream, bool person) : in_(in), stream_(stream), person_(person) {}
  std::optional<Command> next() override {
    std::string text;
    for (;;) {
      if (person_) in_.out_ << "tq5> " << std::flush;
      if (!std::getline(stream_, text)) {
        if (person_) in_.out_ << "\n";
        return std::nullopt;
      }
      ++line_;
      if (line_ == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
      try {
        if (auto c = parse_line(text, line_)) return c;
      } catch (const ScriptError& e) {
        if (!person_) throw;
        in_.err_ << in_.script_ << ":" << e.line() << ": " << e.what() << "\n";
        in_.had_error_ = true;
      }
    }
  }
  bool person() const override { return person_; }

 private:
  Interpreter& in_;
  std::istream& stream_;
  bool person_;
  int line_ = 0;
};

// --- the transcript of windows and boxes ------------------------------------------------------

// Follows windows opening and closing, and message boxes, into the transcript.
class Interpreter::Observer : public ObjectObserver {
 public:
  explicit Observer(Interpreter& in) : in_(in) {}
  void object_created(PowerObject& o) override {
    Window* w = o.as_window();
    if (!w) return;
    in_.report_new_errors();
    in_.opened_.push_back(w->ref());
    in_.openings_.push_back({w->ClassName(), Message().StringParm, object_parameter()});
    in_.out_ << "[open] " << w->ClassName() << " " << shown(Message().StringParm) << "\n";
  }
  void object_destroyed(PowerObject& o) override {
    Window* w = o.as_window();
    if (!w) return;
    in_.report_new_errors();
    in_.last_result_ = Message().StringParm;
    in_.any_closed_ = true;
    in_.out_ << "[close] " << w->ClassName() << " -> " << shown(Message().StringParm) << "\n";
  }

 private:
  Interpreter& in_;
};

Interpreter::Interpreter(std::ostream& out, std::ostream& err, std::string script_name)
    : out_(out), err_(err), script_(std::move(script_name)), observer_(std::make_unique<Observer>(*this)) {
  errors_seen_ = runtime_errors().size();
  set_object_observer(observer_.get());
  script::on_message_box([this](const script::MessageBoxRecord& r) {
    report_new_errors();
    boxes_.push_back(r);
    out_ << box_line(r) << "\n";
  });
  script::on_dialog([this](const script::DialogRecord& r) {
    report_new_errors();
    out_ << "[dialog] " << one_line(r.title) << " -> "
         << (r.answer.confirmed ? quote(r.answer.path) : std::string("cancel")) << "\n";
  });
  user::on_unknown_class([this](std::string_view cls) { unknown_classes_.emplace_back(cls); });
}

Interpreter::~Interpreter() {
  if (fault_hooked_ && fault_hooked_ == gnv_transaccion.get())
    static_cast<db::FbTransaction*>(fault_hooked_)->on_fault({});
  script::on_message_box({});
  script::on_dialog({});
  user::on_unknown_class({});
  if (object_observer() == observer_.get()) set_object_observer(nullptr);
}

// --- running ---------------------------------------------------------------------------------

int Interpreter::run_text(std::string_view text) {
  std::vector<Command> commands;
  try {
    commands = parse_script(text);
  } catch (const ScriptError& e) {
    err_ << script_ << ":" << e.line() << ": " << e.what() << "\n";
    return kScriptError;
  }
  return run(commands);
}

int Interpreter::run(const std::vector<Command>& commands) {
  ListSource source(commands);
  return drive(source);
}

int Interpreter::run_stream(std::istream& in, bool person) {
  StreamSource source(*this, in, person);
  echo_ = !person;
  return drive(source);
}

int Interpreter::drive(Source& source) {
  source_ = &source;
  int line = 0;
  for (;;) {
    try {
      std::optional<Command> c = source.next();
      if (!c) break;
      line = c->line;
      execute(*c);
    } catch (const ScriptError& e) {
      report_new_errors();
      err_ << script_ << ":" << e.line() << ": " << e.what() << "\n";
      had_error_ = true;
      if (source.person()) continue;
      break;
    } catch (const std::exception& e) {
      // The runtime gave up (a modal window nothing closes, an endless queue).
      report_new_errors();
      err_ << script_ << ":" << line << ": " << e.what() << "\n";
      had_error_ = true;
      break;
    }
  }
  report_new_errors();
  out_.flush();
  source_ = nullptr;
  if (had_error_) return kScriptError;
  return failed_ ? kFailed : kPassed;
}

std::string Interpreter::echo(const Command& c) const {
  std::string s = c.nowait ? "nowait " : "";
  if (c.modifiers.flags & keyflags::Shift) s += "Shift+";
  if (c.modifiers.flags & keyflags::Control) s += "Ctrl+";
  if (c.modifiers.alt) s += "Alt+";
  s += c.verb;
  if (!c.what.empty()) s += " " + c.what;
  for (const Arg& arg : c.args) s += " " + (arg.quoted ? quote(arg.text) : arg.text);
  return s;
}

void Interpreter::execute(const Command& written) {
  // A bare $NAME argument stands for the text a `keep` line stored under NAME.
  Command c = written;
  for (Arg& arg : c.args) {
    if (arg.quoted || arg.text.size() < 2 || arg.text[0] != '$') continue;
    auto it = kept_.find(arg.text.substr(1));
    if (it == kept_.end()) throw ScriptError(c.line, "nothing kept as " + arg.text);
    arg = Arg{it->second, true};
  }
  if (echo_) out_ << "> " << echo(c) << "\n";
  (this->*c.spec->run)(c);
  if (c.verb == "expect") boxes_checked_ = boxes_.size();
  if (c.spec->action && !c.nowait)
    settle();
  else
    report_new_errors();
  if (!unknown_classes_.empty()) {
    std::string cls = unknown_classes_.front();
    unknown_classes_.clear();
    throw ScriptError(
        c.line, "no library registers the class " + cls + " (a line `when " + cls + " return TEXT` stands in for it)");
  }
  // Nothing more can be done once the database connection is gone.
  if (auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get()); t && t->connection_lost())
    throw ScriptError(c.line, "the connection to the database was lost (" + one_line(t->SQLErrText) + ")");
  out_.flush();
}

void Interpreter::act(const std::string& label, std::function<void()> action) {
  bool ran = false;
  post_input(label, [&ran, action = std::move(action)] {
    ran = true;
    action();
  });
  // What was queued before (after a `nowait`) runs first, as it would for a person.
  while (!ran && run_one()) {
  }
}

void Interpreter::settle() {
  run_until_idle();
  report_new_errors();
}

void Interpreter::stay_in(Window& w) {
  ObjectRef ref = w.ref();
  while (Window* live = ref.as<Window>()) {
    if (live->is_closed() || !source_) return;
    std::optional<Command> c = source_->next();
    if (!c) return;
    if (!source_->person()) {
      execute(*c);
      continue;
    }
    // A person's mistake inside the window is reported there; he goes on in it.
    try {
      execute(*c);
    } catch (const ScriptError& e) {
      report_new_errors();
      err_ << script_ << ":" << e.line() << ": " << e.what() << "\n";
      had_error_ = true;
    }
  }
}

Window* Interpreter::active_window() const {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
    Window* w = it->as<Window>();
    if (w && !w->is_closed() && w != frame_window()) return w;
  }
  w_marco* f = frame_window();
  return f && !f->is_closed() ? f : nullptr;
}

Window& Interpreter::window_of(const Command& c) const {
  Window* w = active_window();
  if (!w) throw ScriptError(c.line, "no window is open");
  return *w;
}

Control& Interpreter::control_of(const Command& c, const std::string& name) const {
  Window& w = window_of(c);
  Control* ctl = find_control(w, name);
  if (!ctl) throw ScriptError(c.line, "no control " + name + " on " + w.ClassName());
  return *ctl;
}

DataWindow& Interpreter::datawindow_of(const Command& c, const std::string& name) const {
  auto* dw = dynamic_cast<DataWindow*>(&control_of(c, name));
  if (!dw) throw ScriptError(c.line, name + " is not a DataWindow");
  return *dw;
}

void Interpreter::report_new_errors() {
  const auto& errors = runtime_errors();
  for (; errors_seen_ < errors.size(); ++errors_seen_) {
    const RuntimeErrorRecord& e = errors[errors_seen_];
    out_ << "[error] " << e.where << ": " << one_line(e.message) << "\n";
  }
}

void Interpreter::expect(const Command& c, bool held, const std::string& expected, const std::string& found) {
  if (held) return;
  failed_ = true;
  out_ << script_ << ":" << c.line << ": expected " << expected << ", found " << found << "\n";
}

// --- context ---------------------------------------------------------------------------------------

void Interpreter::run_user(const Command& c) { gs_usuario = Value(c.args[0].text); }

void Interpreter::run_company(const Command& c) {
  // The host's change of company: the company's context, then (for a known company
  // and a user) the user's remembered company, committed.
  const Value id(c.args[0].text);
  if (Transaction* t = gnv_transaccion.get()) {
    if (gf_cargar_contexto_empresa(id).as_long() == 1 && !gs_usuario.is_null() &&
        gf_guardar_ultimo_valor(gs_usuario, Value("EMPRESA"), id).as_long() == 1)
      t->COMMIT();
  } else {
    gs_empresa = id;
  }
}

void Interpreter::run_date(const Command& c) { script::set_now(*c.when); }

void Interpreter::run_seed(const Command& c) { script::seed_rand(static_cast<uint64_t>(*parse_int(c.args[0].text))); }

void Interpreter::run_setting(const Command& c) { set_setting(c.args[0].text, value_of(c.args[1])); }

void Interpreter::run_clipboard(const Command& c) { Clipboard(c.args[0].text); }

void Interpreter::run_choose(const Command& c) {
  const Arg& a = c.args[0];
  if (!a.quoted && a.text == "cancel")
    script::answer_dialog(script::DialogAnswer::cancel());
  else
    script::answer_dialog(script::DialogAnswer::choose(a.text));
}

void Interpreter::run_answer(const Command& c) {
  int button = static_cast<int>(*parse_int(c.args.back().text));
  if (c.args.size() == 2)
    script::answer_message_box_when_title(c.args[0].text, button, 1);
  else
    script::answer_message_box(button);
}

void Interpreter::run_when(const Command& c) {
  std::vector<user::Action> actions;
  std::string cls = c.args[0].text;
  const int line = c.line;
  if (!find_class(cls)) {
    // No library has the class yet: a stand-in records how it was opened and leaves
    // what `return` says (else "", as a close does).
    user::Result result = user::Result::cancel();
    std::string answer = "\"\"";
    for (const WhenAction& w : c.actions) {
      switch (w.kind) {
        case WhenAction::Kind::Return:
          result = user::Result::returning(Value(w.text));
          answer = quote(w.text);
          break;
        case WhenAction::Kind::ReturnNull:
          result = user::Result::returning(Value::null(ValueType::String));
          answer = "null";
          break;
        case WhenAction::Kind::Cancel:
        case WhenAction::Kind::Close:
          result = user::Result::cancel();
          answer = "\"\"";
          break;
        default:
          throw ScriptError(line, "when: no library registers " + cls +
                                      "; its stand-in takes only return, return-null, cancel or close");
      }
    }
    user::stub_open(cls, [this, cls, result, answer](const OpenRecord& r) {
      report_new_errors();
      const std::string object = object_parameter();
      openings_.push_back({cls, r.string_parm, object});
      // It closes at once, leaving its result.
      last_result_ = result.kind == user::Result::Kind::Text ? result.text : Value("");
      any_closed_ = true;
      out_ << "[stand-in] " << cls << " " << shown(r.string_parm) << (object.empty() ? "" : " " + object) << " -> "
           << answer << "\n";
      return result;
    });
    return;
  }
  for (const WhenAction& w : c.actions) {
    std::string label = action_text(w);
    actions.push_back([this, w, cls, label, line](Window& win) {
      out_ << "[user] " << cls << ": " << label << "\n";
      switch (w.kind) {
        case WhenAction::Kind::Pick: {
          auto* dw = first_control<DataWindow>(win.controls());
          if (!dw) throw ScriptError(line, "pick: " + win.ClassName() + " has no DataWindow");
          require_row(line, *dw, w.row, "pick: " + dw->name());
          // As a person picks a row: a click on it, which the window answers (a lookup
          // marks the row it returns).
          user::click(*dw, w.row, "");
          break;
        }
        case WhenAction::Kind::Type: {
          SingleLineEdit* e = search_box(win);
          if (!e) throw ScriptError(line, "type: " + win.ClassName() + " has no edit");
          user::type_text(*e, w.text);
          break;
        }
        case WhenAction::Kind::Key: {
          PowerObject* target = focused_in(win);
          press(target ? *target : win, w.key);
          break;
        }
        case WhenAction::Kind::Click: {
          Control* ctl = find_control(win, w.text);
          if (!ctl) throw ScriptError(line, "no control " + w.text + " on " + win.ClassName());
          user::click(*ctl);
          break;
        }
        case WhenAction::Kind::Accept:
          win.TriggerEvent("ue_seleccionar");
          break;
        case WhenAction::Kind::Cancel:
          win.TriggerEvent("ue_cerrar");
          break;
        case WhenAction::Kind::Return:
          CloseWithReturn(win, Value(w.text));
          break;
        case WhenAction::Kind::ReturnNull:
          CloseWithReturn(win, Value::null(ValueType::String));
          break;
        case WhenAction::Kind::Close:
          user::close_from_outside(win);
          break;
        case WhenAction::Kind::Stay:
          stay_in(win);
          break;
      }
    });
  }
  user::when_opens(cls, std::move(actions));
}

// --- windows ----------------------------------------------------------------------------------------

void Interpreter::run_open(const Command& c) {
  std::string cls = c.args[0].text;
  if (c.args.size() == 3 && !c.args[1].quoted && c.args[1].text == "object") {
    // A DataStore of the script, the frame or a control as the object parameter.
    PowerObject* o = object_named(c.args[2].text);
    if (!o) throw ScriptError(c.line, "open: no DataStore, control or window " + c.args[2].text);
    ObjectRef ref = o->ref();
    act("open " + cls, [ref, cls] {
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
      throw ScriptError(c.line, std::string("open: ") + e.what());
    }
    act("open " + cls, [parm, cls] {
      Message().StringParm = Value("");
      Message().PowerObjectParm = ObjectParm(*parm);
      gnv_ventanas.of_abrir_ventana(cls);
    });
    return;
  }
  Value parm = c.args.size() > 1 ? value_of(c.args[1]) : Value("");
  act("open " + cls, [parm, cls] {
    Message().StringParm = parm;
    gnv_ventanas.of_abrir_ventana(cls);
  });
}

void Interpreter::run_close(const Command& c) {
  ObjectRef ref = window_of(c).ref();
  int result = 0;
  act("close", [ref, &result] {
    if (auto* w = ref.as<Window>()) result = user::close_from_outside(*w);
  });
  refused(out_, result, "close");
}

void Interpreter::run_event(const Command& c) {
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
    datawindow_of(c, c.args[0].text);
    int64_t row = *parse_int(c.args[1].text);
    std::string column = c.args[2].text;
    act("focus", [ref, row, column, &result] {
      if (auto* t = ref.as<Control>()) result = user::focus_cell(*t, row, column);
    });
    refused(out_, result, "focus " + c.args[0].text + " " + c.args[1].text + " " + column);
  } else {
    act("focus " + c.args[0].text, [ref] {
      if (auto* t = ref.as<Control>()) t->SetFocus();
    });
  }
}

void Interpreter::run_type(const Command& c) {
  Control* f = GetFocus();
  const std::string text = c.args[0].text;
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
  PowerObject* target = focused_in(w);
  ObjectRef ref = target ? target->ref() : w.ref();
  KeySpec k = *c.key;
  act("key", [ref, k] {
    if (auto* t = ref.get(); t && !t->is_gone()) press(*t, k);
  });
}

void Interpreter::run_hold(const Command& c) {
  for (Key k : keys_of(*c.key)) script::press_key(k);
}

void Interpreter::run_release(const Command& c) {
  for (Key k : keys_of(*c.key)) script::release_key(k);
}

void Interpreter::run_click(const Command& c) {
  enum class Kind { Single, Double, Right };
  const Kind kind = c.verb == "click" ? Kind::Single : c.verb == "doubleclick" ? Kind::Double : Kind::Right;
  const int flags = (kind == Kind::Right ? 2 : 1) | (c.modifiers.flags & keyflags::Shift ? 4 : 0) |
                    (c.modifiers.flags & keyflags::Control ? 8 : 0);
  std::vector<Key> held = keys_of(c.modifiers);
  if (c.args.empty()) {
    // On the window itself, outside its controls.
    ObjectRef ref = window_of(c).ref();
    const char* event = kind == Kind::Single ? "clicked" : kind == Kind::Double ? "doubleclicked" : "rbuttondown";
    act(event, [ref, kind, event, flags, held] {
      Holding keys(held);
      if (auto* w = ref.as<Window>(); w && !w->is_closed()) {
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
  const int64_t row = c.args.size() == 3 ? *parse_int(c.args[1].text) : 0;
  const std::string object = c.args.size() == 3 ? c.args[2].text : "";
  if (dw) require_row(c.line, *dw, row, c.args[0].text);
  const bool button = dw && !object.empty() && dw->Describe(object + ".type") == "button";
  act(c.verb, [ref, kind, row, object, button, held] {
    Holding keys(held);
    Control* t = ref.as<Control>();
    if (!t || t->is_gone()) return;
    if (dynamic_cast<DataWindow*>(t)) {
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
  Value item = dw.GetItemString(*parse_int(c.args[2].text), c.args[3].text);
  if (item.is_null())
    throw ScriptError(c.line, "keep: " + c.args[1].text + " " + c.args[2].text + " " + c.args[3].text + " is null");
  kept_[c.args[0].text] = item.as_string();
  out_ << "[keep] " << c.args[0].text << " = " << quote(item.as_string()) << "\n";
}

// --- observing -----------------------------------------------------------------------------------

void Interpreter::show_windows(const Command&) {
  Window* active = active_window();
  for (Window* w : live_windows()) {
    if (w->is_closed()) continue;
    out_ << "[window] " << (w == active ? "* " : "  ") << w->ClassName() << " " << quote(w->Title()) << "\n";
  }
}

void Interpreter::show_messages(const Command&) {
  for (const auto& b : boxes_) out_ << box_line(b) << "\n";
}

void Interpreter::show_rows(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  int64_t n = dw.RowCount();
  out_ << "[rows] " << c.args[0].text << " (" << dw.DataObject() << "): " << n << (n == 1 ? " row" : " rows") << "\n";
  std::istringstream lines(dw.SaveAsString(SaveAsType::Text));
  std::string line;
  int64_t row = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::replace(line.begin(), line.end(), '\t', '|');
    std::string mark =
        row == 0 ? "    " : std::string(dw.GetRow() == row ? ">" : " ") + (dw.IsSelected(row) ? "*" : " ");
    if (row == 0)
      out_ << "  " << mark << "  " << line << "\n";
    else
      out_ << "  " << mark << row << ": " << line << "\n";
    ++row;
  }
}

namespace {

// "dw_1 (d_x)", or "dw_1" for a DataWindow without a DataObject.
std::string dw_label(const std::string& name, const DataWindow& dw) {
  return name + (dw.DataObject().empty() ? "" : " (" + dw.DataObject() + ")");
}

// A table of sums: the header (the label of the row keys, then the column keys), then
// one line per row key with value_at(row, column) for each column key, null as "".
template <class ValueAt>
void write_grid(std::ostream& out, const std::string& corner, const std::vector<std::string>& rows,
                const std::vector<std::string>& columns, ValueAt value_at) {
  std::string header = corner;
  for (const std::string& k : columns) header += "|" + k;
  out << "      " << header << "\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line = rows[r];
    for (size_t k = 0; k < columns.size(); ++k) {
      const Value& v = value_at(r, k);
      line += "|" + (v.is_null() ? std::string() : v.to_display());
    }
    out << "  " << line << "\n";
  }
}

}  // namespace

// The graph as a table, categories by series; with a file, also drawn into it.
void Interpreter::show_graph(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  const GraphData* g = dw.graph_data();
  if (!g) throw ScriptError(c.line, dw_label(c.args[0].text, dw) + " has no graph");
  out_ << "[graph] " << c.args[0].text << " " << g->object << ": type " << g->type << " ("
       << dw::graph_style_name(g->type) << "), " << g->categories.size()
       << (g->categories.size() == 1 ? " category, " : " categories, ") << g->series.size() << " series\n";
  write_grid(out_, g->category_column, g->categories, g->series,
             [g](size_t k, size_t s) -> const Value& { return g->values[s][k]; });
  if (c.args.size() < 2) return;
  const std::string& file = c.args[1].text;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::ofstream svg(file, std::ios::binary | std::ios::trunc);
  svg << dw::graph_svg(*g);
  if (!svg.flush()) throw ScriptError(c.line, "show graph: cannot write " + file);
  out_ << "[graph] drawn into " << quote(file) << "\n";
}

void Interpreter::show_crosstab(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  const CrosstabData* x = dw.crosstab_data();
  if (!x) throw ScriptError(c.line, dw_label(c.args[0].text, dw) + " is not a crosstab");
  out_ << "[crosstab] " << c.args[0].text << ": " << x->rows.size() << (x->rows.size() == 1 ? " row (" : " rows (")
       << x->row_column << "), " << x->columns.size() << (x->columns.size() == 1 ? " column (" : " columns (")
       << x->column_column << "), sums of " << x->value_column << "\n";
  write_grid(out_, x->row_column, x->rows, x->columns,
             [x](size_t r, size_t k) -> const Value& { return x->values[r][k]; });
}

void Interpreter::show_value(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  out_ << "[value] " << c.args[0].text << " " << c.args[1].text << " " << c.args[2].text << " = "
       << shown(dw.GetItemString(*parse_int(c.args[1].text), c.args[2].text)) << "\n";
}

void Interpreter::show_text(const Command& c) {
  out_ << "[text] " << c.args[0].text << " = " << quote(text_of(control_of(c, c.args[0].text))) << "\n";
}

void Interpreter::show_clipboard(const Command&) { out_ << "[clipboard] " << quote(script::clipboard()) << "\n"; }

void Interpreter::expect_message(const Command& c) {
  std::vector<Arg> a = c.args;
  // The box by position (1 the first of the session, -1 the last), else the last.
  int64_t position = -1;
  if (a.size() == 3 || (a.size() == 2 && !a[0].quoted && parse_int(a[0].text))) {
    position = *parse_int(a[0].text);
    a.erase(a.begin());
  }
  const std::string& text = a.back().text;
  std::string wanted = "message " + (position != -1 ? std::to_string(position) + " " : "") +
                       (a.size() == 2 ? quote(a[0].text) + " " : "") + quote(text);
  const int64_t n = static_cast<int64_t>(boxes_.size());
  const int64_t index = position > 0 ? position - 1 : n + position;
  if (index < 0 || index >= n) {
    expect(c, false, wanted, n == 0 ? "no message box" : std::to_string(n) + " message boxes");
    return;
  }
  const auto& b = boxes_[static_cast<size_t>(index)];
  bool title_ok = a.size() < 2 || b.title == a[0].text;
  expect(c, title_ok && b.text == text, wanted, quote(b.title) + " " + quote(b.text));
}

void Interpreter::expect_messages(const Command& c) {
  const int64_t want = *parse_int(c.args[0].text);
  const int64_t found = static_cast<int64_t>(boxes_.size() - boxes_checked_);
  expect(c, found == want, std::to_string(want) + " message boxes since the last expect", std::to_string(found));
}

void Interpreter::expect_no(const Command& c) {
  if (boxes_.size() == boxes_checked_) return;
  const auto& b = boxes_.back();
  expect(c, false, "no message box since the last expect", quote(b.title) + " " + quote(b.text));
}

void Interpreter::expect_value(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  Value found = dw.GetItemString(*parse_int(c.args[1].text), c.args[2].text);
  Value want = value_of(c.args[3]);
  expect(c, same(found, want), shown(want), shown(found));
}

void Interpreter::expect_rows(const Command& c) {
  DataWindow& dw = datawindow_of(c, c.args[0].text);
  int64_t want = *parse_int(c.args[1].text);
  expect(c, dw.RowCount() == want, std::to_string(want) + " rows", std::to_string(dw.RowCount()));
}

void Interpreter::expect_text(const Command& c) {
  std::string found = text_of(control_of(c, c.args[0].text));
  expect(c, found == c.args[1].text, quote(c.args[1].text), quote(found));
}

void Interpreter::expect_result(const Command& c) {
  Value want = value_of(c.args[0]);
  if (!any_closed_)
    expect(c, false, "result " + shown(want), "no window closed");
  else
    expect(c, same(last_result_, want), "result " + shown(want), shown(last_result_));
}

void Interpreter::expect_title(const Command& c) {
  std::string found = window_of(c).Title();
  expect(c, found == c.args[0].text, "title " + quote(c.args[0].text), quote(found));
}

void Interpreter::expect_window(const Command& c) {
  if (c.args.size() == 1) {
    std::vector<std::string> lines = window_lines(c);
    const std::string quoted = quote(c.args[0].text);
    bool seen = false;
    for (const std::string& l : lines) {
      // Each line ends with the quoted text it shows.
      if (l.size() >= quoted.size() && l.compare(l.size() - quoted.size(), quoted.size(), quoted) == 0) seen = true;
    }
    expect(c, seen, "window showing " + quoted, lines.empty() ? "nothing" : lines.front());
    return;
  }
  bool open = find_window(c.args[0].text) != nullptr;
  bool want = c.args[1].text == "open";
  expect(c, open == want, c.args[0].text + " " + c.args[1].text, open ? "open" : "closed");
}

void Interpreter::expect_clipboard(const Command& c) {
  const std::string& found = script::clipboard();
  expect(c, found == c.args[0].text, "clipboard " + quote(c.args[0].text), quote(found));
}

// --- faults, DataStores, the queue -------------------------------------------------------------

void Interpreter::run_fail(const Command& c) {
  auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get());
  if (!t) throw ScriptError(c.line, "fail: no database is connected");
  const std::string& name = c.args[0].text;
  std::string why;
  const bool known = iequal(name, "commit") || (t->catalogue() && t->catalogue()->find(name)) ||
                     dw::DefinitionRegistry::global().find(name, &why);
  if (!known) throw ScriptError(c.line, "fail: no named statement or DataWindow definition " + name);
  const int nth = c.args.size() > 1 ? static_cast<int>(*parse_int(c.args[1].text)) : 1;
  const int code = c.args.size() > 2 ? static_cast<int>(*parse_int(c.args[2].text)) : -1;
  if (fault_hooked_ != t) {
    t->on_fault([this](const std::string& what, int sqlcode, const std::string& text) {
      report_new_errors();
      out_ << "[fault] " << what << " fails: SQLCODE " << sqlcode << " " << one_line(text) << "\n";
    });
    fault_hooked_ = t;
  }
  t->fail_named(name, nth, std::string(db::kInjectedFailureText), code);
}

void Interpreter::run_datastore(const Command& c) {
  const std::string& name = c.args[0].text;
  DataStoreRef ds;
  try {
    ds = CreateDataStore(c.args[1].text);
  } catch (const RuntimeError& e) {
    throw ScriptError(c.line, std::string("datastore: ") + e.what());
  }
  if (Transaction* t = gnv_transaccion.get()) ds->SetTransObject(t);
  if (auto it = datastores_.find(name); it != datastores_.end()) Destroy(it->second);
  datastores_[name] = ds;
}

void Interpreter::run_row(const Command& c) {
  auto it = datastores_.find(c.args[0].text);
  if (it == datastores_.end() || !it->second.IsValid())
    throw ScriptError(c.line, "row: no DataStore " + c.args[0].text + " (datastore NAME DEFINITION makes one)");
  DataStore& ds = *it->second;
  const int64_t row = ds.InsertRow(0);
  for (size_t i = 1; i + 1 < c.args.size(); i += 2) {
    if (ds.SetItem(row, c.args[i].text, value_of(c.args[i + 1])) != 1)
      throw ScriptError(c.line, "row: " + c.args[0].text + " takes no " + c.args[i + 1].text + " in " + c.args[i].text);
  }
}

void Interpreter::run_idle(const Command&) { settle(); }

PowerObject* Interpreter::object_named(const std::string& name) const {
  if (auto it = datastores_.find(name); it != datastores_.end()) return it->second.get();
  if (name == "frame") return frame_window();
  Window* w = active_window();
  return w ? find_control(*w, name) : nullptr;
}

std::string Interpreter::object_parameter() {
  const ObjectParm& p = Message().PowerObjectParm;
  if (const Structure* s = p.structure()) return describe_structure(*s);
  if (PowerObject* o = p.object()) {
    if (auto* ds = dynamic_cast<DataStore*>(o)) return "DataStore(" + ds->DataObject() + ")";
    return o->as_window() ? o->ClassName() : o->path();
  }
  return "";
}

// --- properties, focus, rows, status ------------------------------------------------------------

namespace {

std::string yes_no(bool b) { return b ? "1" : "0"; }

// Properties that every control answers, by name (any case).
std::optional<std::string> control_property(Control& ctl, std::string_view name) {
  std::string n(name);
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (n == "visible") return yes_no(ctl.Visible());
  if (n == "enabled") return yes_no(ctl.Enabled());
  if (n == "x") return std::to_string(ctl.X());
  if (n == "y") return std::to_string(ctl.Y());
  if (n == "width") return std::to_string(ctl.Width());
  if (n == "height") return std::to_string(ctl.Height());
  if (n == "taborder") return std::to_string(ctl.TabOrder());
  if (n == "text") return text_of(ctl);
  if (n == "checked") {
    if (auto* cb = dynamic_cast<CheckBox*>(&ctl)) return yes_no(cb->Checked());
    if (auto* rb = dynamic_cast<RadioButton*>(&ctl)) return yes_no(rb->Checked());
  }
  if (n == "picturename")
    if (auto* pb = dynamic_cast<PictureButton*>(&ctl)) return pb->PictureName();
  if (n == "dataobject")
    if (auto* dw = dynamic_cast<DataWindow*>(&ctl)) return dw->DataObject();
  if (n == "selectedtab")
    if (auto* tab = dynamic_cast<Tab*>(&ctl)) return std::to_string(tab->SelectedTab());
  return std::nullopt;
}

std::string status_text(DWItemStatus s) {
  switch (s) {
    case DWItemStatus::NotModified:
      return "NotModified!";
    case DWItemStatus::DataModified:
      return "DataModified!";
    case DWItemStatus::New:
      return "New!";
    case DWItemStatus::NewModified:
      return "NewModified!";
  }
  return "";
}

std::string rows_text(const std::vector<int64_t>& rows) {
  if (rows.empty()) return "none";
  std::string out;
  for (int64_t r : rows) out += (out.empty() ? "" : " ") + std::to_string(r);
  return out;
}

std::vector<int64_t> selected_rows(DataWindow& dw) {
  std::vector<int64_t> out;
  for (int64_t r = dw.GetSelectedRow(0); r > 0; r = dw.GetSelectedRow(r)) out.push_back(r);
  return out;
}

}  // namespace

std::string Interpreter::property_of(const Command& c, const std::string& control, int64_t row,
                                     const std::string& name) const {
  Control& ctl = control_of(c, control);
  if (auto* bar = dynamic_cast<uo_barra_botones*>(&ctl)) {
    // "N.picture", "N.tip", "N.text", "N.event": a toolbar button's.
    size_t dot = name.find('.');
    std::optional<int64_t> n = parse_int(name.substr(0, dot));
    if (dot != std::string::npos && n) {
      const BotonBarra* b = bar->boton(static_cast<int>(*n));
      if (!b) throw ScriptError(c.line, control + " has no button " + std::to_string(*n));
      std::string what = name.substr(dot + 1);
      if (what == "picture") return b->imagen;
      if (what == "tip") return b->ayuda;
      if (what == "text") return b->texto;
      if (what == "event") return b->evento;
      throw ScriptError(c.line, "a toolbar button has picture, tip, text and event, not " + what);
    }
  }
  if (auto* dw = dynamic_cast<DataWindow*>(&ctl); dw && (name.find('.') != std::string::npos || row > 0)) {
    require_row(c.line, *dw, row, control);
    return row > 0 ? dw->EvaluateProperty(row, name) : dw->Describe(name);
  }
  if (std::optional<std::string> p = control_property(ctl, name)) return *p;
  throw ScriptError(c.line, "no property " + name + " of " + control);
}

void Interpreter::show_property(const Command& c) {
  const auto& a = c.args;
  const int64_t row = a.size() == 3 ? *parse_int(a[1].text) : 0;
  const std::string& name = a.back().text;
  out_ << "[property] " << a[0].text << (row ? " " + a[1].text : "") << " " << name << " = "
       << quote(property_of(c, a[0].text, row, name)) << "\n";
}

void Interpreter::expect_property(const Command& c) {
  const auto& a = c.args;
  const int64_t row = a.size() == 4 ? *parse_int(a[1].text) : 0;
  const std::string found = property_of(c, a[0].text, row, a[a.size() - 2].text);
  expect(c, found == a.back().text, quote(a.back().text), quote(found));
}

const Interpreter::Opening* Interpreter::last_opening(const std::string& cls) const {
  for (auto it = openings_.rbegin(); it != openings_.rend(); ++it)
    if (iequal(it->cls, cls)) return &*it;
  return nullptr;
}

void Interpreter::show_opened(const Command& c) {
  const std::string& cls = c.args[0].text;
  if (const Opening* o = last_opening(cls))
    out_ << "[opened] " << o->cls << " " << shown(o->text) << (o->object.empty() ? "" : " " + o->object) << "\n";
  else
    out_ << "[opened] " << cls << ": not opened\n";
}

void Interpreter::expect_opened(const Command& c) {
  const std::string& cls = c.args[0].text;
  Value want = value_of(c.args[1]);
  if (const Opening* o = last_opening(cls))
    expect(c, same(o->text, want), cls + " opened with " + shown(want), shown(o->text));
  else
    expect(c, false, cls + " opened with " + shown(want), "not opened");
}

namespace {

// "w_x.dw_1 2 cuenta" for a DataWindow cell, "w_x.sle_1" for another control.
std::string focus_text(Control* f) {
  if (!f) return "none";
  std::string out = f->path();
  if (auto* dw = dynamic_cast<DataWindow*>(f); dw && dw->GetColumn() > 0)
    out += " " + std::to_string(dw->GetRow()) + " " + dw->GetColumnName();
  return out;
}

}  // namespace

void Interpreter::show_focus(const Command&) { out_ << "[focus] " << focus_text(GetFocus()) << "\n"; }

void Interpreter::expect_focus(const Command& c) {
  Control& want = control_of(c, c.args[0].text);
  Control* f = GetFocus();
  bool held = f == &want;
  if (held && c.args.size() == 2) {
    auto* dw = dynamic_cast<DataWindow*>(f);
    held = dw && dw->GetColumnName() == c.args[1].text;
  }
  expect(c, held, "focus on " + c.args[0].text + (c.args.size() == 2 ? " " + c.args[1].text : ""), focus_text(f));
}

void Interpreter::show_row(const Command& c) {
  out_ << "[row] " << c.args[0].text << " = " << datawindow_of(c, c.args[0].text).GetRow() << "\n";
}

void Interpreter::expect_row(const Command& c) {
  const int64_t found = datawindow_of(c, c.args[0].text).GetRow();
  const int64_t want = *parse_int(c.args[1].text);
  expect(c, found == want, "row " + std::to_string(want), std::to_string(found));
}

void Interpreter::show_selected(const Command& c) {
  out_ << "[selected] " << c.args[0].text << " = " << rows_text(selected_rows(datawindow_of(c, c.args[0].text)))
       << "\n";
}

void Interpreter::expect_selected(const Command& c) {
  std::vector<int64_t> want;
  for (size_t i = 1; i < c.args.size(); ++i) want.push_back(*parse_int(c.args[i].text));
  std::vector<int64_t> found = selected_rows(datawindow_of(c, c.args[0].text));
  expect(c, found == want, "selected " + rows_text(want), rows_text(found));
}

namespace {

std::string status_of(const Command& c, DataWindow& dw, int64_t row, const std::string* column) {
  require_row(c.line, dw, row, dw.name());
  if (column && dw.Describe(*column + ".type") != "column")
    throw ScriptError(c.line, dw.name() + " has no column " + *column);
  return status_text(column ? dw.GetItemStatus(row, *column) : dw.GetItemStatus(row, 0));
}

}  // namespace

void Interpreter::show_status(const Command& c) {
  const auto& a = c.args;
  DataWindow& dw = datawindow_of(c, a[0].text);
  const int64_t row = *parse_int(a[1].text);
  const std::string* column = a.size() == 3 ? &a[2].text : nullptr;
  out_ << "[status] " << a[0].text << " " << row << (column ? " " + *column : "") << " = "
       << status_of(c, dw, row, column) << "\n";
}

void Interpreter::expect_status(const Command& c) {
  const auto& a = c.args;
  DataWindow& dw = datawindow_of(c, a[0].text);
  const int64_t row = *parse_int(a[1].text);
  const std::string* column = a.size() == 4 ? &a[2].text : nullptr;
  std::string want = a.back().text;
  if (!want.ends_with("!")) want += "!";
  const std::string found = status_of(c, dw, row, column);
  expect(c, found == want, want, found);
}

// --- the window as the user sees it ----------------------------------------------------------------

std::vector<std::string> Interpreter::window_lines(const Command& c) const {
  Window& w = window_of(c);
  std::vector<std::string> lines{w.ClassName() + " " + quote(w.Title())};
  std::function<void(const std::vector<Control*>&)> walk = [&](const std::vector<Control*>& controls) {
    for (Control* ctl : controls) {
      if (!ctl->Visible()) continue;
      const std::string off = ctl->Enabled() ? "" : " (disabled)";
      if (auto* bar = dynamic_cast<uo_barra_botones*>(ctl)) {
        for (const BotonBarra& b : bar->botones())
          lines.push_back("toolbar " + std::to_string(b.numero) + " " + quote(b.ayuda) + " " + quote(b.texto));
        continue;
      }
      if (auto* tab = dynamic_cast<Tab*>(ctl)) {
        // Only the selected page shows its controls.
        for (TabPage* p : tab->pages())
          lines.push_back("page " + p->name() + (tab->page(tab->SelectedTab()) == p ? " *" : "") + " " +
                          quote(p->Text()));
        if (TabPage* p = tab->page(tab->SelectedTab())) walk(p->controls());
        continue;
      }
      if (dynamic_cast<StaticText*>(ctl))
        lines.push_back("text " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (dynamic_cast<SingleLineEdit*>(ctl))
        lines.push_back("edit " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (auto* cb = dynamic_cast<CheckBox*>(ctl))
        lines.push_back("check " + ctl->name() + off + (cb->Checked() ? " [x] " : " [ ] ") + quote(ctl->Text()));
      else if (auto* rb = dynamic_cast<RadioButton*>(ctl))
        lines.push_back("radio " + ctl->name() + off + (rb->Checked() ? " (o) " : " ( ) ") + quote(ctl->Text()));
      else if (dynamic_cast<CommandButton*>(ctl) || dynamic_cast<PictureButton*>(ctl))
        lines.push_back("button " + ctl->name() + off + " " + quote(ctl->Text()));
      else if (auto* dw = dynamic_cast<DataWindow*>(ctl))
        lines.push_back("list " + ctl->name() + off + " " + std::to_string(dw->RowCount()) + " rows " +
                        quote(dw->DataObject()));
      if (!dynamic_cast<DataWindow*>(ctl)) walk(ctl->controls());
    }
  };
  walk(w.controls());
  return lines;
}

void Interpreter::show_window(const Command& c) {
  std::vector<std::string> lines = window_lines(c);
  out_ << "[window] " << lines.front() << "\n";
  for (size_t i = 1; i < lines.size(); ++i) out_ << "  " << lines[i] << "\n";
}

// --- the database, read only --------------------------------------------------------------------

std::vector<std::string> Interpreter::query(const Command& c, size_t values_end,
                                            std::vector<std::string>* columns) const {
  auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get());
  if (!t) throw ScriptError(c.line, "sql: no database is connected");
  std::vector<Value> values;
  for (size_t i = 1; i < values_end; ++i) values.push_back(value_of(c.args[i]));
  std::vector<std::string> rows;
  std::string error;
  int rc = t->select_read_only(
      c.args[0].text, values,
      [&rows](SqlRow row) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i)
          line += (i ? "|" : "") + (row[i].is_null() ? "null" : row[i].to_display());
        rows.push_back(std::move(line));
        return true;
      },
      columns, error);
  if (rc < 0) throw ScriptError(c.line, "sql: " + one_line(error));
  return rows;
}

void Interpreter::show_sql(const Command& c) {
  std::vector<std::string> columns;
  std::vector<std::string> rows = query(c, c.args.size(), &columns);
  out_ << "[sql] " << rows.size() << (rows.size() == 1 ? " row" : " rows") << "\n";
  std::string header;
  for (size_t i = 0; i < columns.size(); ++i) header += (i ? "|" : "") + columns[i];
  out_ << "    " << header << "\n";
  for (const std::string& r : rows) out_ << "  " << r << "\n";
}

void Interpreter::expect_sql(const Command& c) {
  std::vector<std::string> rows = query(c, c.args.size() - 1, nullptr);
  std::string found;
  for (size_t i = 0; i < rows.size(); ++i) found += (i ? "\n" : "") + rows[i];
  expect(c, found == c.args.back().text, quote(c.args.back().text), quote(found));
}

}  // namespace tq5::cmd
