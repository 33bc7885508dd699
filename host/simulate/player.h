// One simulated user: a session played from a seed through the tq5 command's
// interpreter, the checks after every step, and the session written as a tq5 script.
//
// The session is fed to the interpreter as a stream of lines that are made as it asks
// for them: each line is chosen after the one before it has run, looking at the windows
// as they stand, and the stream is exactly the script that is written out, so that
// `tq5 run` replays it line for line (modal windows that the next lines act in
// included).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/datawindow.h"
#include "host/simulate/rng.h"
#include "host/simulate/scopes.h"

namespace tq5 {
class Window;
class DataWindow;
namespace db {
class FbTransaction;
}
namespace cmd {
class Interpreter;
}
}  // namespace tq5

namespace tq5::sim {

// What a run of sessions counts.
struct Figures {
  int64_t sessions = 0;
  int64_t steps = 0;
  int64_t faults = 0;  // injected faults that happened
  int64_t kills = 0;
  int64_t violations = 0;
  int64_t errors = 0;  // sessions that could not be played to their end
  Figures& operator+=(const Figures& o);
};

// How a player is started (see play()).
struct PlayerOptions {
  uint64_t seed = 1;
  std::string database;          // the connection string
  std::filesystem::path folder;  // where the session's files go
  std::filesystem::path host_dir;
  std::filesystem::path lib_dir;
  std::filesystem::path fel_dir;  // DTE files the FEL window reads
  int steps = 40;                 // the session's length
  bool kill = false;              // the process may be killed at any statement
  int life = 1;                   // 2, 3...: started again after a kill
  int user = 1;                   // 1..users
  int users = 1;
  int control_in = -1;   // with users > 1: the coordinator's turns come here...
  int control_out = -1;  // ... and each turn's end goes back here
};

// Plays one user's session (or, after a kill, its rest) and writes its result file.
// Returns the process's exit code: 0 no violation, 1 a violation, 2 an error.
int play(const PlayerOptions& options);

// The result file of a player: its figures and, when it stopped, why.
struct PlayerResult {
  Figures figures;
  std::string violation;  // "" when none
  std::string error;      // "" when none
};
void write_result(const std::filesystem::path& file, const PlayerResult& r);
std::optional<PlayerResult> read_result(const std::filesystem::path& file);

// --- inside the player --------------------------------------------------------------------

// A company's data that the user's choices come from.
// The name of every NIT the user registers (a `when` rule left over by a NIT that was
// not asked about then serves the next one alike).
inline constexpr const char* kRegisteredName = "Cliente registrado";

struct CompanyData {
  std::string id;
  std::vector<std::string> accounts;  // codes of accounts that take lines
  struct Type {
    std::string id, nombre, forma, base_cxx, usa_nit, requiere_nit, usa_serie, requiere_serie, usa_numero,
        requiere_numero, requiere_valor;
  };
  std::vector<Type> types;
  std::vector<std::string> nits;  // registered clients and suppliers
};

// A scope that a step may store into: what it holds before the step, and how to tell
// from what the user saw whether the step stored and what a good save leaves.
struct Save {
  enum class Kind {
    Lists,   // the window's list: after_save() over its snapshots
    Delete,  // the rows go (a deleted document)
    Rows,    // `result` says what a good save leaves
  };
  Scope scope;
  Kind kind = Kind::Lists;
  std::function<std::optional<ListSnapshot>()> list;  // Lists: the window's rows, nullopt when not shown
  std::function<bool()> succeeded;                    // the user was told it was stored
  std::function<Rows(const Rows& before)> result;     // Rows
  // Whether `result` is known before the step has run: a NIT the step registers is
  // not, so a kill during the step leaves that scope as the database has it.
  bool result_known = true;
  // Filled when the step begins (and again just before the line that stores).
  Rows before;
  std::optional<ListSnapshot> pre;
  const Rows* baseline = nullptr;
};

class Player {
 public:
  explicit Player(const PlayerOptions& o);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Plays the session; the result says how it ended.
  PlayerResult run();

  // The interpreter asks for the next line: nullopt ends the session.
  std::optional<std::string> next_line();

