// The session script of the tq5 command: what a user does and what he expects to
// see, one command a line. SCRIPT.md describes the language; this header turns a
// script's text into checked commands, so that a bad line is reported before anything
// runs. Every command is one entry of the table of commands (commands.cpp): its form,
// the checks made when the line is read, and what the interpreter does with it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"

namespace tq5::cmd {

class Interpreter;
struct Command;

// One argument as written: `quoted` tells "null" (a word) from "\"null\"" (a text).
struct Arg {
  std::string text;
  bool quoted = false;
  friend bool operator==(const Arg&, const Arg&) = default;
};

// A key as written ("Shift+Ctrl+F5", "Alt+Numpad7"): its virtual-key code, the modifier
// flags of the key event (Shift, Ctrl) and Alt, which key events carry no flag for (it
// is held for KeyDown during the press).
struct KeySpec {
  int code = 0;
  int flags = 0;
  bool alt = false;
};

// One action of `when CLASS ...`.
struct WhenAction {
  enum class Kind { Pick, Type, Key, Click, Accept, Cancel, Return, ReturnNull, Close, Stay } kind;
  std::string text;  // Type, Return; the key as written for Key; the control for Click
  int64_t row = 0;   // Pick
  KeySpec key;       // Key
};

// One entry of the table of commands.
struct CommandSpec {
  std::string_view name;   // "open"; "show rows" for the forms of show and expect
  std::string_view usage;  // the form, as the error of a wrong line gives it
  size_t min_args = 0;     // arguments after the name
  size_t max_args = 0;
  // Checks made when the line is read (numbers, keys, dates); throws ScriptError.
  void (*check)(Command&) = nullptr;
  void (Interpreter::*run)(const Command&) = nullptr;
  // A user action: `nowait` may prefix it, and the event queue is drained after it.
  bool action = false;
};

// The entry of a command name ("open", "show rows"); nullptr when there is none.
const CommandSpec* find_command(std::string_view name);
// The second words that `show` (or `expect`) takes, in table order.
std::vector<std::string_view> command_forms(std::string_view verb);

struct Command {
  int line = 0;
  std::string verb;       // "open", "expect", ...
  std::string what;       // the second word of show/expect ("rows", "value", ...); "" otherwise
  std::vector<Arg> args;  // the arguments after verb (and `what`)
  const CommandSpec* spec = nullptr;
  bool nowait = false;  // `nowait COMMAND`: the queue is not drained after it
  bool negated = false;  // `expect not ...`: holds where the expect would fail
  KeySpec modifiers;    // `Shift+click ...`: the keys held during a click (code 0)
  // Parsed forms, filled where the verb has them.
  std::optional<KeySpec> key;         // key, hold, release
  std::optional<DateTimeValue> when;  // date
  int64_t ms = 0;                     // wait
  std::vector<WhenAction> actions;    // when
  // open CLASS struct TYPE FIELD VALUE...: the structure's type and its fields, in order.
  std::string struct_type;
  std::vector<std::pair<std::string, std::string>> struct_fields;
  // during CONTROL ROW ACTION...: the action, a command of its own.
  std::shared_ptr<const Command> then;
};

// A line that is not a command; `what` is the message without the location.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Splits a line into arguments: blanks separate, "double quoted" texts may hold blanks
// and the escapes \" \\ \n, `#` outside quotes starts a comment. Throws ScriptError on
// an unterminated quote, an unknown escape, a NUL byte or text that is not UTF-8.
std::vector<Arg> tokenize(std::string_view line, int line_number = 0);

// The key of a name such as "Enter", "Shift+Tab", "Ctrl+F5", "Alt+Add", "A", "7",
// "Numpad7"; nullopt when not a key.
std::optional<KeySpec> parse_key(std::string_view name);

// "dd/mm/yyyy" and an optional "hh:mm:ss" or "hh:mm:ss.mmm"; nullopt when not a real
// date and time.
std::optional<DateTimeValue> parse_date(std::string_view date, std::string_view time = "");

// A whole number (optional sign, digits only); nullopt otherwise.
std::optional<int64_t> parse_int(std::string_view text);

// Seconds as written ("2", "0.25", at most three decimals) in milliseconds; nullopt
// otherwise or when negative.
std::optional<int64_t> parse_seconds(std::string_view text);

// The command on one line, or nullopt for a blank or comment line. Throws ScriptError
// naming the problem (unknown command, wrong arguments).
std::optional<Command> parse_line(std::string_view line, int line_number);

// Every command of a script, in order. Throws the first line's ScriptError.
std::vector<Command> parse_script(std::string_view text);

// Writes a text as the script would ("a \"b\"", with \\ \" \n escaped).
std::string quote(std::string_view text);

// The usage error of a command ("wrong arguments: open CLASS [TEXT]").
[[noreturn]] void wrong_arguments(const Command& c);

}  // namespace tq5::cmd
