/*
 * Plays each session in a forked coordinator process, at most `jobs` at a time, and hands its
 * outcome back through files. The coordinator copies the template database, then starts this same
 * program with `--play` for each life or user. A player leaves a `result` file; the coordinator
 * turns what it reads into one `summary`, which the parent adds to the totals. Exit codes carry no
 * figures, so a missing file counts as an error. In a killed session the players run one after
 * another on one file; with several users they run together and a pipe passes the turn.
 */
#include "host/simulate/driver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "runtime/db/fresh_database.h"

extern char** environ;

namespace tq5::sim {

namespace fs = std::filesystem;

namespace {

// A life that does not end within this many restarts is reported as an error.
constexpr int kMaxLives = 100;

// The parent and the forked coordinator each work the path out from the session, so the name may
// depend on nothing else. Seed 17 gives `seed-17`, with kills `seed-17-kill`, and with four users
// `seed-17-users-4`.
std::string folder_name(const Session& s) {
  std::string name = "seed-" + std::to_string(s.seed);
  if (s.kill) name += "-kill";
  if (s.users > 1) name += "-users-" + std::to_string(s.users);
  return name;
}

// Starts the program as one player; its output goes to `log`. The pipes (when given)
// become its descriptors 3 (turns in) and 4 (turn ends out). -1 when it cannot start.
pid_t spawn_player(const RunOptions& o, const PlayerOptions& p, const fs::path& log, int in = -1, int out = -1) {
  // Each flag here has to be one that main() reads in `--play` mode: an unknown one ends the
  // player with code 2 before it writes a result.
  const std::pair<const char*, std::string> options[] = {
      {"--seed", std::to_string(p.seed)}, {"--db", p.database},
      {"--folder", p.folder.string()},    {"--steps", std::to_string(p.steps)},
      {"--host", p.host_dir.string()},    {"--lib", p.lib_dir.string()},
      {"--fel", p.fel_dir.string()},      {"--life", std::to_string(p.life)},
      {"--user", std::to_string(p.user)}, {"--users", std::to_string(p.users)}};
  std::vector<std::string> args{o.program.string(), "--play"};
  for (const auto& [flag, value] : options) {
    args.push_back(flag);
    args.push_back(value);
  }
  if (p.kill) args.push_back("--kill");
  if (in >= 0) args.push_back("--control");
  // The pointers lead into the strings of `args`, so `args` must not grow or change from here
  // until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The log is opened for appending, so the lives of a killed session follow one another in one
  // `player.log`. Descriptor 2 is copied from 1 and so must come after this.
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  if (in >= 0) {
    posix_spawn_file_actions_adddup2(&fa, in, 3);
    posix_spawn_file_actions_adddup2(&fa, out, 4);
  }
  pid_t pid = -1;
  // posix_spawn returns its error number, and `pid` means something only when that is 0.
  const int rc = posix_spawn(&pid, o.program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Waits again when a signal interrupts the wait. Gives the exit code, or 128 plus the signal: a
// player ended by SIGKILL (9) gives 137.
int wait_for(pid_t pid, bool* killed = nullptr) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Only SIGKILL counts as a kill, since that is how a player ends itself on purpose. A crash by
  // another signal leaves this false, and no new life is started after it.
  if (killed) *killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Counts as one session and one error, so a session that could not be played still shows in the
// totals and in the exit code.
PlayerResult failed(const std::string& why) {
  PlayerResult r;
  r.figures.sessions = 1;
  r.figures.errors = 1;
  r.error = why;
  return r;
}

// One user alone on a copy of the template, started again after each kill.
PlayerResult play_alone(const RunOptions& o, const Session& s, const fs::path& folder, const fs::path& tmpl) {
  const fs::path db = folder / "session.fdb";
  std::error_code ec;
  fs::copy_file(tmpl, db, fs::copy_options::overwrite_existing, ec);
  if (ec) return failed("cannot copy the template database: " + ec.message());
  PlayerOptions p = player_options(o, s, folder, db.string());
  for (int life = 1; life <= kMaxLives; ++life) {
    p.life = life;
    // The result of the life before must go first, or a player that died without writing one would
    // seem to have left it.
    fs::remove(folder / "result", ec);
    const pid_t pid = spawn_player(o, p, folder / "player.log");
    if (pid < 0) return failed("cannot start " + o.program.string());
    bool killed = false;
    wait_for(pid, &killed);
    // A killed player writes its result just before it raises SIGKILL, so the file is expected
    // after a kill too. None means that the player crashed or ran out of time.
    std::optional<PlayerResult> r = read_result(folder / "result");
    if (!r) return failed("the player of life " + std::to_string(life) + " left no result (see player.log)");
    // The last life's result stands for the whole session: steps, faults and kills pass from life
    // to life in the `state` file, so adding up the lives would count them twice.
    if (!killed) return *r;
    // The file as the kill left it, for replaying the next life's script.
    fs::copy_file(db, folder / ("killed-" + std::to_string(life) + ".fdb"), fs::copy_options::overwrite_existing, ec);
  }
  return failed("the session was killed more than " + std::to_string(kMaxLives) + " times");
}

// Several users on one database of the server, taking turns in an order the seed
// chooses: each turn is one step of one user.
PlayerResult play_together(const RunOptions& o, const Session& s, const fs::path& folder, const fs::path& tmpl) {
  const std::optional<db::TestServer> server = db::test_server();
  if (!server) return failed("several users need the private server (TQ5_TEST_SERVER, TQ5_TEST_SERVER_DATA)");
  // This runs in the forked coordinator, so the process id keeps sessions played at the same time
  // on separate files.
  const fs::path file = fs::absolute(server->folder) / ("sim-" + std::to_string(getpid()) + ".fdb");
  std::error_code ec;
  fs::copy_file(tmpl, file, fs::copy_options::overwrite_existing, ec);
  if (ec) return failed("cannot copy the template database to the server's folder: " + ec.message());
  struct User {
    pid_t pid = -1;
    int to = -1, from = -1;
    bool done = false;
    fs::path folder;
  };
  std::vector<User> users(static_cast<size_t>(s.users));
  for (int u = 0; u < s.users; ++u) {
    User& user = users[static_cast<size_t>(u)];
    user.folder = folder / ("user-" + std::to_string(u + 1));
    fs::create_directories(user.folder, ec);
    // `turns` carries the go from here to the player, `ends` the player's word that its turn is
    // over.
    int turns[2], ends[2];
    if (pipe(turns) != 0 || pipe(ends) != 0) return failed("cannot make a pipe");
    PlayerOptions p = player_options(o, s, user.folder, server->address + ":" + file.string());
    p.user = u + 1;
    user.pid = spawn_player(o, p, user.folder / "player.log", turns[0], ends[1]);
    // The player's ends are closed here at once. While this process held the writing end of
    // `ends`, reading from a player that has exited would never report the end of the pipe.
    close(turns[0]);
    close(ends[1]);
    user.to = turns[1];
    user.from = ends[0];
    if (user.pid < 0) return failed("cannot start " + o.program.string());
  }
  // The order has its own generator, forked from the seed, so a seed draws its turns the same way
  // each time without touching the players' choices.
  Rng order = Rng(s.seed).fork(0xC0FFEE);
  for (;;) {
    std::vector<size_t> live;
    for (size_t i = 0; i < users.size(); ++i)
      if (!users[i].done) live.push_back(i);
    if (live.empty()) break;
    User& user = users[order.pick(live)];
    const char go = 'g';
    bool ended = ::write(user.to, &go, 1) != 1;
    std::string reply;
    // Only the newline matters. The player writes `done` when it asks for its next turn, not after
    // its last step; there it just exits, and the end of the pipe marks the user as finished.
    while (!ended) {
      char c = 0;
      const ssize_t n = ::read(user.from, &c, 1);
      if (n <= 0) {
        ended = true;
        break;
      }
      if (c == '\n') break;
      reply += c;
    }
    if (ended) {
      user.done = true;
      close(user.to);
      close(user.from);
      wait_for(user.pid);
    }
  }
  PlayerResult total;
  for (size_t i = 0; i < users.size(); ++i) {
    std::optional<PlayerResult> r = read_result(users[i].folder / "result");
    if (!r) return failed("user " + std::to_string(i + 1) + " left no result (see its player.log)");
    total.figures += r->figures;
    // The first violation and the first error, in user order, are the ones reported; the figures
    // of every user are added up.
    if (total.violation.empty() && !r->violation.empty())
      total.violation = "user " + std::to_string(i + 1) + ", " + r->violation;
    if (total.error.empty() && !r->error.empty()) total.error = "user " + std::to_string(i + 1) + ", " + r->error;
  }
  // However many users took part, this was one session.
  total.figures.sessions = 1;
  fs::remove(file, ec);
  return total;
}

}  // namespace

PlayerOptions player_options(const RunOptions& o, const Session& s, const fs::path& folder, const std::string& db) {
  PlayerOptions p;
  p.seed = s.seed;
  p.database = db;
  p.folder = folder;
  p.host_dir = o.host_dir;
  p.lib_dir = o.lib_dir;
  p.fel_dir = o.fel_dir;
  p.steps = o.steps;
  p.kill = s.kill;
  p.users = s.users;
  return p;
}

// Written in the form that read_sessions() accepts, so a printed label can go into a list of
// sessions as it is.
std::string Session::label() const {
  std::string s = std::to_string(seed);
  if (kill) s += " --kill";
  if (users > 1) s += " --users " + std::to_string(users);
  return s;
}

// A line such as `17 --users 4 # slow` gives seed 17 with four users. Blank and comment lines are
// skipped but still counted, so the number in an error is the line's place in the file.
std::vector<Session> read_sessions(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<Session> out;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string w;
    if (!(words >> w)) continue;
    Session s;
    try {
      s.seed = std::stoull(w);
      while (words >> w) {
        if (w == "--kill") {
          s.kill = true;
        } else if (w == "--users" && (words >> w)) {
          s.users = std::stoi(w);
          // Everything thrown in this block ends in the catch below, which adds the file and line.
          if (s.users < 1 || s.users > 4) throw std::invalid_argument(w);
        } else {
          throw std::invalid_argument(w);
        }
      }
      // Kills are of the embedded engine's process: one user alone.
      if (s.kill && s.users > 1) throw std::invalid_argument(line);
    } catch (const std::exception&) {
      throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": not a session: " + line);
    }
    out.push_back(s);
  }
  return out;
}

Figures run_sessions(const RunOptions& o) {
  std::error_code ec;
  fs::create_directories(o.out, ec);
  // The demo database, made once by the tq5 command; each session plays on a copy.
  const fs::path tmpl = o.out / ("template-" + std::to_string(getpid()) + ".fdb");
  // `tq5 init` does not overwrite a database, so a file left under the same process id has to go
  // first.
  fs::remove(tmpl, ec);
  {
    const std::string cmd = "'" + o.tq5.string() + "' init --db '" + tmpl.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) {
      std::cerr << "tq5-simulate: cannot create the demo database with " << o.tq5.string() << "\n";
      Figures f;
      f.errors = 1;
      return f;
    }
  }
  Figures total;
  struct Running {
    pid_t pid;
    size_t index;
  };
  std::vector<Running> running;
  size_t next = 0;
  // Runs in the parent once a coordinator has ended. The folder of a failed session stays even
  // without `keep`, because its path is printed for whoever looks into it.
  auto finish = [&](const Running& r) {
    const Session& s = o.sessions[r.index];
    const fs::path folder = o.out / folder_name(s);
    PlayerResult result = read_result(folder / "summary").value_or(failed("the session left no summary"));
    total += result.figures;
    if (!result.violation.empty() || !result.error.empty()) {
      std::cout << "seed " << s.label() << ": "
                << (result.violation.empty() ? "ERROR " + result.error : "VIOLATION " + result.violation)
                << "\n    session: " << folder.string() << "\n"
                << std::flush;
    } else {
      if (!o.quiet)
        std::cout << "seed " << s.label() << ": " << result.figures.steps << " steps, " << result.figures.faults
                  << " faults, " << result.figures.kills << " kills\n"
                  << std::flush;
      if (!o.keep) fs::remove_all(folder, ec);
    }
  };
  // Fills the free places, then waits for any one coordinator to end. With two jobs and three
  // sessions, the third starts when either of the first two is done.
  while (next < o.sessions.size() || !running.empty()) {
    while (next < o.sessions.size() && static_cast<int>(running.size()) < o.jobs) {
      const Session& s = o.sessions[next];
      const fs::path folder = o.out / folder_name(s);
      // Emptied before the fork, so that finish() cannot read the summary of an earlier run.
      fs::remove_all(folder, ec);
      fs::create_directories(folder, ec);
      const pid_t pid = fork();
      if (pid == 0) {
        PlayerResult r = s.users > 1 ? play_together(o, s, folder, tmpl) : play_alone(o, s, folder, tmpl);
        r.figures.sessions = 1;
        write_result(folder / "summary", r);
        if (r.violation.empty() && r.error.empty() && !o.keep) fs::remove(folder / "session.fdb", ec);
        // _exit skips the destructors and the output buffers copied by the fork, which belong to
        // the parent.
        _exit(0);
      }
      // `next` has not moved, so the session is tried again after a running one ends. If none is
      // running, wait() fails and the loop stops.
      if (pid < 0) {
        std::cerr << "tq5-simulate: cannot fork\n";
        break;
      }
      running.push_back({pid, next++});
    }
    int status = 0;
    const pid_t done = wait(&status);
    if (done < 0) break;
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != done) continue;
      finish(running[i]);
      running.erase(running.begin() + static_cast<long>(i));
      break;
    }
  }
  fs::remove(tmpl, ec);
  return total;
}

}  // namespace tq5::sim
