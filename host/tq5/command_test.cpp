// The tq5 program itself: creating the demo database, the exit codes of a replay, and
// the class listing. Each test works in a temporary folder of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/db/fb_transaction.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::string output;  // stdout and stderr
};

Outcome tq5(const std::string& arguments) {
  std::string command = std::string("\"") + TQ5_PROGRAM + "\" " + arguments + " 2>&1";
  Outcome o;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return o;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) o.output.append(buffer, n);
  int status = pclose(p);
  o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// A tq5 process that a test talks to while it runs: its standard input, and its output
// and errors apart (or one terminal for all three).
class Child {
 public:
  Child(const std::vector<std::string>& arguments, bool terminal) {
    std::vector<std::string> all = {TQ5_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (terminal) {
      int master = -1;
      pid_ = forkpty(&master, nullptr, nullptr, nullptr);
      if (pid_ == 0) {
        execv(argv[0], argv.data());
        _exit(127);
      }
      in_ = out_ = master;
      return;
    }
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Child() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_ == in_ ? -1 : out_, err_})
      if (fd >= 0) close(fd);
  }

  void send(const std::string& text) { ASSERT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size())); }
  void close_input() {
    if (in_ != out_) {
      close(in_);
      in_ = -1;
    }
  }
  // Reads until the output holds `text`; false after `ms` without it.
  bool wait_for(const std::string& text, int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (out.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // Waits for the process to end (at most `ms`): its exit code, 128 + the signal that
  // killed it, or -1 when it is still running (then it is killed).
  int finish(int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    for (;;) {
      read_some(50);
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (std::chrono::steady_clock::now() > end) return -1;
    }
    done_ = true;
    while (read_some(50)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid() const { return pid_; }

  std::string out;
  std::string err;

 private:
  bool read_some(int ms) {
    std::vector<pollfd> fds;
    for (int fd : {out_, err_})
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    if (fds.empty() || poll(fds.data(), fds.size(), ms) <= 0) return false;
    bool any = false;
    for (const pollfd& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n <= 0) continue;
      (p.fd == out_ ? out : err).append(buffer, static_cast<size_t>(n));
      any = true;
    }
    return any;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool done_ = false;
};

class Command : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tq5-command-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(Command, InitCreatesTheDemoDatabaseOnceAndRefusesToOverwrite) {
  const fs::path db = folder_ / "demo.fdb";
  Outcome first = tq5("init --db " + quoted(db));
  ASSERT_EQ(first.exit_code, 0) << first.output;
  ASSERT_TRUE(fs::exists(db));
  {
    // The indexes' statistics are those of the demo rows, not of the empty tables.
    tq5::db::ConnectionSettings settings;
    settings.database = db.string();
    const auto tr = tq5::db::FbTransaction::connect(settings);
    int64_t unset = -1;
    tr->execute("SELECT COUNT(*) FROM rdb$indices WHERE rdb$relation_name = 'DOCUMENTOS_CONTABLES' "
                "AND COALESCE(rdb$statistics, 0) = 0",
                {}, [&](tq5::SqlRow r) {
                  unset = r[0].as_long();
                  return true;
                });
    EXPECT_EQ(unset, 0);
  }
  const auto size = fs::file_size(db);

  Outcome second = tq5("init --db " + quoted(db));
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.output, "tq5: " + db.string() + " already exists; not overwritten\n");
  EXPECT_EQ(fs::file_size(db), size);

  // A database the engine cannot create: said once, with the engine's reason.
  const fs::path nowhere = folder_ / "no_folder" / "demo.fdb";
  Outcome third = tq5("init --db " + quoted(nowhere));
  EXPECT_EQ(third.exit_code, 1);
  EXPECT_TRUE(third.output.starts_with("tq5: cannot create " + nowhere.string() + ": I/O error")) << third.output;
  EXPECT_EQ(third.output.find("cannot create", 10), std::string::npos) << third.output;
}

TEST_F(Command, HelpAndVersionGoToStandardOutput) {
  for (const char* asked : {"help", "--help", "-h"}) {
    Child c({asked}, false);
    c.close_input();
    EXPECT_EQ(c.finish(), 0) << asked;
    EXPECT_TRUE(c.out.starts_with("usage: tq5 init [--db PATH]\n")) << asked << ": " << c.out;
    EXPECT_EQ(c.err, "") << asked;
  }
  Child v({"--version"}, false);
  v.close_input();
  EXPECT_EQ(v.finish(), 0);
  EXPECT_EQ(v.out, "tq5 5.0\n");
}

TEST_F(Command, ReplayExitCodesNameTheLine) {
  const fs::path db = folder_ / "demo.fdb";
  ASSERT_EQ(tq5("init --db " + quoted(db)).exit_code, 0);

  Outcome failing = tq5("run " + quoted(fs::path(TQ5_EXAMPLES_DIR) / "failing.tq5") + " --db " + quoted(db));
  EXPECT_EQ(failing.exit_code, 1) << failing.output;
  EXPECT_NE(failing.output.find("failing.tq5:6: expected "), std::string::npos) << failing.output;

  const fs::path bad = folder_ / "bad.tq5";
  std::ofstream(bad) << "user admin\nopen\n";
  Outcome error = tq5("run " + quoted(bad) + " --db " + quoted(db));
  EXPECT_EQ(error.exit_code, 2);
  EXPECT_NE(error.output.find("bad.tq5:2: wrong arguments: open CLASS [TEXT]"), std::string::npos) << error.output;

  Outcome missing = tq5("run " + quoted(bad) + " --db " + quoted(folder_ / "none.fdb"));
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_FALSE(fs::exists(folder_ / "none.fdb"));
}

// `tq5 run -` from a pipe: each line runs as soon as it has come, before the next one is
// written; a line that does not parse stops the replay there.
TEST_F(Command, RunDashRunsEachLineAsItComesFromAPipe) {
  const fs::path db = folder_ / "demo.fdb";
  ASSERT_EQ(tq5("init --db " + quoted(db)).exit_code, 0);
  Child c({"run", "-", "--db", db.string()}, false);
  c.send("user admin\nopen wr_documento_contable \"DOC-DEMO-0001\"\n");
  ASSERT_TRUE(c.wait_for("[open] wr_documento_contable \"DOC-DEMO-0001\"\n")) << c.out << c.err;
  c.send("expect title \"Documento contable DOC-DEMO-0001\"\nfly\nexpect title \"x\"\n");
  EXPECT_EQ(c.finish(), 2) << c.out << c.err;
  EXPECT_EQ(c.err, "stdin:4: unknown command \"fly\"\n") << c.out;
  EXPECT_EQ(c.out.find("> expect title \"x\""), std::string::npos) << c.out;
}

// On a terminal a person types: a prompt before each line, a bad line reported and the
// session goes on, Ctrl-D ends it.
TEST_F(Command, RunDashOnATerminalPromptsAndForgivesABadLine) {
  const fs::path db = folder_ / "demo.fdb";
  ASSERT_EQ(tq5("init --db " + quoted(db)).exit_code, 0);
  Child c({"run", "-", "--db", db.string()}, true);
  ASSERT_TRUE(c.wait_for("tq5> ")) << c.out;
  c.send("fly\n");
  ASSERT_TRUE(c.wait_for("stdin:1: unknown command \"fly\"")) << c.out;
  c.send("open wr_documento_contable \"DOC-DEMO-0001\"\n");
  ASSERT_TRUE(c.wait_for("[open] wr_documento_contable")) << c.out;
  c.send("expect title \"Documento contable DOC-DEMO-0001\"\n\x04");
  EXPECT_EQ(c.finish(), 2) << c.out;
  EXPECT_EQ(c.out.find("\n> open"), std::string::npos) << c.out;  // a person's lines are not echoed
}

// Ctrl-C or SIGTERM stops the replay at once, with one line on standard error and the
// shell's status for the signal, whatever the database engine does with signals.
TEST_F(Command, SignalsStopTheReplayWithTheShellsStatus) {
  const fs::path db = folder_ / "demo.fdb";
  ASSERT_EQ(tq5("init --db " + quoted(db)).exit_code, 0);
  const std::tuple<int, int, const char*> cases[] = {{SIGINT, 130, "tq5: interrupted\n"},
                                                      {SIGTERM, 143, "tq5: terminated\n"}};
  for (auto [sig, status, line] : cases) {
    Child c({"run", "-", "--db", db.string()}, false);
    c.send("user admin\ncompany EMP-DEMO\n");
    ASSERT_TRUE(c.wait_for("> company EMP-DEMO\n")) << c.out << c.err;
    kill(c.pid(), sig);
    EXPECT_EQ(c.finish(10000), status) << c.out << c.err;
    EXPECT_EQ(c.err, line);
  }
}

// What cannot be run exits 2 with its reason on standard error (none of it on standard
// output), and a script whose text cannot be read as lines runs nothing.
TEST_F(Command, ErrorsExitTwoOnStandardError) {
  const fs::path db = folder_ / "demo.fdb";
  ASSERT_EQ(tq5("init --db " + quoted(db)).exit_code, 0);
  auto script = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return (folder_ / name).string();
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"run", folder_.string(), "--db", db.string()}, "tq5: cannot read " + folder_.string() + ": it is a folder"},
      {{"run", script("nul.tq5", std::string("user admin\ntype \"a\0b\"\n", 22)), "--db", db.string()},
       "nul.tq5:2: a NUL byte in the line"},
      {{"run", script("latin.tq5", "user admin\nexpect title \"Partida n\xBA\"\n"), "--db", db.string()},
       "latin.tq5:2: the line is not UTF-8 text"},
      {{"run", script("usage.tq5", "user admin\nopen\n"), "--db", db.string()},
       "usage.tq5:2: wrong arguments: open CLASS [TEXT]"},
      {{"run", script("class.tq5", "user admin\nopen no_such_window\nexpect window no_such_window open\n"), "--db",
        db.string()},
       "class.tq5:2: no library registers the class no_such_window"},
      {{"frob"}, "usage: tq5 init"},
      // The libraries' folder: never the system's search path, never a folder that is not there.
      {{"run", script("lib.tq5", "user admin\n"), "--db", db.string(), "--lib", ""}, "tq5: --lib needs a folder"},
      {{"classes", "--lib", (folder_ / "none").string()}, "tq5: " + (folder_ / "none").string() + " is not a folder"},
  };
  for (const Case& c : cases) {
    Child child(c.arguments, false);
    child.close_input();
    EXPECT_EQ(child.finish(), 2) << c.error << "\n" << child.out << child.err;
    EXPECT_NE(child.err.find(c.error), std::string::npos) << child.err;
    EXPECT_EQ(child.out.find(c.error), std::string::npos) << child.out;
    EXPECT_EQ(child.out.find("> expect"), std::string::npos) << child.out;
    // The transcript names where the unknown class was opened.
    if (c.error.find("no_such_window") != std::string::npos) {
      EXPECT_NE(child.out.find("[error] open no_such_window: No existe la clase no_such_window\n"), std::string::npos)
          << child.out;
    }
  }
}

TEST_F(Command, UsageErrors) {
  EXPECT_EQ(tq5("").exit_code, 2);
  EXPECT_EQ(tq5("fly").exit_code, 2);
  EXPECT_EQ(tq5("run").exit_code, 2);
  EXPECT_EQ(tq5("init --db").exit_code, 2);
}

TEST_F(Command, ClassesListsSortedNames) {
  Outcome o = tq5("classes");
  ASSERT_EQ(o.exit_code, 0) << o.output;
  std::string previous;
  size_t pos = 0;
  while (pos < o.output.size()) {
    size_t end = o.output.find('\n', pos);
    std::string name = o.output.substr(pos, end - pos);
    EXPECT_LT(previous, name);
    previous = name;
    pos = end + 1;
  }
}

}  // namespace
