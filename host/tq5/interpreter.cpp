// The interpreter's core: where the commands come from, the transcript of windows and
// boxes, running a command, and finding the window and controls it acts on. The
// commands themselves are in context.cpp, driving.cpp and observing.cpp.
#include "host/tq5/interpreter.h"

#include <algorithm>
#include <cctype>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/interpreter_support.h"
#include "host/tq5/structures.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fb_transaction.h"

namespace tq5::cmd {

Value value_of(const Arg& a) {
  // Only the bare word null is the null value; "null" in quotes is a text of four letters.
  if (!a.quoted && a.text == "null") return Value::null(ValueType::String);
  return Value(a.text);
}

std::string shown(const Value& v) {
  // Null is printed without quotes, which tells it apart from the quoted text "null".
  if (v.is_null()) return "null";
  return quote(v.type() == ValueType::String ? v.as_string() : v.to_display());
}

// Keeps each transcript entry on one line: a newline becomes the two characters \n and a carriage
// return is dropped, so a Windows line end gives a single \n.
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

std::string box_line(const script::MessageBoxRecord& r) {
  return "[box] " + one_line(r.title) + ": " + one_line(r.text) + " -> " + std::to_string(r.answer);
}

bool iequal(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes its length from a alone and would read
  // past a shorter b. The casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

Control* focused_in(Window& w) {
  Control* f = GetFocus();
  return f && f->owner_window() == &w ? f : nullptr;
}

// Walks the path one name at a time, each looked up in the control found before. For
// "tab_1.tabpage_2.dw_x" it finds tab_1 in the window, tabpage_2 in tab_1 and dw_x in tabpage_2.
// An empty path, an empty name between dots or a name that is no control gives nullptr.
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

void press(PowerObject& target, const KeySpec& k) {
  // The flags hold only Shift and Control, so Alt is passed separately as an extra held key.
  if (k.alt)
    user::press_key(target, k.code, k.flags, {Key::Alt});
  else
    user::press_key(target, k.code, k.flags);
}

void require_row(int line, const DataWindow& dw, int64_t row, const std::string& label) {
  // Only the upper bound is checked; row 0 passes, which run_click needs for a click without a
  // row.
  if (row > dw.RowCount()) throw ScriptError(line, label + " has " + std::to_string(dw.RowCount()) + " rows");
}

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
  // Keeps a reference, so the vector must outlive the source. In run it does, because drive
  // returns before the caller's vector can go away.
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
        // Ends the line on which the last prompt stands.
        if (person_) in_.out_ << "\n";
        return std::nullopt;
      }
      // Counted before parsing, so lines that hold no command count too and reported numbers match
      // the script.
      ++line_;
      // A UTF-8 byte order mark can stand only at the start of the input; left in place it would
      // become part of the first word.
      if (line_ == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
      try {
        if (auto c = parse_line(text, line_)) return c;
      } catch (const ScriptError& e) {
        // In a replay the error goes up and ends the run. For a person it is printed and the loop
        // prompts again, but had_error_ still makes the final result kScriptError.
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
    // Errors raised before this moment are printed first, so the transcript keeps the order in
    // which things happened. The other hooks do the same.
    in_.report_new_errors();
    in_.opened_.push_back(w->ref());
    in_.openings_.push_back({w->ClassName(), Message().StringParm, object_parameter()});
    in_.out_ << "[open] " << w->ClassName() << " " << shown(Message().StringParm) << "\n";
  }
  void object_destroyed(PowerObject& o) override {
    Window* w = o.as_window();
    if (!w) return;
    in_.report_new_errors();
    // The text in Message when the window is destroyed is taken as the window's result.
    in_.last_result_ = Message().StringParm;
    in_.any_closed_ = true;
    in_.out_ << "[close] " << w->ClassName() << " -> " << shown(Message().StringParm) << "\n";
  }

 private:
  Interpreter& in_;
};

Interpreter::Interpreter(std::ostream& out, std::ostream& err, std::string script_name)
    : out_(out), err_(err), script_(std::move(script_name)), observer_(std::make_unique<Observer>(*this)) {
  // Errors recorded before this session are skipped and do not appear in its transcript.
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
  // The hook is removed only if the transaction it was set on is still the current one; otherwise
  // the stored pointer may refer to an object that is gone.
  if (fault_hooked_ && fault_hooked_ == gnv_transaccion.get())
    static_cast<db::FbTransaction*>(fault_hooked_)->on_fault({});
  // These callbacks capture this, so they must not stay installed after the interpreter is gone.
  script::on_message_box({});
  script::on_dialog({});
  user::on_unknown_class({});
  // Another observer may have been installed since, and that one is left alone.
  if (object_observer() == observer_.get()) set_object_observer(nullptr);
}

// --- running ---------------------------------------------------------------------------------

int Interpreter::run_text(std::string_view text) {
  std::vector<Command> commands;
  try {
    // The whole text is parsed before anything runs, so an error on the last line prevents even
    // the first command.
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
  // A person already sees the command he typed, so it is not echoed.
  echo_ = !person;
  return drive(source);
}

int Interpreter::drive(Source& source) {
  // Published so that stay_in, called deep inside a command that opened a modal window, can go on
  // reading from the same place.
  source_ = &source;
  int line = 0;
  for (;;) {
    try {
      std::optional<Command> c = source.next();
      if (!c) break;
      // Other exceptions carry no line, so the last command read here is blamed. For a failure
      // within a modal window that is the command this loop was running, not the one stay_in read.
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
      // Unlike a ScriptError, this ends the session for a person too.
      break;
    }
  }
  report_new_errors();
  out_.flush();
  source_ = nullptr;
  // A command that could not be carried out outweighs a failed expect when both happened.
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
    // Quoted text and a lone "$" are taken literally.
    if (arg.quoted || arg.text.size() < 2 || arg.text[0] != '$') continue;
    auto it = kept_.find(arg.text.substr(1));
    if (it == kept_.end()) throw ScriptError(c.line, "nothing kept as " + arg.text);
    // The text goes in as quoted, so a kept "null" stays a text and is not read as the null value.
    arg = Arg{it->second, true};
  }
  // Comes after the replacement, so the transcript shows the kept text in place of $NAME.
  if (echo_) out_ << "> " << echo(c) << "\n";
  (this->*c.spec->run)(c);
  // Moved only after the handler has run, so an expect still works with the mark left by the one
  // before it.
  if (c.verb == "expect") boxes_checked_ = boxes_.size();
  // With `nowait`, what the action posted stays queued, and the next action or drain runs it.
  if (c.spec->action && !c.nowait)
    settle();
  else
    report_new_errors();
  if (!unknown_classes_.empty()) {
    std::string cls = unknown_classes_.front();
    // Emptied before throwing, so that in a person's session the next command does not fail for
    // the same class. Only the first name is reported.
    unknown_classes_.clear();
    throw ScriptError(
        c.line, "no library registers the class " + cls + " (a line `when " + cls + " return TEXT` stands in for it)");
  }
  // Nothing more can be done once the database connection is gone.
  if (auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get()); t && t->connection_lost())
    throw ScriptError(c.line, "the connection to the database was lost (" + one_line(t->SQLErrText) + ")");
  out_.flush();
}

