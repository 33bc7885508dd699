/*
 * Plays one simulated user by writing a script while the interpreter runs it, and checks the
 * database against what the user was told. LineFeed asks next_line() for each line, so a step can
 * look at the windows as the line before left them. Before a step, watch() reads the rows it may
 * change; after it, settle() works out what they should be and the checks compare. The first
 * violation adds an `expect` line to the script and ends the session. With kills, the `state` file
 * carries expectations and unfinished saves to the next life, where resume() checks them.
 */
#include "host/simulate/player.h"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <istream>
#include <streambuf>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "host/tq5/interpreter.h"
#include "host/tq5/script.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fb_transaction.h"

namespace tq5::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibraries[] = {"libtq5ws01.so", "libtq5win02.so"};
// The text of an injected fault that stops the process rather than fail the statement.
constexpr const char* kKillText = "simulated kill";
// Seconds a statement waits for another user's lock.
constexpr int kLockTimeout = 2;
// The users of a session with several: the first is the administrator.
const char* const kUsuarios[] = {"admin", "mlopez", "admin", "cgarcia"};

// User 2 of several gets `session-user2.tq5`, and the third life of a lone user `session-3.tq5`,
// so no life overwrites another's script. The interpreter is given the same name, and
// take_output() looks for it at the start of a failed expect's message.
std::string script_name(const PlayerOptions& o) {
  std::string name = "session";
  if (o.users > 1) name += "-user" + std::to_string(o.user);
  if (o.life > 1) name += "-" + std::to_string(o.life);
  return name + ".tq5";
}

bool write_file(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// One line of a state or result file: words, each written as the script quotes a text.
std::string record(const std::vector<std::string>& words) {
  std::string s;
  for (size_t i = 0; i < words.size(); ++i) s += (i ? " " : "") + cmd::quote(words[i]);
  return s + "\n";
}

// The reverse of record(): a quoted word comes back whole, spaces included. The readers below take
// an exception from here as a broken file.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> w;
  for (const cmd::Arg& a : cmd::tokenize(line)) w.push_back(a.text);
  return w;
}

}  // namespace

Figures& Figures::operator+=(const Figures& o) {
  sessions += o.sessions;
  steps += o.steps;
  faults += o.faults;
  kills += o.kills;
  violations += o.violations;
  errors += o.errors;
  return *this;
}

// The order of the six figures is fixed by read_result(), which reads them by position.
void write_result(const fs::path& file, const PlayerResult& r) {
  const Figures& f = r.figures;
  std::string s = record({"figures", std::to_string(f.sessions), std::to_string(f.steps), std::to_string(f.faults),
                          std::to_string(f.kills), std::to_string(f.violations), std::to_string(f.errors)});
  if (!r.violation.empty()) s += record({"violation", r.violation});
  if (!r.error.empty()) s += record({"error", r.error});
  // Written aside and renamed, so the driver finds either the whole result or none, even if the
  // process ends halfway.
  const fs::path tmp = file.string() + ".tmp";
  if (write_file(tmp, s)) fs::rename(tmp, file);
}

