#include "host/tq5/interpreter.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/structures.h"
#include "runtime/core/scripted_user.h"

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

std::string action_text(const WhenAction& a) {
  switch (a.kind) {
    case WhenAction::Kind::Pick: return "pick " + std::to_string(a.row);
    case WhenAction::Kind::Type: return "type " + quote(a.text);
    case WhenAction::Kind::Key: return "key " + a.text;
    case WhenAction::Kind::Accept: return "accept";
    case WhenAction::Kind::Cancel: return "cancel";
    case WhenAction::Kind::Return: return "return " + quote(a.text);
    case WhenAction::Kind::ReturnNull: return "return-null";
    case WhenAction::Kind::Close: return "close";
  }
  return "";
}

}  // namespace

// Follows windows opening and closing, and message boxes, into the transcript.
class Interpreter::Observer : public ObjectObserver {
 public:
  explicit Observer(Interpreter& in) : in_(in) {}
  void object_created(PowerObject& o) override {
    Window* w = o.as_window();
    if (!w) return;
    in_.report_new_errors();
    in_.opened_.push_back(w->ref());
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

Interpreter::Interpreter(std::ostream& out, std::string script_name)
    : out_(out), script_(std::move(script_name)), observer_(std::make_unique<Observer>(*this)) {
  errors_seen_ = runtime_errors().size();
  set_object_observer(observer_.get());
  script::on_message_box([this](const script::MessageBoxRecord& r) {
    report_new_errors();
    boxes_.push_back(r);
    out_ << "[box] " << one_line(r.title) << ": " << one_line(r.text) << " -> " << r.answer << "\n";
  });
}

Interpreter::~Interpreter() {
  script::on_message_box({});
  if (object_observer() == observer_.get()) set_object_observer(nullptr);
}

int Interpreter::run_text(std::string_view text) {
  try {
    return run(parse_script(text));
  } catch (const ScriptError& e) {
    out_ << script_ << ":" << e.line() << ": " << e.what() << "\n";
    return kScriptError;
  }
}

int Interpreter::run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    try {
      execute(c);
    } catch (const ScriptError& e) {
      out_ << script_ << ":" << e.line() << ": " << e.what() << "\n";
      return kScriptError;
    } catch (const std::exception& e) {
      // The runtime gave up (a modal window nothing closes, an endless queue).
      report_new_errors();
      out_ << script_ << ":" << c.line << ": " << e.what() << "\n";
      return kScriptError;
    }
  }
  report_new_errors();
  return failed_ ? kFailed : kPassed;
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
  Control* ctl = w.control(name);
  if (!ctl) throw ScriptError(c.line, "no control " + name + " on " + w.ClassName());
  return *ctl;
}

