// The session script of the tq5 command: what a user does and what he expects to
// see, one command a line. SCRIPT.md describes the language; this header turns a
// script's text into checked commands, so that a bad line is reported before anything
// runs.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"

namespace tq5::cmd {

// One argument as written: `quoted` tells "null" (a word) from "\"null\"" (a text).
struct Arg {
  std::string text;
  bool quoted = false;
  friend bool operator==(const Arg&, const Arg&) = default;
};

// A key as written ("Shift+Ctrl+F5"): its virtual-key code and modifier flags.
struct KeySpec {
  int code = 0;
  int flags = 0;
};

// One action of `when CLASS ...`.
struct WhenAction {
  enum class Kind { Pick, Type, Key, Accept, Cancel, Return, ReturnNull, Close } kind;
  std::string text;  // Type, Return; the key as written for Key
  int64_t row = 0;   // Pick
  KeySpec key;       // Key
};

struct Command {
  int line = 0;
  std::string verb;       // "open", "expect", ...
  std::string what;       // the second word of show/expect ("rows", "value", ...); "" otherwise
  std::vector<Arg> args;  // the arguments after verb (and `what`)
  // Parsed forms, filled where the verb has them.
  std::optional<KeySpec> key;           // key
  std::optional<DateTimeValue> when;  // date
  std::vector<WhenAction> actions;      // when
  // open CLASS struct TYPE FIELD VALUE...: the structure's type and its fields, in order.
  std::string struct_type;
  std::vector<std::pair<std::string, std::string>> struct_fields;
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
// an unterminated quote or an unknown escape.
std::vector<Arg> tokenize(std::string_view line, int line_number = 0);

// The key of a name such as "Enter", "Shift+Tab", "Ctrl+F5", "A", "7"; nullopt when
// not a key.
std::optional<KeySpec> parse_key(std::string_view name);

// "dd/mm/yyyy" and an optional "hh:mm:ss"; nullopt when not a real date and time.
std::optional<DateTimeValue> parse_date(std::string_view date, std::string_view time = "");

// A whole number (optional sign, digits only); nullopt otherwise.
std::optional<int64_t> parse_int(std::string_view text);

// The command on one line, or nullopt for a blank or comment line. Throws ScriptError
// naming the problem (unknown command, wrong arguments).
std::optional<Command> parse_line(std::string_view line, int line_number);

// Every command of a script, in order. Throws the first line's ScriptError.
std::vector<Command> parse_script(std::string_view text);

// Writes a text as the script would ("a \"b\"", with \\ \" \n escaped).
std::string quote(std::string_view text);

}  // namespace tq5::cmd