 private:
  friend class LineFeed;
  // --- setting up
  bool start(std::string& error);
  void load_company(const std::string& id);
  void write_files();
  void write_state(const std::vector<Save>* pending);
  bool read_state(std::vector<std::pair<Scope, std::pair<Rows, Rows>>>& pending, std::string& error);
  void resume();

  // --- the lines of a step: a line is queued, a function runs when its turn comes (and
  // what it queues comes next)
  void line(std::string text);
  void then(std::function<void()> f);
  void comment(const std::string& text);
  // The script's way to name a text: quoted; a kept key as $name.
  std::string arg(const std::string& text) const;
  std::string text(const std::string& s) const;  // always quoted
  // Keeps the key shown at a cell under a new name, so that the script names it the
  // same way in every run.
  void keep(const std::string& key, const std::string& control, int64_t row, const std::string& column);

  // Focuses a cell of a DataWindow of the active window and, once it is the current
  // cell (the focus may bring a posted move: a new line, another column), queues what
  // `then_do` queues; nothing more when the cell cannot be reached.
  void at_cell(const std::string& control, int64_t row, const std::string& column, std::function<void()> then_do);
  // Queues what `fill` queues for the list's empty last line (the journal lines,
  // application list 1): the one there is, or one that Enter on the last amount or the
  // focus on an empty list brings; nothing when none comes.
  void with_new_line(DataWindow& list, std::function<void(int64_t row)> fill);
  // Names the step, for reports and for the script.
  void name_step(const char* name);
  // Types a text into a cell and takes it with Tab.
  void type_into(const std::string& control, int64_t row, const std::string& column, const std::string& typed,
                 bool clear = false);
  // An edit that the window refused keeps the focus in its cell: the user puts a value
  // there that it takes (or the one the cell held). False when there is none.
  bool repair_refused_edit();

  // --- steps
  void begin_step();
  void choose_step();  // what the user does in the window as it stands
  void end_step();
  void step_without_window();
  void step_documents();
  void step_document_types();
  void step_access_levels();

  // The document window's steps (steps_document.cpp).
  void open_documents();
  void new_document();
  void fill_header();
  void fill_in_header();  // a step of its own
  void add_line();
  void change_amount();
  void change_both_sides();
  void add_application();
  void delete_application();
  void delete_line();
  void balance();
  void save_document();
  void void_document();
  void delete_document();
  void move_in_period();
  void reload_document();
  void close_documents();
  void copy_document();
  void save_template();
  void apply_template();
  void fel_invoice();
  void register_nit();
  // The saves of the document on screen: header, lines, applications.
  std::vector<Save> document_saves();
  // The other windows (steps_windows.cpp).
  void open_document_types();
  void edit_document_type();
  void copy_document_type();
  void save_document_types();
  void reload_document_types();
  void open_access_levels();
  void change_access_level();
  void reclassify();
  void change_company();

  // --- faults and kills
  // Arms a fault at one of `names` (catalogue statements, definitions, "commit") with
  // the given chance, as a `fail` line.
  void maybe_fault(const std::vector<std::string>& names, int percent, int max_nth = 3);
  void arm_kill(bool commit);
  void install_kill_hook();

  // --- saves and checks
  // The scopes the active window may store into during the step (every step: a save
  // may also come from a question, "save the changes?", that another action asks).
  void watch();
  // Adds a scope the step may store into, read as it stands.
  void watch(Save s);
  // Reads the watched scopes again just before the line that stores (what the step did
  // before it counts), and says so to the next life.
  void before_storing(bool may_kill = true);
  // At the end of the step: what the user was told decides what each scope must hold
  // from now on.
  void settle();
  // Whether the step stored the document on screen: a save it asked for (or a "save
  // the changes?" answered yes) without an error, and nothing pending after it.
  bool document_stored(const std::string& id, bool deleting) const;
  // The first box after which the step stores: the line that stores, or a "save the
  // changes?" answered yes; kNoSave when the step does not.
  static constexpr size_t kNoSave = static_cast<size_t>(-1);
  size_t saving_from() const;
  // The step stored and no error box came after it began to.
  bool stored_as_asked() const;
  // Since the line that stores: a statement wrote one of the tables and a COMMIT
  // after it went through.
  bool committed_writes(std::initializer_list<std::string_view> tables) const;
  // The window's rows of a scope equal the database's (after a reload).
  void check_window(const Scope& s, const ListSnapshot& window);
  // A violation: the expect line that shows it is queued (it fails when it runs) and the
  // session stops after it.
  void violation(const std::string& what, const Scope* s, const Rows& expected, const Rows& found);
  void check_expectations();
  void check_invariants();
  bool check_scope(const Scope& s, const Rows& expected);