void Interpreter::act(const std::string& label, std::function<void()> action) {
  post_input(label, std::move(action));
  run_until_idle();
  report_new_errors();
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

namespace {

DataWindow& as_datawindow(const Command& c, Control& ctl) {
  auto* dw = dynamic_cast<DataWindow*>(&ctl);
  if (!dw) throw ScriptError(c.line, ctl.name() + " is not a DataWindow");
  return *dw;
}

// What `show text` / `expect text` read: a DataWindow's edit text, a control's text.
std::string text_of(Control& ctl) {
  if (auto* dw = dynamic_cast<DataWindow*>(&ctl)) return dw->GetText();
  return ctl.Text();
}

void refused(std::ostream& out, int result, const std::string& what) {
  if (result == -1) out << "[refused] " << what << "\n";
}

}  // namespace

void Interpreter::execute(const Command& written) {
  // A bare $NAME argument stands for the text a `keep` line stored under NAME.
  Command c = written;
  for (Arg& arg : c.args) {
    if (arg.quoted || arg.text.size() < 2 || arg.text[0] != '$') continue;
    auto it = kept_.find(arg.text.substr(1));
    if (it == kept_.end()) throw ScriptError(c.line, "nothing kept as " + arg.text);
    arg = Arg{it->second, true};
  }
  const auto& a = c.args;
  const std::string& v = c.verb;
  out_ << "> " << v;
  if (!c.what.empty()) out_ << " " << c.what;
  for (const Arg& arg : a) out_ << " " << (arg.quoted ? quote(arg.text) : arg.text);
  out_ << "\n";

  if (v == "user") {
    gs_usuario = Value(a[0].text);
  } else if (v == "company") {
    // The host's change of company: the company's context, then (for a known company
    // and a user) the user's remembered company, committed.
    const Value id(a[0].text);
    if (Transaction* t = gnv_transaccion.get()) {
      if (gf_cargar_contexto_empresa(id).as_long() == 1 && !gs_usuario.is_null() &&
          gf_guardar_ultimo_valor(gs_usuario, Value("EMPRESA"), id).as_long() == 1)
        t->COMMIT();
    } else {
      gs_empresa = id;
    }
  } else if (v == "date") {
    script::set_now(*c.when);
  } else if (v == "seed") {
    script::seed_rand(static_cast<uint64_t>(*parse_int(a[0].text)));
  } else if (v == "answer") {
    int button = static_cast<int>(*parse_int(a.back().text));
    if (a.size() == 2)
      script::answer_message_box_when_title(a[0].text, button, 1);
    else
      script::answer_message_box(button);
  } else if (v == "when") {
    std::vector<user::Action> actions;
    std::string cls = a[0].text;
    for (const WhenAction& w : c.actions) {
      std::string label = action_text(w);
      actions.push_back([this, w, cls, label](Window& win) {
        out_ << "[user] " << cls << ": " << label << "\n";
        switch (w.kind) {
          case WhenAction::Kind::Pick: {
            auto* dw = first_control<DataWindow>(win.controls());
            if (!dw) throw RuntimeError("pick: " + win.ClassName() + " has no DataWindow");
            if (w.row > dw->RowCount())
              throw RuntimeError("pick: " + dw->name() + " has " + std::to_string(dw->RowCount()) + " rows");
            dw->ScrollToRow(w.row);
            dw->SelectRow(0, false);
            dw->SelectRow(w.row, true);
            break;
          }
          case WhenAction::Kind::Type: {
            SingleLineEdit* e = search_box(win);
            if (!e) throw RuntimeError("type: " + win.ClassName() + " has no edit");
            user::type_text(*e, w.text);
            break;
          }
          case WhenAction::Kind::Key: {
            PowerObject* target = focused_in(win);
            user::press_key(target ? *target : win, w.key.code, w.key.flags);
            break;
          }
          case WhenAction::Kind::Accept: win.TriggerEvent("ue_seleccionar"); break;
          case WhenAction::Kind::Cancel: win.TriggerEvent("ue_cerrar"); break;
          case WhenAction::Kind::Return: CloseWithReturn(win, Value(w.text)); break;
          case WhenAction::Kind::ReturnNull: CloseWithReturn(win, Value::null(ValueType::String)); break;
          case WhenAction::Kind::Close: user::close_from_outside(win); break;
        }
      });
    }
    user::when_opens(cls, std::move(actions));
  } else if (v == "open") {
    std::string cls = a[0].text;
    if (!c.struct_type.empty()) {
      // A structure travels as the object parameter; the text parameter is "".
      std::shared_ptr<const Structure> parm = build_structure(c.struct_type, c.struct_fields);
      act("open " + cls, [parm, cls] {
        Message().StringParm = Value("");
        Message().PowerObjectParm = ObjectParm(*parm);
        gnv_ventanas.of_abrir_ventana(cls);
      });
      return;
    }
    Value parm = a.size() > 1 ? value_of(a[1]) : Value("");
    act("open " + cls, [parm, cls] {
      Message().StringParm = parm;
      gnv_ventanas.of_abrir_ventana(cls);
    });
  } else if (v == "focus") {
    Control& ctl = control_of(c, a[0].text);
    if (a.size() == 3) {
      DataWindow& dw = as_datawindow(c, ctl);
      int r = user::focus_cell(dw, *parse_int(a[1].text), a[2].text);
      run_until_idle();
      report_new_errors();
      refused(out_, r, "focus " + a[0].text + " " + a[1].text + " " + a[2].text);
    } else {
      ObjectRef ref = ctl.ref();
      act("focus " + a[0].text, [ref] {
        if (auto* t = ref.as<Control>()) t->SetFocus();
      });
    }
  } else if (v == "type") {
    Control* f = GetFocus();
    if (auto* dw = dynamic_cast<DataWindow*>(f)) {
      int r = user::type_in_cell(*dw, a[0].text);
      run_until_idle();
      report_new_errors();
      refused(out_, r, "type");
    } else if (auto* e = dynamic_cast<SingleLineEdit*>(f)) {
      user::type_text(*e, a[0].text);
      run_until_idle();
      report_new_errors();
    } else {
      throw ScriptError(c.line, "type: no edit or DataWindow has the focus");
    }
  } else if (v == "key") {
    Window& w = window_of(c);
    PowerObject* target = focused_in(w);
    user::press_key(target ? *target : w, c.key->code, c.key->flags);
    run_until_idle();
    report_new_errors();
  } else if (v == "click" || v == "doubleclick") {
    Control& ctl = control_of(c, a[0].text);
    bool twice = v == "doubleclick";
    if (a.size() == 3) {
      DataWindow& dw = as_datawindow(c, ctl);
      int64_t row = *parse_int(a[1].text);
      if (twice)
        user::double_click(dw, row, a[2].text);
      else
        user::click(dw, row, a[2].text);
    } else if (twice) {
      user::double_click(ctl);
    } else {
      user::click(ctl);
    }
    run_until_idle();
    report_new_errors();
  } else if (v == "toolbar") {
    Window& w = window_of(c);
    auto* bar = first_control<uo_barra_botones>(w.controls());
    if (!bar) throw ScriptError(c.line, w.ClassName() + " has no toolbar");
    int n = static_cast<int>(*parse_int(a[0].text));
    ObjectRef ref = bar->ref();
    int result = 0;
    act("toolbar " + a[0].text, [ref, n, &result] {
      if (auto* b = ref.as<uo_barra_botones>()) result = b->user_click_boton(n);
    });
    refused(out_, result, "toolbar " + a[0].text + ": no such button");
  } else if (v == "event") {
    ObjectRef ref = window_of(c).ref();
    std::string name = a[0].text;
    act("event " + name, [ref, name] {
      if (auto* w = ref.as<Window>()) w->TriggerEvent(name);
    });
  } else if (v == "close") {
    ObjectRef ref = window_of(c).ref();
    int result = 0;
    act("close", [ref, &result] {
      if (auto* w = ref.as<Window>()) result = user::close_from_outside(*w);
    });
    refused(out_, result, "close");
  } else if (v == "show") {
    if (c.what == "windows") {
      Window* active = active_window();
      for (Window* w : live_windows()) {
        if (w->is_closed()) continue;
        out_ << "[window] " << (w == active ? "* " : "  ") << w->ClassName() << " " << quote(w->Title()) << "\n";
      }
    } else if (c.what == "messages") {
      for (const auto& b : boxes_)
        out_ << "[box] " << one_line(b.title) << ": " << one_line(b.text) << " -> " << b.answer << "\n";
    } else if (c.what == "rows") {
      DataWindow& dw = as_datawindow(c, control_of(c, a[0].text));
      int64_t n = dw.RowCount();
      out_ << "[rows] " << a[0].text << " (" << dw.DataObject() << "): " << n << (n == 1 ? " row" : " rows") << "\n";
      std::istringstream lines(dw.SaveAsString(SaveAsType::Text));
      std::string line;
      int64_t row = 0;
      while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::replace(line.begin(), line.end(), '\t', '|');
        std::string mark = row == 0 ? "    " : std::string(dw.GetRow() == row ? ">" : " ") + (dw.IsSelected(row) ? "*" : " ");
        if (row == 0)
          out_ << "  " << mark << "  " << line << "\n";
        else
          out_ << "  " << mark << row << ": " << line << "\n";
        ++row;
      }
    } else if (c.what == "value") {
      DataWindow& dw = as_datawindow(c, control_of(c, a[0].text));
      out_ << "[value] " << a[0].text << " " << a[1].text << " " << a[2].text << " = "
           << shown(dw.GetItemString(*parse_int(a[1].text), a[2].text)) << "\n";
    } else if (c.what == "text") {
      out_ << "[text] " << a[0].text << " = " << quote(text_of(control_of(c, a[0].text))) << "\n";
    }
  } else if (v == "keep") {
    DataWindow& dw = as_datawindow(c, control_of(c, a[1].text));
    Value item = dw.GetItemString(*parse_int(a[2].text), a[3].text);
    if (item.is_null()) throw ScriptError(c.line, "keep: " + a[1].text + " " + a[2].text + " " + a[3].text + " is null");
    kept_[a[0].text] = item.as_string();
    out_ << "[keep] " << a[0].text << " = " << quote(item.as_string()) << "\n";
  } else if (v == "expect") {
    if (c.what == "message") {
      const std::string& text = a.back().text;
      if (boxes_.empty()) {
        expect(c, false, "message " + quote(text), "no message box");
        return;
      }
      const auto& b = boxes_.back();
      bool title_ok = a.size() < 2 || b.title == a[0].text;
      expect(c, title_ok && b.text == text,
             "message " + (a.size() == 2 ? quote(a[0].text) + " " : "") + quote(text),
             quote(b.title) + " " + quote(b.text));
    } else if (c.what == "value") {
      DataWindow& dw = as_datawindow(c, control_of(c, a[0].text));
      Value found = dw.GetItemString(*parse_int(a[1].text), a[2].text);
      Value want = value_of(a[3]);
      expect(c, same(found, want), shown(want), shown(found));
    } else if (c.what == "rows") {
      DataWindow& dw = as_datawindow(c, control_of(c, a[0].text));
      int64_t want = *parse_int(a[1].text);
      expect(c, dw.RowCount() == want, std::to_string(want) + " rows", std::to_string(dw.RowCount()));
    } else if (c.what == "text") {
      std::string found = text_of(control_of(c, a[0].text));
      expect(c, found == a[1].text, quote(a[1].text), quote(found));
    } else if (c.what == "result") {
      Value want = value_of(a[0]);
      if (!any_closed_)
        expect(c, false, "result " + shown(want), "no window closed");
      else
        expect(c, same(last_result_, want), "result " + shown(want), shown(last_result_));
    } else if (c.what == "title") {
      std::string found = window_of(c).Title();
      expect(c, found == a[0].text, "title " + quote(a[0].text), quote(found));
    } else if (c.what == "window") {
      bool open = find_window(a[0].text) != nullptr;
      bool want = a[1].text == "open";
      expect(c, open == want, a[0].text + " " + a[1].text, open ? "open" : "closed");
    }
  }
}

}  // namespace tq5::cmd
