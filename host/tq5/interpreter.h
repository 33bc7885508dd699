// Replays a session script against the runtime and writes a transcript of what the
// user would have seen: every window opening and closing, every message box with its
// answer, every runtime error, and what `show` asks for.
//
// The runtime, the host's context and its windows must be set up by the caller (the
// tq5 command connects the database and opens the frame); the interpreter only acts
// and observes. While it exists it owns the runtime's object observer and the
// message-box hook.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/object.h"
#include "common/services.h"
#include "common/value.h"
#include "host/tq5/script.h"

namespace tq5 {
class Window;
class Control;
}  // namespace tq5

namespace tq5::cmd {

// Results of a replay.
inline constexpr int kPassed = 0;       // every expect held
inline constexpr int kFailed = 1;       // an expect did not hold (the replay went on)
inline constexpr int kScriptError = 2;  // a command could not be carried out (the replay stopped)

class Interpreter {
 public:
  // `script_name` prefixes every report ("session.tq5:12: ...").
  Interpreter(std::ostream& out, std::string script_name);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs the commands in order; the queue is drained after each. Returns kPassed,
  // kFailed or kScriptError.
  int run(const std::vector<Command>& commands);
  // Parses and runs a script's text; a line that does not parse is kScriptError and
  // nothing runs.
  int run_text(std::string_view text);

  // The window that commands act on: the last opened window still open, the frame
  // only when nothing else is open; nullptr when none.
  Window* active_window() const;

 private:
  class Observer;
  friend class Observer;

  void execute(const Command& c);
  void act(const std::string& label, std::function<void()> action);
  void report_new_errors();
  void expect(const Command& c, bool held, const std::string& expected, const std::string& found);
  Control& control_of(const Command& c, const std::string& name) const;
  Window& window_of(const Command& c) const;

  std::ostream& out_;
  std::string script_;
  std::unique_ptr<Observer> observer_;
  std::vector<ObjectRef> opened_;  // windows in opening order
  std::vector<script::MessageBoxRecord> boxes_;  // every box shown, in order
  Value last_result_ = Value::null(ValueType::String);
  bool any_closed_ = false;
  size_t errors_seen_ = 0;
  bool failed_ = false;
  std::map<std::string, std::string> kept_;  // texts kept by `keep`, by name
};

}  // namespace tq5::cmd
