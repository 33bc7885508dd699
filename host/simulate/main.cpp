// tq5-simulate: seeded simulations of users of the accounting windows, with faults of
// the database and kills of the process, checked against the database after every step.
//
//   tq5-simulate [--seeds N] [--first S] [--kill] [--users K] [--steps M] [--jobs J] [--out DIR] [--keep]
//   tq5-simulate --seed S [--kill] [--users K] ...     one session
//   tq5-simulate --sessions FILE ...                   the sessions of a list (SEED [--kill] [--users K])
//
// Every seed that finds a violation prints it and keeps its session under DIR: the tq5
// script(s) it played (replayed with `tq5 run`), the transcripts, the database. The
// figures of the run come last. Exit code 0 when no session found a violation or could
// not be played, 1 otherwise, 2 for wrong arguments.
//
// The program is also each player (--play, started by itself).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "host/simulate/driver.h"
#include "host/simulate/player.h"

namespace fs = std::filesystem;
using namespace tq5::sim;

namespace {

void usage() {
  std::cerr << "usage: tq5-simulate [--seeds N] [--first S] [--seed S] [--sessions FILE] [--kill] [--users K]\n"
               "                    [--steps M] [--jobs J] [--out DIR] [--keep] [--quiet]\n";
}

fs::path program_path() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("tq5-simulate") : exe;
}

fs::path source_dir() {
  if (const char* src = std::getenv("TQ5_SOURCE_DIR"); src && *src) return src;
  return TQ5_SIMULATE_SOURCE_DIR;
}

std::optional<uint64_t> number(const char* s) {
  try {
    size_t used = 0;
    const unsigned long long n = std::stoull(s, &used);
    if (used != std::string(s).size()) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  RunOptions run;
  PlayerOptions player;
  bool play_mode = false;
  bool control = false;
  uint64_t first = 1, seeds = 1;
  bool kill = false;
  int users = 1;
  std::optional<fs::path> sessions_file;
  const fs::path program = program_path();
  run.program = program;
  run.tq5 = program.parent_path() / "tq5";
  run.lib_dir = program.parent_path().parent_path() / "lib";
  run.host_dir = source_dir() / "host";
  run.fel_dir = source_dir() / "examples" / "fel";
  run.out = fs::current_path() / "simulate";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "tq5-simulate: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    auto count = [&](uint64_t min) -> uint64_t {
      const char* v = value();
      std::optional<uint64_t> n = number(v);
      if (!n || *n < min) {
        std::cerr << "tq5-simulate: " << a << " takes a whole number from " << min << ", not " << v << "\n";
        std::exit(2);
      }
      return *n;
    };
    if (a == "--seeds") {
      seeds = count(1);
    } else if (a == "--first") {
      first = count(0);
    } else if (a == "--seed") {
      first = count(0);
      seeds = 1;
    } else if (a == "--sessions") {
      sessions_file = value();
    } else if (a == "--kill") {
      kill = true;
    } else if (a == "--users") {
      users = static_cast<int>(count(1));
      if (users > 4) {
        std::cerr << "tq5-simulate: --users takes 1 to 4\n";
        return 2;
      }
    } else if (a == "--steps") {
      run.steps = static_cast<int>(count(1));
    } else if (a == "--jobs") {
      run.jobs = static_cast<int>(count(1));
    } else if (a == "--out") {
      run.out = fs::absolute(value());
    } else if (a == "--keep") {
      run.keep = true;
    } else if (a == "--quiet") {
      run.quiet = true;
    } else if (a == "--play") {
      play_mode = true;
    } else if (a == "--db") {
      player.database = value();
    } else if (a == "--folder") {
      player.folder = value();
    } else if (a == "--host") {
      run.host_dir = value();
    } else if (a == "--lib") {
      run.lib_dir = value();
    } else if (a == "--fel") {
      run.fel_dir = value();
    } else if (a == "--life") {
      player.life = static_cast<int>(count(1));
    } else if (a == "--user") {
      player.user = static_cast<int>(count(1));
    } else if (a == "--control") {
      control = true;
    } else {
      std::cerr << "tq5-simulate: unknown option " << a << "\n";
      usage();
      return 2;
    }
  }
  if (kill && users > 1) {
    std::cerr << "tq5-simulate: --kill is for one user on the embedded engine, not with --users\n";
    return 2;
  }
  if (play_mode) {
    PlayerOptions p = player_options(run, Session{first, kill, users}, player.folder, player.database);
    p.life = player.life;
    p.user = player.user;
    if (control) {
      p.control_in = 3;
      p.control_out = 4;
    }
    return play(p);
  }
  if (sessions_file) {
    try {
      run.sessions = read_sessions(*sessions_file);
    } catch (const std::exception& e) {
      std::cerr << "tq5-simulate: " << e.what() << "\n";
      return 2;
    }
  } else {
    for (uint64_t s = first; s < first + seeds; ++s) run.sessions.push_back({s, kill, users});
  }
  const Figures f = run_sessions(run);
  std::cout << "sessions " << f.sessions << ", steps " << f.steps << ", faults injected " << f.faults << ", kills "
            << f.kills << ", violations " << f.violations << ", errors " << f.errors << "\n";
  return f.violations == 0 && f.errors == 0 ? 0 : 1;
}
