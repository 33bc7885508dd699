// Shared set-up of the utility windows' tests: the host's definitions and SQL
// catalogue, the reset of runtime and host state around each test, and (for the tests
// that need one) a fresh embedded database from the host schema and the test's rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "common/window.h"
#include "runtime/core/scripted_user.h"
#include "runtime/db/fresh_database.h"

namespace tq5::utility::testing {

inline std::filesystem::path source_dir() {
  if (const char* env = std::getenv("TQ5_SOURCE_DIR"); env && *env) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

class UtilityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const std::shared_ptr<const db::SqlCatalogue> catalogue =
        host_startup(source_dir() / "host", false).catalogue;
    catalogue_ = catalogue;
  }

  void SetUp() override { reset_all(); }

  void TearDown() override {
    EXPECT_TRUE(runtime_errors().empty()) << runtime_errors().front().message;
    reset_all();
    gnv_transaccion.set(nullptr);
    tr_.reset();
    db_.reset();
  }

  static void reset_all() {
    reset_runtime();
    reset_host_windows();
    reset_host_functions();
    reset_context();
    script::reset();
  }

  // A fresh database of the schema and `filas`, connected as the host's transaction.
  void base_de_datos(const std::string& filas) {
    static const std::string schema = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
    db_ = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text({schema, filas}));
    tr_ = db_->connect();
    tr_->set_catalogue(catalogue_);
    gnv_transaccion.set(tr_.get());
  }

  // The rows of a query on a connection of its own (only committed data), each row's
  // values joined by "|" ("null" for a null).
  std::vector<std::string> leer(const std::string& sql) const {
    auto otra = db_->connect();
    std::vector<std::string> filas;
    otra->execute(sql, {}, [&](SqlRow row) {
      std::string linea;
      for (size_t i = 0; i < row.size(); ++i) linea += (i ? "|" : "") + (row[i].is_null() ? "null" : row[i].to_display());
      filas.push_back(std::move(linea));
      return true;
    });
    otra->COMMIT();
    return filas;
  }

  static inline std::shared_ptr<const db::SqlCatalogue> catalogue_;
  std::unique_ptr<db::FreshDatabase> db_;
  std::unique_ptr<db::FbTransaction> tr_;
};

}  // namespace tq5::utility::testing
