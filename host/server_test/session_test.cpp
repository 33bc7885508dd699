// The tq5 command against a Firebird server: the demo database created with `tq5 init`
// on the server and an example session replayed through it, and a refused password.
// Skipped without a test server (scripts/test starts one).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/session.h"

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

// Sets an environment variable for the scope (unset: nullopt), then puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ServerSession : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = tq5::db::test_server();
    if (!server_) GTEST_SKIP() << "no test server (scripts/firebird-server start; see scripts/test)";
    file_ = fs::absolute(server_->folder) / ("tq5-session-" + std::to_string(std::random_device{}()) + ".fdb");
    db_ = server_->address + ":" + file_.string();
  }
  void TearDown() override {
    std::error_code ec;
    if (!file_.empty()) fs::remove(file_, ec);
  }
  std::optional<tq5::db::TestServer> server_;
  fs::path file_;
  std::string db_;  // the connection string: "localhost/PORT:/folder/file.fdb"
};

TEST_F(ServerSession, DemoDatabaseCreatedOnTheServerReplaysAnExample) {
  Outcome init = tq5("init --db " + db_);
  ASSERT_EQ(init.exit_code, 0) << init.output;
  EXPECT_EQ(init.output, "created " + db_ + "\n");
  EXPECT_TRUE(fs::exists(file_));  // the server's file, under the name as given

  Outcome run = tq5("run \"" + std::string(TQ5_EXAMPLES_DIR) + "/partida.tq5\" --db " + db_);
  EXPECT_EQ(run.exit_code, 0) << run.output;

  // The server does not overwrite it either.
  const auto size = fs::file_size(file_);
  Outcome again = tq5("init --db " + db_);
  EXPECT_EQ(again.exit_code, 1) << again.output;
  EXPECT_EQ(fs::file_size(file_), size);
}

TEST_F(ServerSession, RefusedPasswordIsOneLineWithoutThePassword) {
  ASSERT_EQ(tq5("init --db " + db_).exit_code, 0);
  const std::string wrong = "Wr0ng-" + std::to_string(std::random_device{}());
  const std::string line = "tq5: cannot connect to " + db_ + ": the server refused the user or password\n";
  for (const std::optional<std::string>& password : {std::optional<std::string>(wrong), std::optional<std::string>()}) {
    SCOPED_TRACE(password ? "wrong password" : "no password");
    ScopedEnv env("ISC_PASSWORD", password);
    for (const std::string& command :
         {"run \"" + std::string(TQ5_EXAMPLES_DIR) + "/partida.tq5\" --db " + db_, "init --db " + db_ + "-2"}) {
      SCOPED_TRACE(command);
      Outcome o = tq5(command);
      EXPECT_EQ(o.exit_code, 2);
      const std::string expected = command.starts_with("init") ? "tq5: cannot connect to " + db_ +
                                                                     "-2: the server refused the user or password\n"
                                                               : line;
      EXPECT_EQ(o.output, expected);
      EXPECT_EQ(o.output.find(wrong), std::string::npos);
    }
  }
}

// The connection settings' user and password come first; the environment's are the
// client's own fallback. Neither is ever part of the error.
TEST_F(ServerSession, SettingsCredentialsComeBeforeTheEnvironment) {
  ASSERT_EQ(tq5("init --db " + db_).exit_code, 0);
  const char* env_password = std::getenv("ISC_PASSWORD");
  ASSERT_NE(env_password, nullptr) << "the server tests get the password in ISC_PASSWORD";
  const std::string password = env_password;
  namespace db = tq5::db;
  {
    ScopedEnv none("ISC_PASSWORD", std::nullopt);
    db::ConnectionSettings s;
    s.database = db_;
    s.user = "SYSDBA";
    s.password = password;
    EXPECT_NO_THROW(db::Session::attach(s));
  }
  db::ConnectionSettings s;
  s.database = db_;
  s.user = "SYSDBA";
  s.password = "Wr0ng-" + std::to_string(std::random_device{}());
  try {
    db::Session::attach(s);
    ADD_FAILURE() << "a wrong password was accepted";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.gds(), db::login_refused_error());
    EXPECT_EQ(std::string(e.what()), "cannot connect to " + db_ + ": the server refused the user or password");
  }
}

}  // namespace