  // --- what the last lines showed
  void take_output();
  bool error_after(size_t from) const;  // an "Error" box since boxes_[from]
  bool box_after(size_t from, std::string_view title) const;  // a box of that title since boxes_[from]

  // --- the windows as they stand
  Window* window(const char* cls) const;
  Window* active(const char* cls) const;  // the active window when it is of that class
  DataWindow* list(Window& w, const char* name) const;
  struct DocumentView {
    Window* w = nullptr;
    DataWindow *header = nullptr, *lines = nullptr, *cxx1 = nullptr, *cxx2 = nullptr;
    bool has_doc() const;
    std::string id() const;
    DWItemStatus status() const;
    bool stored() const;
    bool pending() const;
    std::string state() const;  // estado_del_documento
  };
  std::optional<DocumentView> documents() const;
  std::optional<ListSnapshot> document_list(const std::string& id, const ScopeKind& kind) const;
  // Remembers what the window shows of a clean document, for the conflict checks.
  void note_loaded();

  PlayerOptions o_;
  Rng rng_;
  std::unique_ptr<db::FbTransaction> t_;
  std::unique_ptr<std::ostringstream> out_, err_;
  std::unique_ptr<cmd::Interpreter> in_;

  struct Item {
    std::string line;
    std::function<void()> f;
  };
  std::deque<Item> queue_;
  std::deque<Item>* target_ = nullptr;  // where line()/then() queue while a function runs

  std::vector<std::string> script_;  // every line handed out, in order
  std::string transcript_;           // everything the interpreter printed
  std::string last_output_;          // printed by the last line
  std::string last_step_output_;     // printed since the step began
  struct Box {
    std::string title, text, answer;
  };
  std::vector<Box> boxes_;                         // since the step began
  std::map<std::string, std::string> last_close_;  // class -> what it left, from [close] lines
  std::set<std::string> opened_;                   // classes opened since the step began
  bool in_step_ = false;
  bool stop_ = false;         // end the session once the queue is empty
  int confirm_failures_ = 0;  // expect lines queued that must fail
  std::string violation_, error_;
  PlayerResult result_;
  int steps_done_ = 0;
  std::string step_name_;

  CompanyData company_;
  std::map<std::string, std::string> kept_;  // key -> kept name
  int kept_count_ = 0;
  std::string doc_period_, doc_type_;  // of the document window

  // What each scope must hold (one user alone: from the first step that watched it on;
  // with several users, within one turn).
  std::map<std::string, std::pair<Scope, Rows>> expected_;
  std::vector<Save> saving_;
  // What the step asked to store (set by the step's function).
  bool explicit_save_ = false;
  bool edit_taken_ = false;   // a refused edit was put right and taken
  size_t storing_from_ = 0;   // boxes_ shown before the line that stores
  size_t log_from_ = 0;       // statements sent before it
  std::string template_doc_;  // the document the step keeps as its NIT's template
  std::string deleted_doc_;   // the document the step deleted, when it did
  // The NITs whose registration window opened in the step, and whether it registered
  // them as far as the user could tell.
  std::vector<std::pair<std::string, bool>> registrations_;
  std::map<std::string, Rows> loaded_;  // scope id -> what the window last loaded
  bool kill_at_statement_ = false;      // armed for a statement of this step
  bool kill_at_commit_ = false;         // armed for the next COMMIT
  // After a kill, the save the killed life was making: its scopes, each with what it
  // held before and what the save leaves.
  std::vector<std::pair<Scope, std::pair<Rows, Rows>>> pending_;
};

}  // namespace tq5::sim
