// The simulation as a whole: a session's script replays with `tq5 run` as it was
// played, a violation is written as a script that fails at the line that found it, a
// save cut short by a kill must be in the database whole or not at all, and the lists
// of fixed sessions.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "host/simulate/driver.h"
#include "host/simulate/player.h"
#include "runtime/db/fb_transaction.h"
#include "runtime/db/session.h"

namespace tq5::sim {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A command's exit code; its output goes to `out`.
int run(const std::string& command, const fs::path& out) {
  const int rc = std::system((command + " >'" + out.string() + "' 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class Simulation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tq5-simulate-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A fresh demo database made by the tq5 command.
  fs::path demo(const std::string& name) {
    const fs::path db = dir_ / name;
    EXPECT_EQ(run(std::string("'") + TQ5_PROGRAM + "' init --db '" + db.string() + "'", dir_ / "init.out"), 0)
        << read_file(dir_ / "init.out");
    return db;
  }
  // One player's session; its exit code.
  int play(const fs::path& db, const std::string& options) {
    fs::create_directories(dir_ / "session");
    return run(std::string("'") + TQ5_SIMULATE + "' --play --db '" + db.string() + "' --folder '" +
                   (dir_ / "session").string() + "' " + options,
               dir_ / "play.out");
  }
  fs::path dir_;
};

// The program's keys differ from run to run: compared as one word.
std::string without_keys(const std::string& transcript) {
  static const std::regex key("0[0-9A-Z]{10}G[0-9A-Z]+");
  return std::regex_replace(transcript, key, "KEY");
}

TEST_F(Simulation, ASessionReplaysWithTq5RunAsItWasPlayed) {
  for (const char* seed : {"4", "9"}) {
    SCOPED_TRACE(seed);
    play(demo(std::string("play-") + seed + ".fdb"), std::string("--seed ") + seed + " --steps 30");
    const fs::path script = dir_ / "session" / "session.tq5";
    ASSERT_TRUE(fs::exists(script)) << read_file(dir_ / "play.out");
    const fs::path replay = dir_ / "replay.out";
    run(std::string("'") + TQ5_PROGRAM + "' run '" + script.string() + "' --db '" +
            demo(std::string("replay-") + seed + ".fdb").string() + "'",
        replay);
    EXPECT_EQ(without_keys(read_file(replay)), without_keys(read_file(dir_ / "session" / "session.tq5.out")));
  }
}

TEST_F(Simulation, AViolationIsAScriptThatFailsAtTheLineThatFoundIt) {
  // A journal line too many: the opening entry no longer balances.
  const fs::path db = demo("unbalanced.fdb");
  {
    db::ConnectionSettings s;
    s.database = db.string();
    auto t = db::FbTransaction::connect(s);
    ASSERT_EQ(t->execute("INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta, debe, "
                         "cantidad) VALUES ('DET-X', 'DOC-DEMO-0001', '1101001', 1, 1)",
                         {}, RowSink()),
              0)
        << t->SQLErrText;
    ASSERT_EQ(t->COMMIT(), 0);
  }
  fs::copy_file(db, dir_ / "as-it-was.fdb");
  EXPECT_EQ(play(db, "--seed 3 --steps 5"), 1) << read_file(dir_ / "play.out");
  const std::optional<PlayerResult> r = read_result(dir_ / "session" / "result");
  ASSERT_TRUE(r);
  EXPECT_NE(r->violation.find("step 1 "), std::string::npos) << r->violation;
  EXPECT_NE(r->violation.find("unbalanced document DOC-DEMO-0001"), std::string::npos) << r->violation;
  EXPECT_EQ(r->figures.violations, 1);

  const fs::path script = dir_ / "session" / "session.tq5";
  const std::string text = read_file(script);
  const auto lines = std::count(text.begin(), text.end(), '\n');
  EXPECT_EQ(run(std::string("'") + TQ5_PROGRAM + "' run '" + script.string() + "' --db '" +
                    (dir_ / "as-it-was.fdb").string() + "'",
                dir_ / "replay.out"),
            1);
  EXPECT_NE(read_file(dir_ / "replay.out").find("session.tq5:" + std::to_string(lines) + ": expected \"\""),
            std::string::npos)
      << read_file(dir_ / "replay.out");
}

// What a killed process was storing: the next life finds the scope as it was before the
// save or as the save leaves it, never anything else.
TEST_F(Simulation, ASaveCutShortByAKillIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* what;
    const char* before;  // mlopez's level in the two alternatives; the database holds 1
    const char* after;
    bool violation;
  };
  for (const Case& c : {Case{"nothing of it", "1", "5", false}, Case{"all of it", "5", "1", false},
                        Case{"part of it", "2", "3", true}}) {
    SCOPED_TRACE(c.what);
    const fs::path db = demo(std::string("killed-") + c.before + c.after + ".fdb");
    fs::create_directories(dir_ / "session");
    std::ofstream state(dir_ / "session" / "state");
    state << "\"figures\" \"7\" \"2\" \"1\"\n\"pending\" \"niveles\" \"EMP-DEMO\"\n"
          << "\"row\" \"admin\" \"9\"\n\"row\" \"mlopez\" \"" << c.before << "\"\n\"or\"\n"
          << "\"row\" \"admin\" \"9\"\n\"row\" \"mlopez\" \"" << c.after << "\"\n\"end\"\n";
    state.close();
    play(db, "--seed 2 --kill --life 2 --steps 8");
    const std::optional<PlayerResult> r = read_result(dir_ / "session" / "result");
    ASSERT_TRUE(r) << read_file(dir_ / "play.out");
    EXPECT_EQ(r->violation.find("cut short by the kill is in the database in part") != std::string::npos, c.violation)
        << r->violation;
    // The figures go on from those of the life before.
    EXPECT_EQ(r->figures.steps, 8);
    EXPECT_GE(r->figures.kills, 1);
  }
}

TEST(Sessions, AListGivesSeedsAndModesAndNamesALineItCannotRead) {
  const fs::path file = fs::temp_directory_path() / ("tq5-sessions-" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream out(file);
    out << "# the fixed sessions\n17   # a comment\n\n3 --kill\n5 --users 4\n";
  }
  const std::vector<Session> s = read_sessions(file);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].label(), "17");
  EXPECT_EQ(s[1].label(), "3 --kill");
  EXPECT_EQ(s[2].label(), "5 --users 4");
  for (const char* bad : {"x\n", "3 --users 5\n", "3 --fast\n", "3 --kill --users 2\n"}) {
    std::ofstream(file) << "1\n" << bad;
    try {
      read_sessions(file);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(":2: not a session"), std::string::npos) << e.what();
    }
  }
  fs::remove(file);
}

}  // namespace
}  // namespace tq5::sim
