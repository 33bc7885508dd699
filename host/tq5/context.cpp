// The context commands: the user, company, clock and settings, how boxes, dialogs and
// lookups are answered, injected faults, and the script's DataStores.
#include <memory>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/interpreter.h"
#include "host/tq5/interpreter_support.h"
#include "runtime/core/scripted_user.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/fb_transaction.h"

namespace tq5::cmd {
namespace {

// The lookup's search box: the focused edit, sle_buscar, or the first edit.
SingleLineEdit* search_box(Window& w) {
  // With nothing focused, or something other than an edit, the cast gives null and the search
  // moves on. The result may still be null when the window has no edit, which the caller tests.
  if (auto* e = dynamic_cast<SingleLineEdit*>(focused_in(w))) return e;
  if (auto* e = w.control<SingleLineEdit>("sle_buscar")) return e;
  return first_control<SingleLineEdit>(w.controls());
}

// Gives the label that run_when prints as each action is played. Free text for type and return is
// quoted so that its limits, and an empty text, show in the output.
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

}  // namespace

// run_company reads this user to decide whether to remember the company, so a script that wants it
// remembered names the user first.
void Interpreter::run_user(const Command& c) { gs_usuario = Value(c.args[0].text); }

void Interpreter::run_company(const Command& c) {
  // The host's change of company: the company's context, then (for a known company
  // and a user) the user's remembered company, committed.
  const Value id(c.args[0].text);
  // Without a transaction there is nothing to load from or save to, and the company is simply set.
  if (Transaction* t = gnv_transaccion.get()) {
    // The tests run left to right and stop at the first that fails: nothing is saved unless the
    // context loaded with 1 and a user is set, and the commit comes only after the save also
    // returned 1.
    if (gf_cargar_contexto_empresa(id).as_long() == 1 && !gs_usuario.is_null() &&
        gf_guardar_ultimo_valor(gs_usuario, Value("EMPRESA"), id).as_long() == 1)
      t->COMMIT();
  } else {
    gs_empresa = id;
  }
}

// c.when was filled in by check_date while the line was read, which is why it is dereferenced
// without a test.
void Interpreter::run_date(const Command& c) { script::set_now(*c.when); }

void Interpreter::run_seed(const Command& c) { script::seed_rand(static_cast<uint64_t>(*parse_int(c.args[0].text))); }

void Interpreter::run_setting(const Command& c) { set_setting(c.args[0].text, value_of(c.args[1])); }

void Interpreter::run_clipboard(const Command& c) { Clipboard(c.args[0].text); }

void Interpreter::run_choose(const Command& c) {
  const Arg& a = c.args[0];
  // Only the bare word cancels. A quoted "cancel" is taken as a path of that name.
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

// Nothing is played here: the actions are handed over to run when a window of the class opens.
// Because they outlive this call, the lambdas copy the action, class and line instead of referring
// to the command, and they hold `this`, so the interpreter must outlive them.
void Interpreter::run_when(const Command& c) {
  std::vector<user::Action> actions;
  std::string cls = c.args[0].text;
  const int line = c.line;
  if (!find_class(cls)) {
    // No library has the class yet: a stand-in records how it was opened and leaves
    // what `return` says (else "", as a close does).
    user::Result result = user::Result::cancel();
    // `answer` is the printed form of `result`; each case below sets both so that the output
    // agrees with what the opener receives. When several actions are given the last one counts:
    // `return A cancel` ends as a cancel.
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
    // The checks on the window's contents sit inside the lambda because there is no window to ask
    // until one opens. A ScriptError thrown from here carries the line of the when command.
    actions.push_back([this, w, cls, label, line](Window& win) {
      out_ << "[user] " << cls << ": " << label << "\n";
      switch (w.kind) {
        case WhenAction::Kind::Pick: {
          auto* dw = first_control<DataWindow>(win.controls());
          if (!dw) throw ScriptError(line, "pick: " + win.ClassName() + " has no DataWindow");
          // The row is put to the test before the click, with the script's line and a label for
          // the message.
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
          // Without a focused control the key goes to the window itself.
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
          // Accept and cancel trigger events and do nothing more here; what follows is up to the
          // window's own scripts. Return, by contrast, closes the window directly with its value.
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

// --- faults and DataStores ---------------------------------------------------------------------

void Interpreter::run_fail(const Command& c) {
  // A null transaction and one of another type both come out null from the cast, and both are
  // reported as no database.
  auto* t = dynamic_cast<db::FbTransaction*>(gnv_transaccion.get());
  if (!t) throw ScriptError(c.line, "fail: no database is connected");
  const std::string& name = c.args[0].text;
  std::string why;
  // The name is looked for in turn as commit, in any letter case, then in the transaction's
  // catalogue if it has one, then among the DataWindow definitions. An unknown name stops the
  // script instead of leaving a fault that could never fire.
  const bool known = iequal(name, "commit") || (t->catalogue() && t->catalogue()->find(name)) ||
                     dw::DefinitionRegistry::global().find(name, &why);
  if (!known) throw ScriptError(c.line, "fail: no named statement or DataWindow definition " + name);
  const int nth = c.args.size() > 1 ? static_cast<int>(*parse_int(c.args[1].text)) : 1;
  const int code = c.args.size() > 2 ? static_cast<int>(*parse_int(c.args[2].text)) : -1;
  // The reporting handler is set when the transaction is not the one hooked last, so further fail
  // lines on the same transaction leave it alone and a new connection gets its own.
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
    // The new store is made before the old one of that name is touched, so a definition that
    // cannot be loaded leaves the existing store in place.
    ds = CreateDataStore(c.args[1].text);
  } catch (const RuntimeError& e) {
    throw ScriptError(c.line, std::string("datastore: ") + e.what());
  }
  if (Transaction* t = gnv_transaccion.get()) ds->SetTransObject(t);
  // Reusing a name destroys the store it stood for; other references to that store become invalid
  // with it.
  if (auto it = datastores_.find(name); it != datastores_.end()) Destroy(it->second);
  datastores_[name] = ds;
}

void Interpreter::run_row(const Command& c) {
  auto it = datastores_.find(c.args[0].text);
  // Being in the map is not enough: the store may have been destroyed since, which leaves an entry
  // whose reference is no longer valid.
  if (it == datastores_.end() || !it->second.IsValid())
    throw ScriptError(c.line, "row: no DataStore " + c.args[0].text + " (datastore NAME DEFINITION makes one)");
  DataStore& ds = *it->second;
  // In InsertRow, 0 means after the last row, so rows pile up in script order; the returned number
  // is the one the values are set in.
  const int64_t row = ds.InsertRow(0);
  // Columns sit at odd indexes with their values just after: `row ds a 1 b 2` sets a from 1 and 2,
  // then b from 3 and 4. check_row has already refused a column without a value.
  for (size_t i = 1; i + 1 < c.args.size(); i += 2) {
    // SetItem gives 1 on success; any other result stops the script, naming the value and column.
    if (ds.SetItem(row, c.args[i].text, value_of(c.args[i + 1])) != 1)
      throw ScriptError(c.line, "row: " + c.args[0].text + " takes no " + c.args[i + 1].text + " in " + c.args[i].text);
  }
}

}  // namespace tq5::cmd
