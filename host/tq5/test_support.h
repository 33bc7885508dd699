// What the interpreter's tests share: a fixture that replays a script in-process and
// keeps the transcript and the errors apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/windows.h"
#include "host/tq5/interpreter.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5::cmd::testing {

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_runtime();
    reset_context();
  }
  void TearDown() override { reset_runtime(); }

  int run(const std::string& script) {
    out_.str("");
    err_.str("");
    Interpreter in(out_, err_, "t.tq5");
    return in.run_text(script);
  }
  std::string transcript() const { return out_.str(); }
  std::string errors() const { return err_.str(); }
  bool shows(const std::string& text) const { return transcript().find(text) != std::string::npos; }
  // The transcript and the errors, for failure messages.
  std::string both() const { return out_.str() + "--- errors:\n" + err_.str(); }
  // A script that must stop with `report` on its last line and run nothing after it.
  void expect_stop(const std::string& script, const std::string& report) {
    EXPECT_EQ(run(script), cmd::kScriptError) << script;
    EXPECT_NE(errors().find(report), std::string::npos) << script << "\n" << both();
    reset_runtime();
  }

  // A fresh demo database (schema.sql and demo.sql for 2031, then `extra` when given)
  // in database_, with the named statements in catalogue_, and a connection to it in
  // t_ that the session runs on. Call it through ASSERT_NO_FATAL_FAILURE.
  void open_demo_database(const std::string& extra = {}) {
    const char* src = std::getenv("TQ5_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const std::filesystem::path sql = std::filesystem::path(src) / "host" / "sql";
    std::vector<std::string> scripts{db::read_text_file(sql / "schema.sql"), db::read_text_file(sql / "demo.sql")};
    if (!extra.empty()) scripts.push_back(extra);
    database_.emplace(db::fresh_database_from_text(scripts, demo_placeholders(2031)));
    catalogue_ = std::make_shared<db::SqlCatalogue>(db::SqlCatalogue::load(sql / "statements.sql"));
    t_ = database_->connect();
    t_->set_catalogue(catalogue_);
    gnv_transaccion.set(t_.get());
  }

  std::ostringstream out_;
  std::ostringstream err_;
  // Set by open_demo_database; the connection goes before the database.
  std::optional<db::FreshDatabase> database_;
  std::shared_ptr<db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FbTransaction> t_;
};

}  // namespace tq5::cmd::testing
