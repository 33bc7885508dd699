// The tq5 command: creates the demo database, replays a user session against it, and
// lists the window classes of the two libraries.
//
//   tq5 init [--db PATH]
//   tq5 run SCRIPT|- [--db PATH] [--lib DIR]
//   tq5 classes [--lib DIR]
//   tq5 help | --help | -h       tq5 --version
//
// `tq5 run -` reads the commands from standard input and runs each as it comes (with a
// prompt on a terminal).
//
// Folders: the class libraries are in DIR, or in the lib folder beside the program's
// bin folder. The host's files (sql/, definitions/) are in $TQ5_SOURCE_DIR/host, else
// in share/tq5/host beside the bin folder, else in the source tree it was built from.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "host/tq5/interpreter.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fb_error.h"
#include "runtime/db/fb_transaction.h"
#include "runtime/db/session.h"
#include "runtime/db/sql_script.h"

namespace fs = std::filesystem;

namespace tq5::cmd {
namespace {

constexpr int kUsage = 2;
const char* const kLibraries[] = {"libtq5ws01.so", "libtq5win02.so"};

struct Options {
  std::string command;
  std::vector<std::string> positional;
  std::optional<std::string> db;
  std::optional<std::string> lib;
};

void usage(std::ostream& out) {
  out << "usage: tq5 init [--db PATH]\n"
         "       tq5 run SCRIPT|- [--db PATH] [--lib DIR]\n"
         "       tq5 classes [--lib DIR]\n"
         "       tq5 help | --help | -h\n"
         "       tq5 --version\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::ostream& err) {
  if (argc < 2) return std::nullopt;
  Options o;
  o.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" || a == "--lib") {
      // An empty value would send the library loader to the system's own folders.
      if (i + 1 >= argc || !*argv[i + 1]) {
        err << "tq5: " << a << (a == "--db" ? " needs a database" : " needs a folder") << "\n";
        return std::nullopt;
      }
      (a == "--db" ? o.db : o.lib) = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      err << "tq5: unknown option " << a << "\n";
      return std::nullopt;
    } else {
      o.positional.push_back(a);
    }
  }
  return o;
}

fs::path program_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path lib_dir(const Options& o) { return o.lib ? fs::path(*o.lib) : program_dir().parent_path() / "lib"; }

fs::path host_dir() {
  if (const char* src = std::getenv("TQ5_SOURCE_DIR"); src && *src) return fs::path(src) / "host";
  fs::path shared = program_dir().parent_path() / "share" / "tq5" / "host";
  if (fs::exists(shared / "sql" / "schema.sql")) return shared;
  return TQ5_BUILT_HOST_DIR;
}

fs::path default_db() {
  if (const char* env = std::getenv("TQ5_DB"); env && *env) return env;
  return "tq5-demo.fdb";
}

// The name the client is given: a plain local path made absolute; a server's name
// ("host/port:path", "inet://...") or an alias exactly as written.
std::string connection_string(const fs::path& db) {
  return db::names_file(db.string()) ? fs::absolute(db).string() : db.string();
}

// Creates the database with the schema and the demo company (${YEAR}: this year), its
// indexes' statistics worked out over the loaded rows.
// Returns 0, or the exit code (with the reason written) when the file exists or
// creation fails: 2 when the server refused the user or password.
int create_database(const fs::path& path, std::ostream& err) {
  const bool file = db::names_file(path.string());
  if (file && fs::exists(path)) {
    err << "tq5: " << path.string() << " already exists; not overwritten\n";
    return 1;
  }
  fs::path sql = host_dir() / "sql";
  std::unique_ptr<db::Session> session;
  try {
    db::ConnectionSettings settings;
    settings.database = connection_string(path);
    session = db::Session::create(settings);
  } catch (const std::exception& e) {
    // The engine's reason names the database already (one that exists on a server).
    const auto* refused = dynamic_cast<const db::DbError*>(&e);
    err << "tq5: " << e.what() << "\n";
    return refused && refused->gds() == db::login_refused_error() ? kScriptError : 1;
  }
  try {
    db::run_script_file(*session, sql / "schema.sql");
    db::run_script_file(*session, sql / "demo.sql", demo_placeholders(Today().year));
    db::recompute_index_statistics(*session);
  } catch (const std::exception& e) {
    err << "tq5: cannot create " << path.string() << ": " << e.what() << "\n";
    // Only a database this call created is removed.
    try {
      session->drop();
    } catch (const std::exception&) {
    }
    session.reset();
    std::error_code ec;
    if (file) fs::remove(path, ec);
    return 1;
  }
  return 0;
}

// Ctrl-C and SIGTERM stop the replay at once: one line on standard error and the
// shell's status for the signal (130, 143). The embedded database engine installs
// handlers of its own that shut its connections and let the process go on, so these
// replace them once the database is attached. The transcript is flushed after every
// command; a unit of work not committed is lost, as the database would lose it.
extern "C" void stop_on_signal(int sig) {
  const char* line = sig == SIGINT ? "tq5: interrupted\n" : "tq5: terminated\n";
  ssize_t ignored = write(STDERR_FILENO, line, strlen(line));
  (void)ignored;
  _exit(128 + sig);
}

void stop_on_signals() {
  struct sigaction action {};
  action.sa_handler = stop_on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM}) sigaction(sig, &action, nullptr);
}