// Gives nothing when the file is missing, a number cannot be read or there is no figures line; the
// driver then reports a player without a result. Lines of another shape are passed over.
std::optional<PlayerResult> read_result(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  PlayerResult r;
  bool figures = false;
  for (std::string line; std::getline(in, line);) {
    try {
      const std::vector<std::string> w = words_of(line);
      if (w.size() == 7 && w[0] == "figures") {
        Figures& f = r.figures;
        f.sessions = std::stoll(w[1]);
        f.steps = std::stoll(w[2]);
        f.faults = std::stoll(w[3]);
        f.kills = std::stoll(w[4]);
        f.violations = std::stoll(w[5]);
        f.errors = std::stoll(w[6]);
        figures = true;
      } else if (w.size() == 2 && w[0] == "violation") {
        r.violation = w[1];
      } else if (w.size() == 2 && w[0] == "error") {
        r.error = w[1];
      }
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  if (!figures) return std::nullopt;
  return r;
}

// --- the stream of lines ------------------------------------------------------------------------

// Hands the interpreter one line at a time, made when it asks for it.
class LineFeed : public std::streambuf {
 public:
  explicit LineFeed(Player& p) : p_(p) {}

 protected:
  // Reached only when the line before has been read to its end, so next_line() is never asked
  // ahead of time. The get area points into `buffer_`, which therefore has to be a member. No
  // further line is reported as the end of the stream, and that ends the session.
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::optional<std::string> l = p_.next_line();
    if (!l) return traits_type::eof();
    buffer_ = *l + "\n";
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  Player& p_;
  std::string buffer_;
};

// --- setting up ------------------------------------------------------------------------------------

Player::Player(const PlayerOptions& o)
    : o_(o),
      rng_(Rng(o.seed).fork(static_cast<uint64_t>(o.user * 100 + o.life))),
      out_(std::make_unique<std::ostringstream>()),
      err_(std::make_unique<std::ostringstream>()) {}

Player::~Player() {
  in_.reset();
  // Windows go before the transaction they may be bound to.
  reset_runtime();
  gnv_transaccion.set(nullptr);
  t_.reset();
}

// Loads the libraries, connects and makes the interpreter, in that order. On failure it returns
// false with the reason in `error`, and run() turns that into the session's error.
bool Player::start(std::string& error) {
  for (const char* name : kLibraries) {
    std::string why;
    if (load_class_library((o_.lib_dir / name).string(), &why) < 0) {
      error = "cannot load " + (o_.lib_dir / name).string() + ": " + why;
      return false;
    }
  }
  try {
    HostStartup host = host_startup(o_.host_dir);
    db::ConnectionSettings settings;
    settings.database = o_.database;
    // With several users a lock may belong to a user who waits for a turn, and that turn comes
    // only after this one ends. Without a limit both could wait for each other.
    settings.lock_timeout = kLockTimeout;
    t_ = db::FbTransaction::connect(settings);
    t_->set_catalogue(host.catalogue);
    // What each step sends tells whether a save reached its COMMIT.
    t_->set_logging(true);
    gnv_transaccion.set(t_.get());
    if (!start_key_generator(*t_)) {
      error = "sec_nuevo_id could not be read";
      return false;
    }
    t_->COMMIT();
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  in_ = std::make_unique<cmd::Interpreter>(*out_, *err_, script_name(o_));
  return true;
}

// Fills the lists from which the steps pick valid values. A query that fails leaves its list
// empty, so whoever picks from one has to test for that first.
void Player::load_company(const std::string& id) {
  company_ = CompanyData{};
  company_.id = id;
  std::string error;
  const std::vector<std::string> p{id};
  // The first column becomes the key and the others the row, which is why the code is selected
  // twice here and in the NIT query.
  if (auto rows = read_query(*t_,
                             "SELECT cuenta, cuenta FROM cuentas_contables WHERE idf_empresa = ? AND "
                             "COALESCE(totalizadora, 'N') <> 'S' AND COALESCE(bloqueada, 'N') <> 'S' ORDER BY 1",
                             p, error))
    for (const auto& [code, row] : *rows) company_.accounts.push_back(code);
  // The fields are filled by position: `r[0]` is `nombre` and `r[9]` is `requiere_valor`. A column
  // added in between shifts all that follow it.
  if (auto rows = read_query(*t_,
                             "SELECT id_documento, nombre, COALESCE(forma_que_afecta_iva, ''), COALESCE(base_cxx, ''), "
                             "COALESCE(usa_nit, ''), COALESCE(requiere_nit, ''), COALESCE(usa_serie, ''), "
                             "COALESCE(requiere_serie, ''), COALESCE(usa_numero, ''), COALESCE(requiere_numero, ''), "
                             "COALESCE(requiere_valor, '') FROM tipos_de_documento WHERE idf_empresa = ? AND "
                             "COALESCE(estado, 'A') = 'A' ORDER BY 1",
                             p, error))
    for (const auto& [tid, r] : *rows)
      company_.types.push_back({tid, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]});
  if (auto rows =
          read_query(*t_, "SELECT nit, nit FROM clientes_y_proveedores WHERE idf_empresa = ? ORDER BY 1", p, error))
    for (const auto& [nit, row] : *rows) company_.nits.push_back(nit);
}

// Starts up, takes over the state of a killed life, lets the interpreter draw lines until
// next_line() has no more, and then gathers the outcome. When a kill strikes, this never returns;
// the fault hook writes the files instead.
PlayerResult Player::run() {
  std::string error;
  if (!start(error)) {
    result_.error = error;
    result_.figures.errors = 1;
    return result_;
  }
  if (o_.kill) install_kill_hook();
  // After a kill: what the life before left (its figures, what it told the user, the
  // save it was making), checked by the first step.
  if (o_.life > 1 && !read_state(pending_, error)) {
    result_.error = error;
    result_.figures.errors = 1;
    return result_;
  }
  LineFeed feed(*this);
  std::istream in(&feed);
  const int rc = in_->run_stream(in, false);
  // An interpreter that stops by itself does not ask for another line, so the output of its last
  // one is still waiting here.
  take_output();
  // The interpreter's own message becomes the error only if the simulation has not set a more
  // exact one.
  if (rc == cmd::kScriptError && error_.empty()) {
    error_ = err_->str();
    while (!error_.empty() && error_.back() == '\n') error_.pop_back();
    if (error_.empty()) error_ = "the session stopped";
  }
  // violation() counts up when it adds its expect line, and take_output() counts down when that
  // line fails. A count left over means that the line held.
  if (confirm_failures_ > 0 && error_.empty())
    error_ = "the check's expect line held when it ran: the simulation misread what it checked (" + violation_ + ")";
  result_.figures.steps = steps_done_;
  result_.violation = violation_;
  result_.error = error_;
  result_.figures.violations += violation_.empty() ? 0 : 1;
  result_.figures.errors += error_.empty() ? 0 : 1;
  write_files();
  return result_;
}

void Player::write_files() {
  std::string script;
  for (const std::string& l : script_) script += l + "\n";
  write_file(o_.folder / script_name(o_), script);
  write_file(o_.folder / (script_name(o_) + ".out"), transcript_ + err_->str());
}

// --- the lines ------------------------------------------------------------------------------------

void Player::line(std::string text) { (target_ ? *target_ : queue_).push_back({std::move(text), {}}); }

// Queues a function instead of a line. It runs when its turn comes, after the lines queued before
// it, and can therefore choose what to do from the windows as they are then.
void Player::then(std::function<void()> f) { (target_ ? *target_ : queue_).push_back({"", std::move(f)}); }

void Player::comment(const std::string& text) { line("# " + text); }

std::string Player::text(const std::string& s) const { return cmd::quote(s); }

// A generated key differs from one run to the next, so the script must not contain it literally.
// Where keep() has named it, the name is used, as in `$k1`; any other text is quoted.
std::string Player::arg(const std::string& s) const {
  auto it = kept_.find(s);
  return it != kept_.end() ? "$" + it->second : cmd::quote(s);
}

// The first key kept adds a line such as `keep k1 CONTROL 1 COLUMN`, and from then on arg() writes
// `$k1` for it. Empty keys, keys already named and values that are not generated keys are left
// alone.
void Player::keep(const std::string& key, const std::string& control, int64_t row, const std::string& column) {
  if (key.empty() || kept_.count(key) || !generated_key(key)) return;
  const std::string name = "k" + std::to_string(++kept_count_);
  kept_[key] = name;
  line("keep " + name + " " + control + " " + std::to_string(row) + " " + column);
}

// Asks for the focus, looks whether the cell was reached, and tries once more. If a message or a
// refused edit still holds the focus elsewhere, `then_do` is dropped, so that nothing is typed
// into the wrong cell.
void Player::at_cell(const std::string& control, int64_t row, const std::string& column,
                     std::function<void()> then_do) {
  const std::string focus = "focus " + control + " " + std::to_string(row) + " " + column;
  // The window is looked up again at each call, because a line run in between may have closed it.
  auto reached = [this, control, row, column] {
    Window* w = in_->active_window();
    DataWindow* d = w ? w->find_as<DataWindow>(control) : nullptr;
    return d && GetFocus() == d && d->GetRow() == row && d->GetColumnName() == column;
  };
  line(focus);
  then([this, focus, reached, then_do] {
    if (reached()) {
      then_do();
      return;
    }
    // Once the control has the focus, focusing the cell again only moves to it.
    line(focus);
    then([reached, then_do] {
      if (reached()) then_do();
    });
  });
}

void Player::name_step(const char* name) {
  step_name_ = name;
  comment("step " + std::to_string(steps_done_) + ": " + step_name_);
}

void Player::type_into(const std::string& control, int64_t row, const std::string& column, const std::string& typed,
                       bool clear) {
  at_cell(control, row, column, [this, typed, clear] {
    if (clear) line("clear");
    line("type " + text(typed));
    line("key Tab");
  });
}

// Corrects an edit that the last step left refused, since the focus would stay in that cell. It
// acts only if the output shows a refusal and the cell's text differs from its stored item. The
// item's own value is typed back, except that an account or NIT is picked from the company's lists
// and an empty amount becomes 1.
bool Player::repair_refused_edit() {
  if (last_step_output_.find("[refused]") == std::string::npos) return false;
  auto* d = dynamic_cast<DataWindow*>(GetFocus());
  if (!d || d->GetRow() < 1 || d->GetColumnName().empty()) return false;
  const std::string column = d->GetColumnName();
  const Value item = d->GetItem(d->GetRow(), column);
  if (d->GetText() == (item.is_null() ? "" : item.to_display())) return false;
  std::string value = item.is_null() ? "" : item.to_display();
  if (column == "cuenta" && !company_.accounts.empty()) value = rng_.pick(company_.accounts);
  if ((column == "debe" || column == "haber") && value.empty()) value = "1";
  if (column == "nit" && !company_.nits.empty()) value = rng_.pick(company_.nits);
  comment("the refused edit is put right");
  // Taking the edit may store it (an access level is stored as it is taken).
  edit_taken_ = true;
  line("clear");
  if (!value.empty()) line("type " + text(value));
  line("key Tab");
  return true;
}

// Takes from the queue first, then ends the step in progress, then begins the next, until all
// steps are done. `stop_` is tested only once the queue is empty, so the comment and expect line
// of a violation still reach the interpreter.
std::optional<std::string> Player::next_line() {
  take_output();
  for (;;) {
    if (!queue_.empty()) {
      Item item = std::move(queue_.front());
      queue_.pop_front();
      if (item.f) {
        // What the function queues goes to the front, in order. If the queue holds f and B, and f
        // adds A1 and A2, the next lines are A1, A2, B; added at the back, they would run after B.
        std::deque<Item> more;
        target_ = &more;
        try {
          item.f();
        } catch (const std::exception& e) {
          error_ = std::string("the simulation failed: ") + e.what();
          stop_ = true;
        }
        target_ = nullptr;
        queue_.insert(queue_.begin(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        continue;
      }
      // Recorded before it is run, so the script written by a kill contains the line during which
      // the kill fell.
      script_.push_back(item.line);
      return item.line;
    }
    if (stop_) return std::nullopt;
    if (in_step_) {
      in_step_ = false;
      // Ending a step may queue lines of its own, such as a violation's, so the loop looks at the
      // queue again before anything else.
      end_step();
      continue;
    }
    if (steps_done_ >= o_.steps) return std::nullopt;
    in_step_ = true;
    begin_step();
  }
}

// Empties the interpreter's output into the transcript and turns its marked lines into facts for
// the checks: boxes, opened and closed windows, registrations, faults and failed expects. It runs
// before the next line is chosen, so those facts are up to date when a step decides.
void Player::take_output() {
  last_output_ = out_->str();
  last_step_output_ += last_output_;
  out_->str("");
  out_->clear();
  transcript_ += last_output_;
  std::istringstream lines(last_output_);
  const std::string failed = script_name(o_) + ":";
  for (std::string l; std::getline(lines, l);) {
    if (l.starts_with("[box] ")) {
      // A line `[box] Error: No hay saldo -> 1` gives title `Error`, text `No hay saldo` and
      // answer `1`. The last arrow is the one used, so an arrow inside the text does no harm.
      const size_t colon = l.find(": ", 6);
      const size_t arrow = l.rfind(" -> ");
      if (colon != std::string::npos && arrow != std::string::npos && arrow > colon) {
        boxes_.push_back({l.substr(6, colon - 6), l.substr(colon + 2, arrow - colon - 2), l.substr(arrow + 4)});
        // This box after an accepted registration means that it failed, so the latest NIT no
        // longer counts as registered.
        if (boxes_.back().title == "Registro de NIT" && !registrations_.empty()) registrations_.back().second = false;
      }
    } else if (l.starts_with("[close] ")) {
      const size_t arrow = l.find(" -> ");
      if (arrow != std::string::npos) {
        std::string value = l.substr(arrow + 4);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        last_close_[l.substr(8, arrow - 8)] = value;
      }
    } else if (l.starts_with("[open] ")) {
      // With no space the window name runs to the end of the line. With one, the name stops there
      // and the rest is the window's argument.
      const size_t space = l.find(' ', 7);
      opened_.insert(l.substr(7, space - 7));
      // The registration window of a NIT: registered once the user accepts it, unless
      // an error box follows.
      if (l.substr(7, space - 7) == "w_registro_nit" && space != std::string::npos && l.size() > space + 2) {
        std::string nit = l.substr(space + 1);
        if (nit.size() >= 2 && nit.front() == '"') nit = nit.substr(1, nit.size() - 2);
        registrations_.emplace_back(nit, false);
      }
    } else if (l == "[user] w_registro_nit: click cb_aceptar") {
      if (!registrations_.empty()) registrations_.back().second = true;
    } else if (l.starts_with("[fault] ")) {
      ++result_.figures.faults;
    } else if (l.starts_with(failed) && l.find(": expected ") != std::string::npos) {
      // The expect that violation() added is meant to fail. A failure with none outstanding comes
      // from one of the steps' own expects and ends the session as an error.
      if (confirm_failures_ > 0) {
        --confirm_failures_;
      } else if (error_.empty()) {
        error_ = "an expect of the simulation failed: " + l;
        stop_ = true;
      }
    }
  }
}

bool Player::error_after(size_t from) const { return box_after(from, "Error"); }

bool Player::box_after(size_t from, std::string_view title) const {
  for (size_t i = from; i < boxes_.size(); ++i)
    if (boxes_[i].title == title) return true;
  return false;
}

// Gives the index of the first box that can speak of the save. An explicit save starts where
// before_storing() marked it; otherwise it starts after the question about saving, if it was
// answered 1. With that question at index 2 the result is 3, so an earlier error box is not blamed
// on the save.
size_t Player::saving_from() const {
  if (explicit_save_) return storing_from_;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].text.find("¿Desea salvar los cambios") != std::string::npos && boxes_[i].answer == "1") return i + 1;
  return kNoSave;
}

// Without a save, the answer is no, even if no error was shown.
bool Player::stored_as_asked() const {
  const size_t from = saving_from();
  return from != kNoSave && !error_after(from);
}

// --- steps ------------------------------------------------------------------------------------------

void Player::begin_step() {
  // `storing_from_` counts boxes and `log_from_` counts logged statements, so both go back to zero
  // together with the lists they point into.
  boxes_.clear();
  opened_.clear();
  registrations_.clear();
  explicit_save_ = false;
  edit_taken_ = false;
  storing_from_ = 0;
  t_->clear_log();
  log_from_ = 0;
  template_doc_.clear();
  deleted_doc_.clear();
  if (o_.users > 1) {
    // Another user may have changed anything since this user's last turn: what this
    // user expects holds within a turn only. The coordinator says when the turn comes.
    expected_.clear();
    if (o_.control_in >= 0) {
      const char done[] = "done\n";
      // This ends the turn before, so there is nothing to report at the first step. The driver
      // waits for the newline before it gives anyone else a turn.
      if (steps_done_ > 0 && ::write(o_.control_out, done, sizeof done - 1) < 0) {
        stop_ = true;
        return;
      }
      // Blocks until the driver gives the turn. If the pipe has been closed, the session stops
      // here without running a step.
      char c = 0;
      if (::read(o_.control_in, &c, 1) != 1 || c != 'g') {
        stop_ = true;
        return;
      }
    }
  }
  // Each life begins its own script, so an empty one marks the first step of a life. These lines
  // set everything a replay needs before the first action.
  if (script_.empty()) {
    line("# tq5-simulate seed " + std::to_string(o_.seed) +
         (o_.users > 1 ? ", user " + std::to_string(o_.user) + " of " + std::to_string(o_.users) : "") +
         (o_.life > 1 ? ", started again after the process was killed" : "") + ".");
    line("# What the simulated user did, and the check that failed (the last line). Replay it on a");
    line("# fresh demo database of the same year: tq5 init --db NEW.fdb && tq5 run THIS --db NEW.fdb");
    // The clock is set by the script, so a replay sees the same time. The life becomes the minute:
    // life 3 starts at 10:03:00 and life 12 at 10:12:00.
    line("date 15/03/" + std::to_string(Today().year) + " 10:" + (o_.life < 10 ? "0" : "") + std::to_string(o_.life) +
         ":00");
    line("seed " + std::to_string(o_.seed));
    const std::string usuario = o_.users > 1 ? kUsuarios[(o_.user - 1) % 4] : "admin";
    line("user " + usuario);
    // Several users always share one company, so that they meet in the same rows. A lone user
    // sometimes gets the other.
    const std::string company = o_.users == 1 && rng_.chance(20) ? "EMP-DEMO-2" : "EMP-DEMO";
    line("company " + company);
    load_company(company);
    // Queued rather than called, so the check comes after the header lines have been run.
    if (o_.life > 1) then([this] { resume(); });
  }
  // Counted at the start, so a step cut short by a kill is one of the steps and the next life goes
  // on from there.
  ++steps_done_;
  // The rows have to be read before the repair or the step changes anything. The repair in turn
  // needs the last step's output, which is cleared only after it.
  if (!stop_) watch();
  const bool repaired = repair_refused_edit();
  last_step_output_.clear();
  // The step is chosen once the put-right edit is taken: it may change the document.
  if (repaired)
    then([this] { choose_step(); });
  else
    choose_step();
}

// The window in front decides what the user can do next. If it is none of the three known ones,
// the step opens a window or changes company.
void Player::choose_step() {
  const Window* active = in_->active_window();
  const std::string cls = active ? active->ClassName() : "";
  if (cls == "w_documentos_contables")
    step_documents();
  else if (cls == "w_documentos")
    step_document_types();
  else if (cls == "ws_empresas_para_derechos")
    step_access_levels();
  else
    step_without_window();
  if (o_.kill && !kill_at_statement_ && !kill_at_commit_ && rng_.chance(4)) arm_kill(false);
}

void Player::end_step() {
  // settle() has to come first, because it turns the step's saves into the expectations that the
  // next check reads. The windows are noted last, as the starting point of the next step.
  settle();
  check_expectations();
  check_invariants();
  if (stop_) return;
  // One user alone: a clean document on screen is what the database holds.
  if (o_.users == 1) {
    // A document with changes not yet saved differs from the database for good reason, so only a
    // stored one with nothing pending is compared.
    if (auto v = documents(); v && v->has_doc() && v->stored() && !v->pending()) {
      for (const ScopeKind* k : {&header_kind(), &lines_kind(), &applications_kind()})
        if (auto l = document_list(v->id(), *k)) check_window(Scope{k, {v->id()}}, *l);
    }
  }
  note_loaded();
  if (o_.kill && !stop_) {
    // A kill at a statement that the step did not reach is let go.
    if (kill_at_statement_) t_->fail_statement(0);
    // The step is settled, so the state is written without unfinished saves. A kill waiting for a
    // COMMIT stays armed across steps.
    kill_at_statement_ = false;
    write_state(nullptr);
  }
}

void Player::step_without_window() {
  // The weights add up to 90, so they are shares and not percentages: opening the documents has 60
  // of 90, two in three.
  switch (rng_.weighted({60, 10, 10, 6, 4})) {
    case 0:
      open_documents();
      break;
    case 1:
      open_document_types();
      break;
    case 2:
      open_access_levels();
      break;
    case 3:
      reclassify();
      break;
    default:
      change_company();
      break;
  }
}

// --- faults and kills -------------------------------------------------------------------------------

void Player::maybe_fault(const std::vector<std::string>& names, int percent, int max_nth) {
  // Adds a `fail` line that makes a coming statement fail, for example `fail commit 1`. A commit
  // fault always takes the next one; for the other kinds the place is drawn from 1 to `max_nth`.
  if (names.empty() || !rng_.chance(percent)) return;
  const std::string& name = rng_.pick(names);
  const int nth = name == "commit" ? 1 : static_cast<int>(rng_.between(1, max_nth));
  // Most faults are the database's refusal; some its lock conflict.
  const char* code = rng_.chance(80) ? "" : " -913";
  line("fail " + name + " " + std::to_string(nth) + code);
  // The `fail` line puts the interpreter's hook in place, so ours is set again after that line has
  // run. Without this, a kill would be reported as an ordinary fault.
  if (o_.kill) then([this] { install_kill_hook(); });
}

void Player::install_kill_hook() {
  // The interpreter reports the faults of its `fail` lines through this hook; it is
  // taken over here so that a kill can end the process at the statement it falls on.
  t_->on_fault([this](const std::string& what, int code, const std::string& text) {
    if (text == kKillText) {
      // Neither run() nor a destructor gets another chance, so everything the next life and the
      // driver need is written here: output not yet collected, script, state and result. The kill
      // is counted before the state is written, so the next life carries it on.
      transcript_ += out_->str() + "[kill] the process is killed at " + what + "\n";
      ++result_.figures.kills;
      result_.figures.steps = steps_done_;
      write_files();
      write_state(saving_.empty() ? nullptr : &saving_);
      write_result(o_.folder / "result", result_);
      // SIGKILL leaves no time for a rollback or a clean disconnect, as in a real crash, and it is
      // the signal by which the driver knows that it should start another life.
      raise(SIGKILL);
    }
    // Put on one line, because take_output() reads line by line and counts a fault by its
    // `[fault]` mark.
    std::string t = text;
    for (char& c : t)
      if (c == '\n') c = ' ';
    *out_ << "[fault] " << what << " fails: SQLCODE " << code << " " << t << "\n";
  });
}

void Player::arm_kill(bool commit) {
  comment(commit ? "(the process may be killed at the next COMMIT)" : "(the process may be killed soon)");
  if (commit) {
    // It waits for the next COMMIT, whichever step makes it.
    kill_at_commit_ = true;
    t_->fail_next_commit(kKillText);
  } else {
    kill_at_statement_ = true;
    // Falls on one of the next 40 statements. If the step runs fewer than the number drawn,
    // end_step() disarms it.
    t_->fail_statement(static_cast<int>(rng_.between(1, 40)), kKillText);
  }
}

// --- saves and checks ---------------------------------------------------------------------------------

void Player::watch() {
  // Lists what the window in front could store during this step. Each entry names a set of rows,
  // how to tell that the save succeeded and how to work out the rows after it. Without one of the
  // three known windows the list stays empty.
  saving_.clear();
  std::vector<Save> saves;
  const Window* active = in_->active_window();
  const std::string cls = active ? active->ClassName() : "";
  if (cls == "w_documentos_contables") {
    saves = document_saves();
    // A NIT the step registers (typed in the header, or asked again by a validation).
    Save c;
    c.scope = Scope{&clients_kind(), {company_.id}};
    c.kind = Save::Kind::Rows;
    // Always true, because the result itself depends on what happened: with no registration it
    // equals the rows from before. It is marked as not known in advance, so a kill records no
    // alternative for it.
    c.succeeded = [] { return true; };
    c.result_known = false;
    c.result = [this](const Rows& before) {
      // Registered: the user accepted the registration window and no error followed.
      // A NIT registered already keeps its name.
      Rows after = before;
      for (const auto& [nit, ok] : registrations_)
        if (ok && !after.count(nit)) after[nit] = {kRegisteredName};
      return after;
    };
    saves.push_back(std::move(c));
    // The NIT templates: the step may keep one, and a deleted document takes its own.
    std::set<std::string> pointing;
    // Read before the step, since deleting the document may take these rows away and their keys
    // could not be found afterwards.
    if (!saves.empty()) {
      std::string error;
      if (auto rows = read_query(*t_,
                                 "SELECT " + std::string(templates_kind().key.sql) +
                                     ", idf_documento_contable FROM plantillas WHERE idf_empresa = ?",
                                 {company_.id}, error))
        for (const auto& [key, row] : *rows)
          if (row[0] == saves[0].scope.params[0]) pointing.insert(key);
    }
    Save t;
    t.scope = Scope{&templates_kind(), {company_.id}};
    t.kind = Save::Kind::Rows;
    t.succeeded = [] { return true; };
    t.result_known = false;
    t.result = [this, pointing](const Rows& before) {
      Rows after = before;
      // The box that says it was kept names the NIT (the header's, as the save read it).
      if (!template_doc_.empty())
        for (const Box& b : boxes_) {
          if (b.title != "Alerta" || !(b.text.starts_with("He creado") || b.text.starts_with("He cambiado"))) continue;
          // The NIT stands between the last pair of brackets: a text ending in `[123]` gives the
          // key `NIT/123/`.
          const size_t open = b.text.rfind('['), close = b.text.rfind(']');
          if (open != std::string::npos && close != std::string::npos && close > open)
            after["NIT/" + b.text.substr(open + 1, close - open - 1) + "/"] = {shown(Value(template_doc_), true)};
        }
      if (!deleted_doc_.empty())
        for (const std::string& key : pointing) after.erase(key);
      return after;
    };
    // Added after the document's own saves, because settle() goes in order: it sets `deleted_doc_`
    // at the header's deletion, and this result reads it.
    saves.push_back(std::move(t));
  } else if (cls == "w_documentos") {
    Save s;
    s.scope = Scope{&types_kind(), {company_.id}};
    s.list = [this]() -> std::optional<ListSnapshot> {
      Window* t = window("w_documentos");
      DataWindow* dt = t ? list(*t, "dw_tipos") : nullptr;
      if (!dt) return std::nullopt;
      return snapshot(*dt, types_kind());
    };
    s.succeeded = [this, list = s.list] {
      if (!stored_as_asked()) return false;
      std::optional<ListSnapshot> now = list();
      // A list with changes still pending can come from a refused save or from an edit made after
      // a good one. A committed write in the log tells the two apart.
      return !now || !now->pending() || committed_writes({"tipos_de_documento"});
    };
    saves.push_back(std::move(s));
  } else if (cls == "ws_empresas_para_derechos") {
    Window* w = window("ws_empresas_para_derechos");
    DataWindow* d = w ? list(*w, "dw_2") : nullptr;
    if (d && d->RowCount() > 0) {
      const std::string company = shown(d->GetItem(1, "empresas_id_empresa"));
      Save s;
      s.scope = Scope{&levels_kind(), {company}};
      s.list = [this, company]() -> std::optional<ListSnapshot> {
        Window* t = window("ws_empresas_para_derechos");
        DataWindow* dt = t ? list(*t, "dw_2") : nullptr;
        // If the list has moved to another company, its rows say nothing about this scope, so no
        // snapshot is given.
        if (!dt || dt->RowCount() == 0 || shown(dt->GetItem(1, "empresas_id_empresa")) != company) return std::nullopt;
        return snapshot(*dt, levels_kind());
      };
      // Each level is stored as it is taken (the step types one); the list keeps it as
      // a change after storing it, so only an error box tells a failure. Closing the
      // list stores nothing. A user whose own level another user lowered meanwhile is
      // refused the change.
      s.succeeded = [this] {
        return (explicit_save_ || edit_taken_) && !error_after(storing_from_) &&
               !box_after(storing_from_, "No puedo cambiar el nivel");
      };
      saves.push_back(std::move(s));
    }
  }
  for (Save& s : saves) watch(std::move(s));
}

// Completes one entry with the rows now in the database, the list as the window shows it and the
// rows the window loaded earlier. The last lets a save over another user's change be noticed.
void Player::watch(Save s) {
  if (stop_) return;
  std::string error;
  auto before = read(*t_, s.scope, error);
  if (!before) {
    error_ = "the simulation cannot read " + s.scope.id() + ": " + error;
    stop_ = true;
    return;
  }
  s.before = *before;
  if (s.list) s.pre = s.list();
  auto b = loaded_.find(s.scope.id());
  // Points into `loaded_`, so that entry must stay in place until the save is settled.
  s.baseline = b != loaded_.end() ? &b->second : nullptr;
  saving_.push_back(std::move(s));
  if (o_.kill) write_state(&saving_);
}

// For a step to call just before the line that stores. Boxes and statements from here on belong to
// the save, and the rows and lists are read again because the step has edited since watch() saw
// them. A failed read keeps the earlier rows.
void Player::before_storing(bool may_kill) {
  storing_from_ = boxes_.size();
  log_from_ = t_->log().size();
  std::string error;
  for (Save& s : saving_) {
    if (auto before = read(*t_, s.scope, error)) s.before = *before;
    if (s.list) s.pre = s.list();
  }
  if (o_.kill) {
    // Only one kill may be armed at a time. Half of these fall at the COMMIT, the rest at a
    // statement before or after it.
    if (may_kill && !kill_at_statement_ && !kill_at_commit_ && rng_.chance(15)) arm_kill(rng_.chance(50));
    write_state(&saving_);
  }
}

// Once no error box speaks against the save, the window decides: nothing left pending means
// stored. A closed window, or one that shows another document, counts as stored too.
bool Player::document_stored(const std::string& id, bool deleting) const {
  if (!stored_as_asked()) return false;
  auto d = documents();
  if (!d) return true;
  // Deleted: the window no longer shows it, nor holds its deletion for a later save.
  if (deleting)
    return d->id() != id && !(d->header->DeletedCount() == 1 &&
                              shown(d->header->GetItem(1, "id_documento_contable", DWBuffer::Delete)) == id);
  // A good save leaves nothing pending, a refused one keeps it all; a change that
  // comes after the save (a name the NIT's check posts) does not undo it.
  return d->id() != id || !d->pending() ||
         committed_writes({"documentos_contables", "detalles_de_diario", "aplicaciones"});
}

// Looks for a successful write to one of the tables with a successful COMMIT after it. An UPDATE
// followed by COMMIT counts; a COMMIT that comes first does not.
bool Player::committed_writes(std::initializer_list<std::string_view> tables) const {
  bool wrote = false;
  for (size_t i = log_from_; i < t_->log().size(); ++i) {
    const db::LoggedStatement& l = t_->log()[i];
    if (l.sql == "COMMIT" && l.sqlcode == 0 && wrote) return true;
    // The space after the name keeps a table from matching a longer one that begins the same way.
    for (std::string_view table : tables)
      for (const char* verb : {"INSERT INTO ", "UPDATE ", "DELETE FROM "})
        if (l.sqlcode == 0 && l.sql.starts_with(std::string(verb) + std::string(table) + " ")) wrote = true;
  }
  return false;
}

void Player::settle() {
  // Turns each watched save into the rows the database should now hold. A save that failed or
  // never took place is expected to have changed nothing, so the rows from before stand.
  for (Save& s : saving_) {
    const bool ok = s.succeeded && s.succeeded();
    Rows expected = s.before;
    if (ok) {
      switch (s.kind) {
        case Save::Kind::Lists: {
          if (!s.pre) break;
          std::optional<ListSnapshot> post = s.list ? s.list() : std::nullopt;
          std::vector<std::string> conflicts;
          // Without a list after the save, because its window is gone, the rows are worked out
          // from the list before it alone.
          expected = after_save(*s.scope.kind, s.before, *s.pre, post ? &*post : nullptr, s.baseline, &conflicts);
          if (!conflicts.empty()) {
            // The save was reported good although it replaced a value another user had changed
            // since this window loaded it. This is a violation whatever the rows hold, so the
            // remaining saves are not settled.
            std::string error;
            Rows found = read(*t_, s.scope, error).value_or(Rows{});
            violation("a save reported good wrote over another user's change (" + conflicts.front() + ")", &s.scope,
                      s.before, found);
            saving_.clear();
            return;
          }
          break;
        }
        case Save::Kind::Delete:
          expected.clear();
          if (s.scope.kind == &header_kind()) deleted_doc_ = s.scope.params[0];
          break;
        case Save::Kind::Rows:
          expected = s.result ? s.result(s.before) : s.before;
          break;
      }
    }
    expected_[s.scope.id()] = {s.scope, expected};
    // What the window shows now is what it stored.
    if (ok) loaded_[s.scope.id()] = expected;
  }
  saving_.clear();
}

// Keeps only the first violation. It is written into the script as an `expect sql` line with the
// query, its parameters and the expected rows, so that a replay fails at the same place. Without a
// scope, the invariants query is used.
void Player::violation(const std::string& what, const Scope* s, const Rows& expected, const Rows& found) {
  if (stop_) return;
  violation_ = "step " + std::to_string(steps_done_) + " (" + step_name_ + "): " + what;
  comment("The check that fails: " + what);
  std::string l = "expect sql ";
  if (s) {
    l += text(s->script_query());
    for (const std::string& p : s->params) l += " " + arg(p);
  } else {
    l += text(std::string(invariants_query()));
  }
  l += " " + text(text_of(expected, found));
  line(l);
  ++confirm_failures_;
  stop_ = true;
}

// Rows that cannot be read are an error of the session; rows that differ are a violation.
bool Player::check_scope(const Scope& s, const Rows& expected) {
  std::string error;
  auto found = read(*t_, s, error);
  if (!found) {
    error_ = "the simulation cannot read " + s.id() + ": " + error;
    stop_ = true;
    return false;
  }
  if (matches(expected, *found)) return true;
  violation(s.id() + ": " + difference(expected, *found), &s, expected, *found);
  return false;
}

void Player::check_expectations() {
  // Goes through everything the user has been told so far, not just the last step, so a later step
  // that damages an earlier save is caught too.
  for (auto& [id, entry] : expected_) {
    if (stop_) return;
    auto& [scope, expected] = entry;
    std::string error;
    auto found = read(*t_, scope, error);
    if (!found) {
      error_ = "the simulation cannot read " + id + ": " + error;
      stop_ = true;
      return;
    }
    if (!matches(expected, *found)) {
      std::string why = "what the user was told does not hold in the database";
      violation(why + ": " + id + ": " + difference(expected, *found), &scope, expected, *found);
      return;
    }
    // An item the save chose is known from now on.
    expected = *found;
  }
}

// Each row of the query describes one broken rule, so no rows means that all hold. The first text
// becomes the violation, and the expect line carries them all as rows that should not exist.
void Player::check_invariants() {
  if (stop_) return;
  std::string error;
  std::vector<Value> none;
  std::vector<std::string> broken;
  const int rc = t_->select_read_only(
      invariants_query(), none,
      [&broken](SqlRow row) {
        broken.push_back(shown(row[0]));
        return true;
      },
      nullptr, error);
  if (rc < 0) {
    error_ = "the simulation cannot read the invariants: " + error;
    stop_ = true;
    return;
  }
  if (broken.empty()) return;
  Rows found;
  for (const std::string& b : broken) found[b] = {};
  violation(broken.front(), nullptr, {}, found);
}

// Compares the values the window holds as stored with the database, which catches a window that
// shows something other than what was saved.
void Player::check_window(const Scope& s, const ListSnapshot& window) {
  if (stop_) return;
  std::string error;
  auto found = read(*t_, s, error);
  if (!found) {
    error_ = "the simulation cannot read " + s.id() + ": " + error;
    stop_ = true;
    return;
  }
  const Rows shown_rows = window.stored_view();
  if (matches(shown_rows, *found)) return;
  violation("the window's rows are not the database's: " + s.id() + ": " + difference(shown_rows, *found), &s,
            shown_rows, *found);
}

// --- the windows as they stand ------------------------------------------------------------------------

Window* Player::window(const char* cls) const { return find_window(cls); }

// Gives the window only if it is the one in front, while window() does not ask for that.
Window* Player::active(const char* cls) const {
  Window* w = in_->active_window();
  return w && w->ClassName() == cls ? w : nullptr;
}

DataWindow* Player::list(Window& w, const char* name) const { return w.find_as<DataWindow>(name); }

bool Player::DocumentView::has_doc() const { return header->RowCount() == 1; }

std::string Player::DocumentView::id() const {
  return has_doc() ? shown(header->GetItem(1, "id_documento_contable")) : "";
}

DWItemStatus Player::DocumentView::status() const {
  return has_doc() ? header->GetItemStatus(1, 0, DWBuffer::Primary) : DWItemStatus::NotModified;
}

// New and changed-new rows have never reached the database; the other two statuses belong to rows
// that came from it. status() also says NotModified when there is no document, hence the test for
// one.
bool Player::DocumentView::stored() const {
  const DWItemStatus s = status();
  return has_doc() && (s == DWItemStatus::NotModified || s == DWItemStatus::DataModified);
}

// A change is pending if a row is modified or a row from the database waits in the delete buffer.
// A row that was added and removed before any save needs no DELETE, so it does not count.
bool Player::DocumentView::pending() const {
  for (const DataWindow* d : {header, lines, cxx1, cxx2}) {
    if (d->ModifiedCount() > 0) return true;
    for (int64_t r = 1; r <= d->DeletedCount(); ++r) {
      const DWItemStatus s = d->GetItemStatus(r, 0, DWBuffer::Delete);
      if (s == DWItemStatus::NotModified || s == DWItemStatus::DataModified) return true;
    }
  }
  return false;
}

std::string Player::DocumentView::state() const {
  return has_doc() ? shown(header->GetItem(1, "estado_del_documento")) : "";
}

// All four lists or nothing, so callers can use the pointers without testing each one.
std::optional<Player::DocumentView> Player::documents() const {
  Window* w = window("w_documentos_contables");
  if (!w) return std::nullopt;
  DocumentView v;
  v.w = w;
  v.header = list(*w, "idw_encabezado");
  v.lines = list(*w, "idw_detalle");
  v.cxx1 = list(*w, "dw_cxx_1");
  v.cxx2 = list(*w, "dw_cxx_2");
  if (!v.header || !v.lines || !v.cxx1 || !v.cxx2) return std::nullopt;
  return v;
}

std::optional<ListSnapshot> Player::document_list(const std::string& id, const ScopeKind& kind) const {
  auto v = documents();
  if (!v) return std::nullopt;
  // The header of a deleted document waits in the delete buffer: the window still
  // speaks of it.
  const bool deleted = !v->has_doc() && v->header->DeletedCount() == 1 &&
                       shown(v->header->GetItem(1, "id_documento_contable", DWBuffer::Delete)) == id;
  // Rows of another document must not be compared under this id.
  if (v->id() != id && !deleted) return std::nullopt;
  if (&kind == &header_kind()) return snapshot(*v->header, kind);
  if (&kind == &lines_kind()) return snapshot(*v->lines, kind);
  // The applications are spread over two lists in the window but are one set of rows in the
  // database, so both are joined here.
  ListSnapshot both = snapshot(*v->cxx1, kind);
  ListSnapshot second = snapshot(*v->cxx2, kind);
  both.rows.insert(both.rows.end(), second.rows.begin(), second.rows.end());
  both.deleted.insert(both.deleted.end(), second.deleted.begin(), second.deleted.end());
  return both;
}

// Remembers what each window shows while it has no changes, as the baseline for a later save.
// While changes are pending the older entry stays, because that is still what the user started
// from.
void Player::note_loaded() {
  if (auto v = documents(); v && v->has_doc() && v->stored() && !v->pending()) {
    for (const ScopeKind* k : {&header_kind(), &lines_kind(), &applications_kind()})
      if (auto l = document_list(v->id(), *k)) loaded_[Scope{k, {v->id()}}.id()] = l->stored_view();
  }
  if (Window* w = window("w_documentos"))
    if (DataWindow* d = list(*w, "dw_tipos"); d && !snapshot(*d, types_kind()).pending())
      loaded_[Scope{&types_kind(), {company_.id}}.id()] = snapshot(*d, types_kind()).stored_view();
  if (Window* w = window("ws_empresas_para_derechos"))
    if (DataWindow* d = list(*w, "dw_2"); d && d->RowCount() > 0 && !snapshot(*d, levels_kind()).pending())
      loaded_[Scope{&levels_kind(), {shown(d->GetItem(1, "empresas_id_empresa"))}}.id()] =
          snapshot(*d, levels_kind()).stored_view();
}

// --- the state a life leaves for the next (--kill) ------------------------------------------------

namespace {

void put_rows(std::string& s, const Rows& rows) {
  for (const auto& [key, row] : rows) {
    std::vector<std::string> w{"row", key};
    w.insert(w.end(), row.begin(), row.end());
    s += record(w);
  }
}

std::vector<std::string> scope_words(const char* tag, const Scope& scope) {
  std::vector<std::string> w{tag, std::string(scope.kind->name)};
  w.insert(w.end(), scope.params.begin(), scope.params.end());
  return w;
}

}  // namespace

// Each expectation is an `expect` line, its rows and `end`. An unfinished save has the rows from
// before, `or`, the rows after it, and `end`, so the next life can accept either. read_state()
// depends on this order.
void Player::write_state(const std::vector<Save>* pending) {
  std::string s = record({"figures", std::to_string(steps_done_), std::to_string(result_.figures.faults),
                          std::to_string(result_.figures.kills)});
  for (const auto& [id, entry] : expected_) {
    s += record(scope_words("expect", entry.first));
    put_rows(s, entry.second);
    s += record({"end"});
  }
  if (pending) {
    for (const Save& p : *pending) {
      // What this save would leave depends on things the step has not done yet, so only its scope
      // is recorded.
      if (!p.result_known) {
        s += record(scope_words("unknown", p.scope));
        continue;
      }
      Rows after = p.before;
      if (p.kind == Save::Kind::Delete) {
        after.clear();
      } else if (p.kind == Save::Kind::Rows) {
        after = p.result ? p.result(p.before) : p.before;
      } else if (p.pre) {
        // No list after the save exists at this point, so the result is worked out from the one
        // taken before it.
        after = after_save(*p.scope.kind, p.before, *p.pre, nullptr, nullptr, nullptr);
      }
      s += record(scope_words("pending", p.scope));
      put_rows(s, p.before);
      s += record({"or"});
      put_rows(s, after);
      s += record({"end"});
    }
  }
  const fs::path file = o_.folder / "state", tmp = o_.folder / "state.tmp";
  if (write_file(tmp, s)) fs::rename(tmp, file);
}

// Rebuilds the expectations and the unfinished saves from the lines of write_state(). `rows`
// points to the set being filled: the first up to `or`, the second after it, and none outside a
// block.
bool Player::read_state(std::vector<std::pair<Scope, std::pair<Rows, Rows>>>& pending, std::string& error) {
  std::ifstream in(o_.folder / "state", std::ios::binary);
  if (!in) {
    error = "the state of the killed process cannot be read";
    return false;
  }
  Scope scope;
  Rows* rows = nullptr;
  Rows first, second;
  bool is_pending = false;
  std::vector<std::string> unknown;
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> w;
    try {
      w = words_of(l);
      if (w.size() == 4 && w[0] == "figures") {
        // The figures go on from the life before, so the step limit covers the whole session and
        // not each life.
        steps_done_ = std::stoi(w[1]);
        result_.figures.faults = std::stoll(w[2]);
        result_.figures.kills = std::stoll(w[3]);
        continue;
      }
    } catch (const std::exception&) {
      error = "the state of the killed process is not whole: " + l;
      return false;
    }
    if (w.empty()) continue;
    if ((w[0] == "expect" || w[0] == "pending") && w.size() >= 2) {
      scope = Scope{find_kind(w[1]), {w.begin() + 2, w.end()}};
      if (!scope.kind) {
        error = "unknown scope " + w[1] + " in the state";
        return false;
      }
      is_pending = w[0] == "pending";
      first.clear();
      second.clear();
      rows = &first;
    } else if (w[0] == "unknown" && w.size() >= 2 && find_kind(w[1])) {
      // What the step stored there cannot be told: the next check reads it afresh.
      unknown.push_back(Scope{find_kind(w[1]), {w.begin() + 2, w.end()}}.id());
    } else if (w[0] == "row" && w.size() >= 2 && rows) {
      (*rows)[w[1]] = Row(w.begin() + 2, w.end());
    } else if (w[0] == "or") {
      rows = &second;
    } else if (w[0] == "end" && rows) {
      if (is_pending)
        pending.push_back({scope, {first, second}});
      else
        expected_[scope.id()] = {scope, first};
      rows = nullptr;
    }
  }
  // Done after the loop, so it holds wherever the line stood in the file.
  for (const std::string& id : unknown) expected_.erase(id);
  return true;
}

// After a kill: the save the process was making is in the database whole or not at all
// (the same for every scope it touched), and what was told before still holds.
void Player::resume() {
  std::string error;
  int chosen = -1;  // 0: nothing of the save is stored, 1: all of it
  for (auto& [scope, alternatives] : pending_) {
    auto found = read(*t_, scope, error);
    if (!found) {
      error_ = "the simulation cannot read " + scope.id() + ": " + error;
      stop_ = true;
      return;
    }
    // The first alternative is the rows before the save, the second the rows after it.
    const bool before = matches(alternatives.first, *found), after = matches(alternatives.second, *found);
    if (!before && !after) {
      violation("a save cut short by the kill is in the database in part: " + scope.id() + ": " +
                    difference(alternatives.first, *found),
                &scope, alternatives.first, *found);
      return;
    }
    // The save changes nothing in this scope, so it cannot tell which of the two happened and
    // leaves the choice open.
    if (before && after) {
      expected_[scope.id()] = {scope, *found};
      continue;
    }
    const int which = before ? 0 : 1;
    // If the header holds the new rows and the lines still the old ones, the first sets 1 and the
    // second gives 0: the save was stored by halves.
    if (chosen >= 0 && chosen != which) {
      violation("a save cut short by the kill is in the database in part: " + scope.id() + " holds " +
                    (which == 1 ? "all of it" : "none of it") + " and another scope the opposite",
                &scope, which == 1 ? alternatives.first : alternatives.second, *found);
      return;
    }
    chosen = which;
    expected_[scope.id()] = {scope, *found};
  }
  // By now each cut-short scope expects what was found in it, so this checks what was told before
  // the kill as well.
  check_expectations();
  check_invariants();
}

// --- the process ----------------------------------------------------------------------------------------

namespace {

// A session that has not ended in this time hangs (a window that waits for nothing):
// the player stops, and its driver reports a session without a result.
constexpr unsigned kPlayerSeconds = 900;

// A signal handler may call only a few functions; write and _exit are among them, while streams
// and destructors are not.
extern "C" void stop_hanging(int) {
  const char line[] = "tq5-simulate: the session did not end in time\n";
  ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  _exit(3);
}

}  // namespace

int play(const PlayerOptions& options) {
  signal(SIGALRM, stop_hanging);
  // This is 15 minutes of real time, and waiting for other users' turns counts towards it.
  alarm(kPlayerSeconds);
  PlayerResult r;
  {
    Player p(options);
    r = p.run();
  }
  // Written only after the player has been destroyed, so a crash or hang while windows and
  // connection are closed leaves no result and is reported. The driver goes by this file, not by
  // the exit code.
  write_result(options.folder / "result", r);
  if (!r.error.empty()) return 2;
  return r.violation.empty() ? 0 : 1;
}

}  // namespace tq5::sim
