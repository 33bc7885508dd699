// Replays a session script against the runtime and writes a transcript of what the
// user would have seen: every window opening and closing, every message box with its
// answer, every runtime error, and what `show` asks for. Errors that stop the replay
// (SCRIPT:LINE: ...) go to the error stream: a command that cannot be carried out, a
// class no library registers, a lost database connection.
//
// The runtime, the host's context and its windows must be set up by the caller (the
// tq5 command connects the database and opens the frame); the interpreter only acts
// and observes. While it exists it owns the runtime's object observer, the message-box
// and dialog hooks and the hook told of unknown classes.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "common/datawindow_control.h"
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
  // `script_name` prefixes every report ("session.tq5:12: ..."); errors go to `err`
  // (to `out` when only one stream is given).
  Interpreter(std::ostream& out, std::ostream& err, std::string script_name);
  Interpreter(std::ostream& out, std::string script_name) : Interpreter(out, out, std::move(script_name)) {}
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs the commands in order; the queue is drained after each action. Returns
  // kPassed, kFailed or kScriptError.
  int run(const std::vector<Command>& commands);
  // Parses and runs a script's text; a line that does not parse is kScriptError and
  // nothing runs.
  int run_text(std::string_view text);
  // Reads commands from `in` and runs each as soon as its line has come. With
  // `person` (a terminal) a prompt goes before each line and a line that does not
  // parse is reported and skipped; otherwise such a line stops the replay.
  int run_stream(std::istream& in, bool person);

  // The window that commands act on: the last opened window still open, the frame
  // only when nothing else is open; nullptr when none.
  Window* active_window() const;

  // The table of commands (commands.cpp).
  static std::span<const CommandSpec> commands();

 private:
  class Observer;
  friend class Observer;
  class Source;
  class ListSource;
  class StreamSource;

  int drive(Source& source);
  void execute(const Command& c);
  // Runs a user action as input after what is queued; then drains the queue unless
  // the command is `nowait`.
  void act(const std::string& label, std::function<void()> action);
  void settle();
  void report_new_errors();
  void expect(const Command& c, bool held, const std::string& expected, const std::string& found);
  // A control of the active window by name or by path ("tab_1.tabpage_2.dw_x").
  Control& control_of(const Command& c, const std::string& name) const;
  DataWindow& datawindow_of(const Command& c, const std::string& name) const;
  // A DataWindow control, or the drop-down child of one of its columns ("dw_1.moneda").
  DataWindowEngine& list_of(const Command& c, const std::string& name) const;
  Window& window_of(const Command& c) const;
  Control& focused_edit(const Command& c) const;
  // The next commands of the script, run inside a modal window until it closes.
  void stay_in(Window& w);
  std::string echo(const Command& c) const;

  // --- the commands (one per entry of the table)
  void run_user(const Command& c);
  void run_company(const Command& c);
  void run_date(const Command& c);
  void run_seed(const Command& c);
  void run_setting(const Command& c);
  void run_context(const Command& c);
  void run_host(const Command& c);
  void run_clipboard(const Command& c);
  void run_choose(const Command& c);
  void run_answer(const Command& c);
  void run_when(const Command& c);
  void run_open(const Command& c);
  void run_close(const Command& c);
  void run_event(const Command& c);
  void run_resize(const Command& c);
  void run_toolbar(const Command& c);
  void run_tab(const Command& c);
  void run_scroll(const Command& c);
  void run_focus(const Command& c);
  void run_type(const Command& c);
  void run_clear(const Command& c);
  void run_key(const Command& c);
  void run_hold(const Command& c);
  void run_release(const Command& c);
  void run_click(const Command& c);
  void run_wait(const Command& c);
  void run_during(const Command& c);
  void run_keep(const Command& c);
  void show_rows(const Command& c);
  void show_graph(const Command& c);
  void show_crosstab(const Command& c);
  void show_windows(const Command& c);
  void show_messages(const Command& c);
  void show_value(const Command& c);
  void show_text(const Command& c);
  void show_clipboard(const Command& c);
  void expect_message(const Command& c);
  void expect_value(const Command& c);
  void expect_rows(const Command& c);
  void expect_result(const Command& c);
  void expect_window(const Command& c);
  void expect_text(const Command& c);
  void expect_title(const Command& c);
  void expect_clipboard(const Command& c);
  void show_property(const Command& c);
  void expect_property(const Command& c);
  void expect_messages(const Command& c);
  void expect_no(const Command& c);
  void show_opened(const Command& c);
  void expect_opened(const Command& c);
  void show_focus(const Command& c);
  void expect_focus(const Command& c);
  void show_row(const Command& c);
  void expect_row(const Command& c);
  void show_selected(const Command& c);
  void expect_selected(const Command& c);
  void show_status(const Command& c);
  void expect_status(const Command& c);
  void show_window(const Command& c);
  void show_calls(const Command& c);
  void show_context(const Command& c);
  void expect_context(const Command& c);
  Value context_now(const Command& c) const;
  void expect_call(const Command& c);
  void show_sql(const Command& c);
  void expect_sql(const Command& c);
  void run_fail(const Command& c);
  void run_datastore(const Command& c);
  void run_row(const Command& c);
  void run_idle(const Command& c);

  // What an object parameter or field names: a DataStore of the script, `frame`, or a
  // control of the active window; nullptr when none.
  PowerObject* object_named(const std::string& name) const;
  // How the transcript shows the object parameter of the message object.
  static std::string object_parameter();
  // A copy of the message object's structure; nullptr when it holds none.
  static std::shared_ptr<const Structure> structure_parameter();
  // The field of a structure that `expect opened` / `expect result` reads.
  Value field_of(const Command& c, const Structure* s, const std::string& field, const std::string& whose) const;

  // What `property` reads: a control's property, a DataWindow's Describe (per row with
  // a row), a toolbar button's ("2.picture").
  std::string property_of(const Command& c, const std::string& control, int64_t row, const std::string& name) const;
  // The lines of `show window`: the title, then each visible text, edit and button.
  std::vector<std::string> window_lines(const Command& c) const;
  // The rows of a read-only query, each row's values joined by "|".
  std::vector<std::string> query(const Command& c, size_t values_end, std::vector<std::string>* columns) const;

  // What a window received when it opened (a stand-in's too).
  struct Opening {
    std::string cls;
    Value text;
    std::string object;                           // the object parameter's class; "" for none
    std::shared_ptr<const Structure> structure;  // a copy of the structure it received
  };
  // The last opening of the class `cls` (any case); nullptr when it never opened.
  const Opening* last_opening(const std::string& cls) const;

  std::ostream& out_;
  std::ostream& err_;
  std::string script_;
  std::unique_ptr<Observer> observer_;
  Source* source_ = nullptr;       // where the commands come from while the replay runs
  bool echo_ = true;               // echo each command (not when a person types them)
  std::vector<ObjectRef> opened_;  // windows in opening order
  std::vector<Opening> openings_;  // what each window received when it opened, in order
  size_t boxes_checked_ = 0;                     // boxes_ shown before the last expect
  std::vector<script::MessageBoxRecord> boxes_;  // every box shown, in order
  Value last_result_ = Value::null(ValueType::String);
  std::shared_ptr<const Structure> last_result_structure_;  // the structure the last close left
  bool any_closed_ = false;
  size_t errors_seen_ = 0;
  bool failed_ = false;
  bool had_error_ = false;                          // a command could not be carried out
  std::map<std::string, std::string> kept_;         // texts kept by `keep`, by name
  std::vector<std::string> unknown_classes_;        // opened by code, registered by no library
  std::map<std::string, DataStoreRef> datastores_;  // made by `datastore`, by name
  void* fault_hooked_ = nullptr;                    // the database transaction told to report faults here
  std::vector<std::string> hosted_;                 // host functions that `host` answers for
  uint64_t calls_after_ = 0;                        // the host's calls before the session (HostCall::order)
};

}  // namespace tq5::cmd