// Loads both class libraries; false (with the reason written) when one cannot be.
bool load_libraries(const Options& o, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(lib_dir(o), ec)) {
    err << "tq5: " << lib_dir(o).string() << " is not a folder (--lib DIR: the folder of " << kLibraries[0]
        << " and " << kLibraries[1] << ")\n";
    return false;
  }
  for (const char* name : kLibraries) {
    std::string why;
    if (load_class_library((lib_dir(o) / name).string(), &why) < 0) {
      err << "tq5: cannot load " << (lib_dir(o) / name).string() << ": " << why << "\n";
      return false;
    }
  }
  return true;
}

int cmd_init(const Options& o, std::ostream& out, std::ostream& err) {
  if (!o.positional.empty()) {
    usage(err);
    return kUsage;
  }
  fs::path path = o.db ? fs::path(*o.db) : default_db();
  if (const int rc = create_database(path, err)) return rc;
  out << "created " << path.string() << "\n";
  return 0;
}

int cmd_classes(const Options& o, std::ostream& out, std::ostream& err) {
  if (!load_libraries(o, err)) return kUsage;
  std::vector<std::string> names;
  for (const char* name : kLibraries) {
    // Already loaded: this only takes another reference to read its list.
    void* h = dlopen((lib_dir(o) / name).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h) continue;
    if (auto list = reinterpret_cast<LibraryClassesFn>(dlsym(h, "tq5_library_classes")))
      for (const ClassDescriptor* const* d = list(); d && *d; ++d) names.emplace_back((*d)->name);
    dlclose(h);
  }
  std::sort(names.begin(), names.end());
  for (const auto& n : names) out << n << "\n";
  return 0;
}

// The script's text; false (with the reason written) when it cannot be read. A read
// error after the file opened stops it too (db::read_text_file would return the part
// read before it).
bool read_script(const std::string& path, std::string& text, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    err << "tq5: cannot read " << path << ": it is a folder, not a script\n";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "tq5: cannot read " << path << "\n";
    return false;
  }
  try {
    text.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception& e) {
    err << "tq5: cannot read " << path << ": " << e.what() << "\n";
    return false;
  }
  return true;
}

int cmd_run(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.positional.size() != 1) {
    usage(err);
    return kUsage;
  }
  const std::string& script_path = o.positional[0];
  // "-": the commands come from standard input and run as each line arrives.
  const bool from_input = script_path == "-";
  std::string name = from_input ? "stdin" : fs::path(script_path).filename().string();
  std::vector<Command> commands;
  if (!from_input) {
    std::string text;
    if (!read_script(script_path, text, err)) return kScriptError;
    try {
      commands = parse_script(text);
    } catch (const ScriptError& e) {
      err << name << ":" << e.line() << ": " << e.what() << "\n";
      return kScriptError;
    }
  }

  fs::path db_path = o.db ? fs::path(*o.db) : default_db();
  if (db::names_file(db_path.string()) && !fs::exists(db_path)) {
    if (o.db) {
      err << "tq5: " << db_path.string() << " does not exist (tq5 init --db " << db_path.string() << ")\n";
      return kScriptError;
    }
    if (create_database(db_path, err) != 0) return kScriptError;
    err << "tq5: created " << db_path.string() << "\n";
  }
  if (!load_libraries(o, err)) return kScriptError;

  std::unique_ptr<db::FbTransaction> transaction;
  int result = kScriptError;
  try {
    HostStartup host = host_startup(host_dir());
    db::ConnectionSettings settings;
    settings.database = connection_string(db_path);
    transaction = db::FbTransaction::connect(settings);
    stop_on_signals();
    transaction->set_catalogue(host.catalogue);
    gnv_transaccion.set(transaction.get());
    // This process's keys must differ from those of every other user of the database.
    if (!start_key_generator(*transaction))
      err << "tq5: sec_nuevo_id could not be read; new keys carry the process id instead\n";
    transaction->COMMIT();
    Interpreter interpreter(out, err, name);
    result = from_input ? interpreter.run_stream(std::cin, isatty(STDIN_FILENO) == 1) : interpreter.run(commands);
  } catch (const std::exception& e) {
    err << "tq5: " << e.what() << "\n";
  }
  // Windows go before the transaction they may be bound to.
  reset_runtime();
  gnv_transaccion.set(nullptr);
  return result;
}

}  // namespace
}  // namespace tq5::cmd

int main(int argc, char** argv) {
  using namespace tq5::cmd;
  auto options = parse_options(argc, argv, std::cerr);
  if (!options) {
    usage(std::cerr);
    return kUsage;
  }
  if (options->command == "help" || options->command == "--help" || options->command == "-h") {
    usage(std::cout);
    return 0;
  }
  if (options->command == "--version") {
    tq5::reset_context();
    std::cout << "tq5 " << tq5::gs_version.to_display() << "\n";
    return 0;
  }
  if (options->command == "init") return cmd_init(*options, std::cout, std::cerr);
  if (options->command == "run") return cmd_run(*options, std::cout, std::cerr);
  if (options->command == "classes") return cmd_classes(*options, std::cout, std::cerr);
  std::cerr << "tq5: unknown command " << options->command << "\n";
  usage(std::cerr);
  return kUsage;
}
