// Test support for the master-data lookups against a real embedded database: the host
// schema plus the test's own rows in a fresh database for each test, bound as the host's
// transaction, and the caller window of the lookup tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/db/fresh_database.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers::testing {

class LookupDatabaseTest : public selection::testing::SelectionTest {
 protected:
  // `filas`: the fixture rows, run after the schema.
  explicit LookupDatabaseTest(const char* filas) : filas_(filas) {}

  void SetUp() override {
    SelectionTest::SetUp();
    static const std::string schema = db::read_text_file(source_dir() / "host" / "sql" / "schema.sql");
    db_ = std::make_unique<db::FreshDatabase>(db::fresh_database_from_text({schema, filas_}));
    tr_ = db_->connect();
    gnv_transaccion.set(tr_.get());
  }
  void TearDown() override {
    SelectionTest::TearDown();  // the windows go before the transaction they are bound to
    tr_.reset();
    db_.reset();
  }

  // A statement on the lookups' own transaction, so that they see its effect.
  void sql(const std::string& statement, std::vector<Value> params = {}) {
    ASSERT_EQ(tr_->execute(statement, params, nullptr), 0) << tr_->SQLErrText;
  }

  static std::filesystem::path source_dir() {
    const char* src = std::getenv("TQ5_SOURCE_DIR");
    return src ? std::filesystem::path(src) : std::filesystem::path(".");
  }

  const char* filas_;
  std::unique_ptr<db::FreshDatabase> db_;
  std::unique_ptr<db::FbTransaction> tr_;
};

}  // namespace tq5::pickers::testing