// Returns as soon as its own action has run. With A left over from a `nowait` and B posted here,
// the loop runs A, then B, and stops; anything B posted waits for settle in execute.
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

// Runs a nested command loop while a modal window is up. Commands come from the same source as in
// drive, so the script simply continues, and the command that opened the window finishes after
// this returns.
void Interpreter::stay_in(Window& w) {
  ObjectRef ref = w.ref();
  // Looked up again on each round, since the last command may have destroyed the window.
  while (Window* live = ref.as<Window>()) {
    if (live->is_closed() || !source_) return;
    std::optional<Command> c = source_->next();
    if (!c) return;
    // In a replay a ScriptError is not caught here and travels up to drive, which ends the run.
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
  // Goes from the newest opening back. References to destroyed windows resolve to null and are
  // passed over, and the frame is skipped because it counts only when nothing else is open.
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
  // errors_seen_ marks how far the shared list has been printed, so repeated calls print each
  // error once.
  for (; errors_seen_ < errors.size(); ++errors_seen_) {
    const RuntimeErrorRecord& e = errors[errors_seen_];
    out_ << "[error] " << e.where << ": " << one_line(e.message) << "\n";
  }
}

void Interpreter::expect(const Command& c, bool held, const std::string& expected, const std::string& found) {
  if (held) return;
  // A failed expect does not throw: the replay goes on, and drive returns kFailed at the end
  // unless a script error occurred too.
  failed_ = true;
  out_ << script_ << ":" << c.line << ": expected " << expected << ", found " << found << "\n";
}

PowerObject* Interpreter::object_named(const std::string& name) const {
  // The script's own DataStores come first, so one named "frame" hides the frame window, and one
  // named like a control hides that control.
  if (auto it = datastores_.find(name); it != datastores_.end()) return it->second.get();
  if (name == "frame") return frame_window();
  Window* w = active_window();
  return w ? find_control(*w, name) : nullptr;
}

std::string Interpreter::object_parameter() {
  const ObjectParm& p = Message().PowerObjectParm;
  // A structure is described by its content, a DataStore by its DataObject, a window by its class
  // and other objects by their path; no parameter gives "".
  if (const Structure* s = p.structure()) return describe_structure(*s);
  if (PowerObject* o = p.object()) {
    if (auto* ds = dynamic_cast<DataStore*>(o)) return "DataStore(" + ds->DataObject() + ")";
    return o->as_window() ? o->ClassName() : o->path();
  }
  return "";
}
}  // namespace tq5::cmd
