// Runs simulated sessions by seed: each in processes of its own on a copy of the demo
// database, started again on the same file after each kill (--kill), or as several users
// through the private Firebird server taking turns (--users K); the figures of the run,
// and the files of each seed that found a violation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/simulate/player.h"

namespace tq5::sim {

// One session to play: a seed and its mode.
struct Session {
  uint64_t seed = 1;
  bool kill = false;
  int users = 1;
  std::string label() const;  // "17", "17 --kill", "17 --users 4"
};

// Reads a list of sessions: one a line, "SEED [--kill] [--users K]", `#` comments.
// Throws std::runtime_error naming the line that cannot be read.
std::vector<Session> read_sessions(const std::filesystem::path& file);

struct RunOptions {
  std::vector<Session> sessions;
  int jobs = 1;
  int steps = 40;
  std::filesystem::path out;  // a folder for the databases and the failing seeds' files
  std::filesystem::path program, tq5, host_dir, lib_dir, fel_dir;
  bool keep = false;   // keep every session's files, not only the failing ones'
  bool quiet = false;  // no line per session
};

// How the player of a session starts: the run's folders and length, the session's
// seed and mode, its folder and database (a life and a user of its own still to set).
PlayerOptions player_options(const RunOptions& o, const Session& s, const std::filesystem::path& folder,
                             const std::string& database);

// Plays every session; prints a line per seed that found a violation (and, unless
// quiet, per session) and the figures at the end. Returns the figures.
Figures run_sessions(const RunOptions& o);

}  // namespace tq5::sim
