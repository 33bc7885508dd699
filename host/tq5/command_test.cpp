// The tq5 program itself: creating the demo database, the exit codes of a replay, and
// the class listing. Each test works in a temporary folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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
  const auto size = fs::file_size(db);

  Outcome second = tq5("init --db " + quoted(db));
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.output.find("already exists"), std::string::npos) << second.output;
  EXPECT_EQ(fs::file_size(db), size);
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
