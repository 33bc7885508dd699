// The table of commands: every command of the script language, its form, the checks
// made when its line is read, and the interpreter's member that carries it out.
// SCRIPT.md documents each one.
#include <algorithm>
#include <limits>

#include "host/tq5/interpreter.h"
#include "host/tq5/interpreter_support.h"
#include "host/tq5/structures.h"

namespace tq5::cmd {
namespace {

// As a command's greatest argument count this means no upper limit; the rest of the form is then
// up to its check function.
constexpr size_t kAny = std::numeric_limits<size_t>::max();

// Marked noreturn because callers go on to dereference an optional right after testing it: in
// number_arg, `*n` is reached only when parse_int gave a value.
[[noreturn]] void fail(const Command& c, const std::string& what) { throw ScriptError(c.line, what); }

// Turns argument i into a number of at least min, or stops the script. Most checks drop the
// returned value: they want the error at reading time. Run members such as run_seed parse the same
// text again and dereference the result untested, so they depend on this check having passed.
int64_t number_arg(const Command& c, size_t i, std::string_view what, int64_t min) {
  std::optional<int64_t> n = parse_int(c.args[i].text);
  // The lower bound is spelled out only when it is above zero. With min 1 the message says "must
  // be a whole number from 1"; with min 0 it says just "must be a whole number", though a negative
  // such as -3 is refused there too.
  if (!n || *n < min)
    fail(c, std::string(what) + " must be a whole number" + (min > 0 ? " from " + std::to_string(min) : "") +
                ", not \"" + c.args[i].text + "\"");
  return *n;
}

// Takes the argument itself, not its index, so that check_when can pass the operand it has just
// stepped to.
KeySpec key_arg(const Command& c, const Arg& a) {
  std::optional<KeySpec> k = parse_key(a.text);
  if (!k) fail(c, "unknown key \"" + a.text + "\"");
  return *k;
}

// The parsed moment stays in c.when, and run_date dereferences it without a test. The time is
// optional: an empty text is passed for it, and the error message then quotes the date alone.
void check_date(Command& c) {
  c.when = parse_date(c.args[0].text, c.args.size() > 1 ? c.args[1].text : "");
  if (!c.when) fail(c, "not a date: \"" + c.args[0].text + (c.args.size() > 1 ? " " + c.args[1].text : "") + "\"");
}

// Zero is allowed and negatives are not, which lets run_seed cast the number to an unsigned type
// without changing it.
void check_seed(Command& c) { number_arg(c, 0, "the seed", 0); }

// Looks up the host value named by the first argument. An unknown name is answered with the list
// of accepted ones. Shared by the command that sets a value and by those that show or expect one.
const ContextValue& context_arg(const Command& c) {
  const ContextValue* v = find_context_value(c.args[0].text);
  if (!v) fail(c, "context: no host value " + c.args[0].text + " (one of " + context_value_names() + ")");
  return *v;
}

void check_context_name(Command& c) { context_arg(c); }

// The name is settled first, because the kind of the value found decides which texts are accepted
// for it and how the error describes them.
void check_context(Command& c) {
  const ContextValue* v = &context_arg(c);
  if (!context_value_of(*v, c.args[1]))
    fail(c, "context: " + std::string(v->name) + " takes " +
                (v->kind == ContextValue::Kind::Number ? "a whole number" : "true or false") + " or null, not \"" +
                c.args[1].text + "\"");
}

// Host functions are named gf_... and f_...
void check_host(Command& c) {
  const std::string& f = c.args[0].text;
  // A quoted name is refused even when its prefix is right: `host "gf_x" 1` fails where `host gf_x
  // 1` passes.
  if (c.args[0].quoted || !(f.starts_with("gf_") || f.starts_with("f_")))
    fail(c, "host: a host function is named gf_... or f_..., not \"" + f + "\"");
}

// `answer [TITLE] BUTTON|close`: a button's number, or the bare word close.
void check_answer(Command& c) {
  const Arg& last = c.args.back();
  if (last.quoted || last.text != "close") number_arg(c, c.args.size() - 1, "the button", 1);
}

// Turns the words after CLASS into c.actions, in script order, for run_when to replay. The index i
// is shared between the loop and the operand lambda, so an action that takes an operand uses up
// two words and the others one.
void check_when(Command& c) {
  for (size_t i = 1; i < c.args.size(); ++i) {
    // A quoted word becomes empty here and so matches no action: `when w_x "accept"` ends in the
    // unknown action error. Quotes mark text, bare words mark actions.
    const std::string word = c.args[i].quoted ? "" : c.args[i].text;
    // Steps i onto the operand before returning it, so the loop's own increment lands on the next
    // action. In `when w_x pick 3 accept`, pick is at 1, the operand moves i to 2, and the loop
    // goes on at 3 with accept. The operand is taken whatever it says: `type accept` types the
    // word accept.
    auto operand = [&](std::string_view action) -> const Arg& {
      if (i + 1 >= c.args.size()) fail(c, "when: " + std::string(action) + " needs an argument");
      return c.args[++i];
    };
    // Looked at before the next word is decoded, so whatever follows stay is an error, even a
    // second stay.
    if (!c.actions.empty() && c.actions.back().kind == WhenAction::Kind::Stay)
      fail(c, "when: stay must be the last action");
    // The kind given here is a placeholder; each branch below sets its own, and an unknown word
    // throws before the action is stored.
    WhenAction a{WhenAction::Kind::Accept, "", 0, {}};
    if (word == "pick") {
      a.kind = WhenAction::Kind::Pick;
      operand("pick");
      // By now i points at the operand, not at the word pick. Calling operand first is what makes
      // this index right.
      a.row = number_arg(c, i, "pick's row", 1);
    } else if (word == "type") {
      a.kind = WhenAction::Kind::Type;
      a.text = operand("type").text;
    } else if (word == "key") {
      a.kind = WhenAction::Kind::Key;
      a.text = operand("key").text;
      a.key = key_arg(c, c.args[i]);
    } else if (word == "click") {
      a.kind = WhenAction::Kind::Click;
      a.text = operand("click").text;
    } else if (word == "accept") {
      a.kind = WhenAction::Kind::Accept;
    } else if (word == "cancel") {
      a.kind = WhenAction::Kind::Cancel;
    } else if (word == "close") {
      a.kind = WhenAction::Kind::Close;
    } else if (word == "return") {
      a.kind = WhenAction::Kind::Return;
      a.text = operand("return").text;
    } else if (word == "return-null") {
      a.kind = WhenAction::Kind::ReturnNull;
    } else if (word == "stay") {
      a.kind = WhenAction::Kind::Stay;
    } else {
      fail(c, "when: unknown action \"" + c.args[i].text + "\"");
    }
    c.actions.push_back(std::move(a));
  }
}

// open CLASS [TEXT] | open CLASS struct TYPE FIELD VALUE... The fields are checked by
// building the structure once, so that a wrong field stops the script before anything
// runs.
void check_open(Command& c) {
  // Only a bare `struct` selects this form. With quotes, `open w_x "struct"` passes the word as
  // plain text.
  if (c.args.size() >= 2 && !c.args[1].quoted && c.args[1].text == "struct") {
    // CLASS, struct and TYPE are three arguments and each field adds two, so a well-formed line
    // has an odd count: 3 with no fields, 5 with one, 7 with two. An even count means a field
    // without its value.
    if (c.args.size() < 3 || c.args.size() % 2 == 0)
      fail(c, "wrong arguments: open CLASS struct TYPE [FIELD VALUE]...");
    c.struct_type = c.args[2].text;
    // Pairs start at index 3. In `open w_x struct T a 1 b 2` the seven arguments give (a, 1) from
    // 3 and 4, then (b, 2) from 5 and 6.
    for (size_t i = 3; i + 1 < c.args.size(); i += 2) c.struct_fields.emplace_back(c.args[i].text, c.args[i + 1].text);
    try {
      // The structure built here is thrown away; the call is made for the StructError it may
      // raise, which is rethrown below with the script's line number.
      build_structure(c.struct_type, c.struct_fields);
    } catch (const StructError& e) {
      fail(c, std::string("open: ") + e.what());
    }
    return;
  }
  if (c.args.size() >= 2 && !c.args[1].quoted && c.args[1].text == "object") {
    // Only the count is checked. Whether the named object exists is not looked at while the line
    // is read.
    if (c.args.size() != 3) fail(c, "wrong arguments: open CLASS object NAME|frame");
    return;
  }
  // The table sets no upper limit for open because of the struct form, so the limit of CLASS and
  // one TEXT for the plain form is kept here.
  if (c.args.size() > 2) wrong_arguments(c);
}

// Whether a `fail` line names a retrieval: `fail retrieve DEFINITION [N] [SQLCODE]`.
bool fails_retrieval(const Command& c) { return !c.args[0].quoted && c.args[0].text == "retrieve"; }

void check_fail(Command& c) {
  // `fail X 2 -5` has N at index 1 and the code at 2; with the bare word retrieve in front, both
  // move up by one. The least and greatest counts below follow from this index, so the two forms
  // share the rest of the check.
  const size_t first = fails_retrieval(c) ? 2 : 1;  // where N goes
  if (c.args.size() < first || c.args.size() > first + 2) wrong_arguments(c);
  if (c.args.size() > first) number_arg(c, first, "the run", 1);
  if (c.args.size() > first + 1) {
    std::optional<int64_t> code = parse_int(c.args[first + 1].text);
    // Zero and positive codes are refused as well as text that is no number.
    if (!code || *code >= 0)
      fail(c, "fail: the SQLCODE is a negative number, not \"" + c.args[first + 1].text + "\"");
  }
}

void check_row(Command& c) {
  // NAME plus column and value pairs is an odd count. run_row walks the pairs on that footing, and
  // an even count would leave a column with no value.
  if (c.args.size() % 2 == 0) wrong_arguments(c);
}

void check_cell_or_control(Command& c) {
  // A control alone, or a control with both row and column; a row without its column is refused
  // although the table's range of 1 to 3 admits two arguments.
  if (c.args.size() != 1 && c.args.size() != 3) wrong_arguments(c);
  if (c.args.size() == 3) number_arg(c, 1, "the row", 1);
}

// The parsed key is kept in c.key, so key, hold and release all report an unknown key when the
// line is read.
void check_key(Command& c) { c.key = key_arg(c, c.args[0]); }

// No argument, a control, or a control with row and object. Row 0 is accepted here, unlike in the
// focus command, where rows start at 1.
void check_click(Command& c) {
  if (c.args.size() == 2) wrong_arguments(c);
  if (c.args.size() == 3) number_arg(c, 1, "the row", 0);
}

// `during CONTROL ROW ACTION...`: the action is a user action of its own line.
void check_during(Command& c) {
  number_arg(c, 1, "the row", 1);
  std::string line;
  // Rebuilds the action as script text, one space between words. Quoted arguments get their quotes
  // back through quote(); without them the second parse would see bare words, and forms that tell
  // the two apart, such as the struct form of open, would be read differently.
  for (size_t i = 2; i < c.args.size(); ++i) line += (i > 2 ? " " : "") + (c.args[i].quoted ? quote(c.args[i].text) : c.args[i].text);
  std::optional<Command> then;
  try {
    // The action goes through the same parser as a full line and is given the outer line's number,
    // so its errors point at the during line.
    then = parse_line(line, c.line);
  } catch (const ScriptError& e) {
    fail(c, std::string("during: ") + e.what());
  }
  if (then->nowait) fail(c, "during: the action takes no nowait (it runs during the retrieval)");
  // The table's last column decides this. It also rules out nesting, since during is itself not
  // marked as a user action.
  if (!then->spec->action) fail(c, "during: " + then->verb + " is not a user action");
  // Held through a shared pointer to const: copies of the outer command share one parsed action,
  // and none of them can alter it.
  c.then = std::make_shared<const Command>(std::move(*then));
}

// Checks the last argument, which suits forms of different length: index 0 in `toolbar N`, index 1
// in `tab CONTROL N` and `scroll CONTROL ROW`. Numbers start at 1.
void check_first_number(Command& c) { number_arg(c, c.args.size() - 1, "the number", 1); }

void check_resize(Command& c) {
  number_arg(c, 0, "the width", 0);
  number_arg(c, 1, "the height", 0);
}

// The parsed time is stored in c.ms, so the text needs no second parse when the command runs.
void check_wait(Command& c) {
  std::optional<int64_t> ms = parse_seconds(c.args[0].text);
  if (!ms) fail(c, "wait: seconds, as \"2\" or \"0.25\", not \"" + c.args[0].text + "\"");
  c.ms = *ms;
}

void check_keep(Command& c) { number_arg(c, 2, "the row", 1); }

void check_row_arg(Command& c) { number_arg(c, 1, "the row", 1); }

void check_rows(Command& c) { number_arg(c, 1, "the number of rows", 0); }

// With a single argument the line expects a window text, and any text will do. The state word is
// checked only when there are two.
void check_window(Command& c) {
  if (c.args.size() == 2 && c.args[1].text != "open" && c.args[1].text != "closed")
    fail(c, "expect window: \"open\" or \"closed\", not \"" + c.args[1].text + "\"");
}

// `expect message [N] [TITLE] TEXT`: with three arguments, or two whose first is a bare
// whole number, the first is the box's position.
void check_message(Command& c) {
  // Quotes settle the doubtful case of two arguments: `expect message 2 Saved` asks for the second
  // box, while `expect message "2" Saved` treats "2" as a title.
  const bool position = c.args.size() == 3 || (c.args.size() == 2 && !c.args[0].quoted && parse_int(c.args[0].text));
  if (position) {
    std::optional<int64_t> n = parse_int(c.args[0].text);
    // Reached with a quoted or non-numeric first argument only in the three-argument form. Zero is
    // refused in both forms, since positions count from 1 forwards or from -1 backwards.
    if (c.args[0].quoted || !n || *n == 0)
      fail(c, "expect message: the position is a whole number, 1 the first box, -1 the last");
  }
}

void check_count(Command& c) { number_arg(c, 0, "the number", 0); }

void check_no(Command& c) {
  // The command's name in the table is "expect no", so the word message arrives as an ordinary
  // argument and has to be checked by hand.
  if (c.args[0].quoted || c.args[0].text != "message") wrong_arguments(c);
}

// `property CONTROL [ROW] PROPERTY`: a row when there is one more argument than the least.
void check_property(Command& c) {
  // The two property commands differ in length, 2 to 3 arguments for show and 3 to 4 for expect.
  // Comparing with the command's own maximum lets one check serve both; changing those counts in
  // the table changes what is taken for a row.
  if (c.args.size() == c.spec->max_args) number_arg(c, 1, "the row", 1);
}

// Row 0 is a valid expectation here, unlike in the commands that address a cell.
void check_row_count(Command& c) { number_arg(c, 1, "the row", 0); }

void check_selected(Command& c) {
  // The loop may run no times: a control with no rows listed is a valid line.
  for (size_t i = 1; i < c.args.size(); ++i) number_arg(c, i, "the row", 1);
}

bool status_name(std::string_view s) {
  // One trailing exclamation mark is optional, so `New` and `New!` are both accepted. The
  // comparison is case-sensitive: `new` is not.
  if (s.ends_with("!")) s.remove_suffix(1);
  return s == "NotModified" || s == "DataModified" || s == "New" || s == "NewModified";
}

void check_status(Command& c) {
  number_arg(c, 1, "the row", 1);
  // The last argument is a status only for expect. For show it is the row or a column, which must
  // not be held against the status names.
  if (c.verb == "expect" && !status_name(c.args.back().text))
    fail(c, "expect status: NotModified, DataModified, New or NewModified, not \"" + c.args.back().text + "\"");
}

void check_sql(Command& c) {
  if (!c.args[0].quoted) fail(c, c.verb + " sql: the query is a quoted text");
}

}  // namespace

// Mouse and key commands are user actions; so are the commands that act on a window.
std::span<const CommandSpec> Interpreter::commands() {
  using I = Interpreter;
  // Columns are name, form, least and greatest argument count, check, run member, and whether it
  // is a user action; where the last is left out, check_during refuses the command. Checks index
  // their arguments relying on the least count, as check_status reads args[1] with a least of 2,
  // so lower a count only after looking at its check. The table is static because find_command
  // hands out pointers into it.
  static const CommandSpec table[] = {
      // context
      {"user", "user ID", 1, 1, nullptr, &I::run_user},
      {"company", "company ID", 1, 1, nullptr, &I::run_company},
      {"date", "date dd/mm/yyyy [hh:mm:ss[.mmm]]", 1, 2, check_date, &I::run_date},
      {"seed", "seed N", 1, 1, check_seed, &I::run_seed},
      {"setting", "setting NAME VALUE", 2, 2, nullptr, &I::run_setting},
      {"context", "context NAME VALUE", 2, 2, check_context, &I::run_context},
      {"host", "host FUNCTION RESULT [VALUE]...", 2, kAny, check_host, &I::run_host},
      {"clipboard", "clipboard TEXT", 1, 1, nullptr, &I::run_clipboard},
      {"choose", "choose PATH|cancel", 1, 1, nullptr, &I::run_choose},
      {"answer", "answer [TITLE] BUTTON|close", 1, 2, check_answer, &I::run_answer},
      {"when", "when CLASS ACTION...", 2, kAny, check_when, &I::run_when},
      {"fail", "fail STATEMENT|DEFINITION|commit|retrieve DEFINITION [N] [SQLCODE]", 1, 4, check_fail,
       &I::run_fail},
      {"datastore", "datastore NAME DEFINITION", 2, 2, nullptr, &I::run_datastore},
      {"row", "row NAME COLUMN VALUE [COLUMN VALUE]...", 3, kAny, check_row, &I::run_row},
      // windows
      {"open", "open CLASS [TEXT]", 1, kAny, check_open, &I::run_open, true},
      {"close", "close", 0, 0, nullptr, &I::run_close, true},
      {"event", "event [CONTROL] NAME", 1, 2, nullptr, &I::run_event, true},
      {"resize", "resize WIDTH HEIGHT", 2, 2, check_resize, &I::run_resize, true},
      {"toolbar", "toolbar N", 1, 1, check_first_number, &I::run_toolbar, true},
      {"tab", "tab CONTROL N", 2, 2, check_first_number, &I::run_tab, true},
      {"scroll", "scroll CONTROL ROW", 2, 2, check_first_number, &I::run_scroll, true},
      // keyboard and mouse
      {"focus", "focus CONTROL [ROW COLUMN]", 1, 3, check_cell_or_control, &I::run_focus, true},
      {"type", "type TEXT", 1, 1, nullptr, &I::run_type, true},
      {"clear", "clear", 0, 0, nullptr, &I::run_clear, true},
      {"key", "key [Shift+][Ctrl+][Alt+]KEY", 1, 1, check_key, &I::run_key, true},
      {"hold", "hold KEY", 1, 1, check_key, &I::run_hold},
      {"release", "release KEY", 1, 1, check_key, &I::run_release},
      {"click", "[Shift+][Ctrl+][Alt+]click [CONTROL [ROW OBJECT]]", 0, 3, check_click, &I::run_click, true},
      {"doubleclick", "[Shift+][Ctrl+][Alt+]doubleclick [CONTROL [ROW OBJECT]]", 0, 3, check_click, &I::run_click,
       true},
      {"rclick", "[Shift+][Ctrl+][Alt+]rclick [CONTROL [ROW OBJECT]]", 0, 3, check_click, &I::run_click, true},
      {"wait", "wait SECONDS", 1, 1, check_wait, &I::run_wait, true},
      {"during", "during CONTROL ROW ACTION...", 3, kAny, check_during, &I::run_during},
      {"idle", "idle", 0, 0, nullptr, &I::run_idle},
      {"keep", "keep NAME CONTROL ROW COLUMN", 4, 4, check_keep, &I::run_keep},
      // observing
      {"show rows", "show rows CONTROL", 1, 1, nullptr, &I::show_rows},
      {"show graph", "show graph CONTROL [FILE.svg]", 1, 2, nullptr, &I::show_graph},
      {"show crosstab", "show crosstab CONTROL", 1, 1, nullptr, &I::show_crosstab},
      {"show windows", "show windows", 0, 0, nullptr, &I::show_windows},
      {"show messages", "show messages", 0, 0, nullptr, &I::show_messages},
      {"show value", "show value CONTROL ROW COLUMN", 3, 3, check_row_arg, &I::show_value},
      {"show text", "show text CONTROL", 1, 1, nullptr, &I::show_text},
      {"show clipboard", "show clipboard", 0, 0, nullptr, &I::show_clipboard},
      {"expect message", "expect message [N] [TITLE] TEXT", 1, 3, check_message, &I::expect_message},
      {"expect messages", "expect messages N", 1, 1, check_count, &I::expect_messages},
      {"expect no", "expect no message", 1, 1, check_no, &I::expect_no},
      {"expect value", "expect value CONTROL ROW COLUMN TEXT", 4, 4, check_row_arg, &I::expect_value},
      {"expect rows", "expect rows CONTROL N", 2, 2, check_rows, &I::expect_rows},
      {"expect result", "expect result [FIELD] TEXT", 1, 2, nullptr, &I::expect_result},
      {"show window", "show window", 0, 0, nullptr, &I::show_window},
      {"expect window", "expect window CLASS open|closed, or expect window TEXT", 1, 2, check_window,
       &I::expect_window},
      {"expect text", "expect text CONTROL TEXT", 2, 2, nullptr, &I::expect_text},
      {"expect title", "expect title TEXT", 1, 1, nullptr, &I::expect_title},
      {"expect clipboard", "expect clipboard TEXT", 1, 1, nullptr, &I::expect_clipboard},
      {"show property", "show property CONTROL [ROW] PROPERTY", 2, 3, check_property, &I::show_property},
      {"expect property", "expect property CONTROL [ROW] PROPERTY TEXT", 3, 4, check_property, &I::expect_property},
      {"show opened", "show opened CLASS", 1, 1, nullptr, &I::show_opened},
      {"expect opened", "expect opened CLASS [FIELD] TEXT", 2, 3, nullptr, &I::expect_opened},
      {"show focus", "show focus", 0, 0, nullptr, &I::show_focus},
      {"expect focus", "expect focus CONTROL [COLUMN]", 1, 2, nullptr, &I::expect_focus},
      {"show row", "show row CONTROL", 1, 1, nullptr, &I::show_row},
      {"expect row", "expect row CONTROL N", 2, 2, check_row_count, &I::expect_row},
      {"show selected", "show selected CONTROL", 1, 1, nullptr, &I::show_selected},
      {"expect selected", "expect selected CONTROL [ROW]...", 1, kAny, check_selected, &I::expect_selected},
      {"show status", "show status CONTROL ROW [COLUMN]", 2, 3, check_status, &I::show_status},
      {"expect status", "expect status CONTROL ROW [COLUMN] STATUS", 3, 4, check_status, &I::expect_status},
      {"show context", "show context NAME", 1, 1, check_context_name, &I::show_context},
      {"expect context", "expect context NAME TEXT", 2, 2, check_context_name, &I::expect_context},
      {"show calls", "show calls [NAME]", 0, 1, nullptr, &I::show_calls},
      {"expect call", "expect call NAME [ARG]...", 1, kAny, nullptr, &I::expect_call},
      {"show sql", "show sql \"SELECT ...\" [VALUE]...", 1, kAny, check_sql, &I::show_sql},
      {"expect sql", "expect sql \"SELECT ...\" [VALUE]... TEXT", 2, kAny, check_sql, &I::expect_sql},
  };
  return table;
}

// An exact, case-sensitive match over the whole name, so a two-word command is found by "expect
// rows" and not by "expect". Gives null when there is no such command.
const CommandSpec* find_command(std::string_view name) {
  for (const CommandSpec& s : Interpreter::commands())
    if (s.name == name) return &s;
  return nullptr;
}

// Collects the second words that go with a verb, in table order: "show" gives rows, graph,
// crosstab and so on. A one-word command such as wait gives an empty list.
std::vector<std::string_view> command_forms(std::string_view verb) {
  std::vector<std::string_view> out;
  for (const CommandSpec& s : Interpreter::commands()) {
    std::string_view n = s.name;
    // The space after the verb is required so that a mere prefix does not count: "show window" is
    // not a verb of "show windows". The size test comes first and keeps the index within the name.
    if (n.size() > verb.size() && n.starts_with(verb) && n[verb.size()] == ' ') {
      std::string_view form = n.substr(verb.size() + 1);
      if (std::find(out.begin(), out.end(), form) == out.end()) out.push_back(form);
    }
  }
  return out;
}

}  // namespace tq5::cmd
