/*
 * Exercises FbTransaction, the throwaway databases it is tested on and the opening of sessions
 * against a real Firebird engine. Each TransactionTest case gets a new database filled from
 * kSchema, with two rows in empresas and none in valores, and talks to it through tr_. What was
 * really committed is read through a second connection, since tr_ also sees its own uncommitted
 * rows. The FreshDatabaseTest cases build their own databases, and SessionTest needs none, because
 * its connections must fail to open.
 */
#include "runtime/db/fb_transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/db/fb_error.h"
#include "runtime/db/fresh_database.h"

namespace tq5::db {
namespace {

// Tests depend on the order and widths here: valores takes 14 positional markers and is read back
// by index, empresas.id holds 10 characters and nombre 40. UNIQUE on nombre gives the update test
// its key violation, and ${YEAR} is filled in when the script is loaded.
const char* const kSchema = R"sql(
-- A small schema with a column of every type the layer converts.
CREATE TABLE valores (
  id       VARCHAR(20) NOT NULL PRIMARY KEY,
  monto    NUMERIC(18,2),
  tasa     DECIMAL(9,4),
  chico    SMALLINT,
  entero   INTEGER,
  grande   BIGINT,
  doble    DOUBLE PRECISION,
  nombre   VARCHAR(60),
  codigo   CHAR(5),
  fecha    DATE,
  hora     TIME,
  momento  TIMESTAMP,
  activo   BOOLEAN,
  nota     BLOB SUB_TYPE TEXT
);
CREATE TABLE empresas (
  id     VARCHAR(10) NOT NULL PRIMARY KEY,
  nombre VARCHAR(40) NOT NULL UNIQUE
);
INSERT INTO empresas VALUES ('E1', 'Ágata ${YEAR}');
INSERT INTO empresas VALUES ('E2', 'Óscar y Ñandú');
)sql";

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.emplace(fresh_database_from_text({kSchema}, {{"YEAR", "2031"}}));
    tr_ = db_->connect();
  }
  // The connection closes first, because destroying the database removes its file.
  void TearDown() override {
    tr_.reset();
    db_.reset();
  }
  // All rows of a select as Values.
  std::vector<std::vector<Value>> rows(Transaction& t, std::string_view sql, std::vector<Value> params = {}) {
    // The return code of execute is dropped: a failed select looks like an empty one here, and
    // SQLErrText tells them apart.
    std::vector<std::vector<Value>> out;
    t.execute(sql, params, [&](SqlRow r) {
      out.emplace_back(r.begin(), r.end());
      return true;
    });
    return out;
  }
  // The table name has to be spliced because a marker cannot stand for one. A failed select makes
  // at(0) throw, and the SELECT opens a unit of work on t if none was open.
  int64_t count(Transaction& t, std::string_view table) {
    auto r = rows(t, "SELECT COUNT(*) FROM " + std::string(table));
    return r.at(0).at(0).as_long();
  }

  std::optional<FreshDatabase> db_;
  std::unique_ptr<FbTransaction> tr_;
};

// s must be a valid decimal literal, as the parse result is dereferenced without a check.
Decimal dec(const char* s) { return *Decimal::parse(s); }

TEST_F(TransactionTest, EveryTypeRoundTripsExactly) {
  // Longer than every VARCHAR in the table, so only the BLOB column can hold it.
  const std::string long_note(2000, 'n');
  // One value per column in table order, several at an edge: the lowest SMALLINT, the highest
  // INTEGER, a leap day.
  const std::vector<Value> in = {
      "v1",
      dec("1234567890123456.78"),
      dec("-12.3456"),
      int64_t{-32768},
      int64_t{2147483647},
      int64_t{9007199254740993},  // not representable as a double
      0.1,
      "Ñandú, pingüino, ÁÉÍÓÚ",
      "AB",
      Date{2024, 2, 29},
      Time{23, 59, 58, 123400},
      DateTime{Date{1999, 12, 31}, Time{0, 0, 1, 500}},
      true,
      "línea uno\nlínea dos " + long_note,
  };
  ASSERT_EQ(tr_->execute("INSERT INTO valores VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", in, {}), 0)
      << tr_->SQLErrText;
  EXPECT_EQ(tr_->SQLNRows, 1);
  auto r = rows(*tr_, "SELECT * FROM valores");
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i].type() == ValueType::Decimal) {
      EXPECT_EQ(r[0][i].type(), ValueType::Decimal) << i;
      EXPECT_EQ(r[0][i].as_decimal(), in[i].as_decimal()) << i;
    } else {
      EXPECT_EQ(r[0][i], in[i]) << i << ": " << r[0][i].to_display();
    }
  }
  EXPECT_EQ(r[0][1].as_decimal().scale(), 2);   // the column's scale
  EXPECT_EQ(r[0][2].as_decimal().scale(), 4);
  EXPECT_EQ(r[0][8].as_string(), "AB");          // CHAR(5) without its padding
}

TEST_F(TransactionTest, NullsBindAndComeBackTypedByColumn) {
  // Default Values stand for NULL; only the id is set, because the primary key refuses NULL.
  std::vector<Value> in(14);
  in[0] = "n1";
  ASSERT_EQ(tr_->execute("INSERT INTO valores VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", in, {}), 0)
      << tr_->SQLErrText;
  auto r = rows(*tr_, "SELECT * FROM valores WHERE id = ?", {"n1"});
  ASSERT_EQ(r.size(), 1u);
  // The types follow the columns: the three integer widths all give Long, while CHAR and the text
  // BLOB give String.
  const ValueType expected[] = {ValueType::String, ValueType::Decimal, ValueType::Decimal, ValueType::Long,
                                ValueType::Long,   ValueType::Long,    ValueType::Double,  ValueType::String,
                                ValueType::String, ValueType::Date,    ValueType::Time,    ValueType::DateTime,
                                ValueType::Boolean, ValueType::String};
  for (size_t i = 1; i < 14; ++i) {
    EXPECT_TRUE(r[0][i].is_null()) << i;
    EXPECT_EQ(r[0][i].type(), expected[i]) << i;
  }
  // A null parameter is SQL NULL: it matches nothing, not even a null column.
  EXPECT_EQ(tr_->execute("SELECT id FROM valores WHERE monto = ?", std::vector<Value>{Value::null(ValueType::Decimal)}, {}), 100);
}

TEST_F(TransactionTest, DecimalsAreScaledToTheColumnHalfAwayFromZero) {
  // At two places 1.005 is 100.5 hundredths, which rounds away from zero to 101; -1.005 goes to
  // -101, and 2.004 is 200.4, hence 200. to_string drops trailing zeros, so that last one is
  // expected as "2".
  const struct {
    Value in;
    const char* stored;
  } cases[] = {
      {dec("1.005"), "1.01"}, {dec("-1.005"), "-1.01"}, {dec("2.004"), "2"},
      {int64_t{7}, "7"},      {dec("0.5"), "0.5"},      {dec("99999999999999.99"), "99999999999999.99"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "d" + std::to_string(n++);
    ASSERT_EQ(tr_->execute("INSERT INTO valores (id, monto) VALUES (?, ?)", std::vector<Value>{id, c.in}, {}), 0)
        << tr_->SQLErrText;
    auto r = rows(*tr_, "SELECT monto FROM valores WHERE id = ?", {id});
    EXPECT_EQ(r.at(0).at(0).as_decimal().to_string(), c.stored) << c.in.to_display();
    // The stored amount is found again by the same decimal, bound as a parameter.
    EXPECT_EQ(rows(*tr_, "SELECT id FROM valores WHERE monto = ? AND id = ?", {dec(c.stored), id}).size(), 1u);
  }
}

TEST_F(TransactionTest, HostileTextIsBoundNeverSpliced) {
  // Eleven characters: too long for the VARCHAR(10) id, which gives the -303 below, but within the
  // 40 of nombre.
  const std::string hostile = "' OR '1'='1";
  // If the text were pasted into the SQL, the OR would hold for both rows and the result would be
  // 0 rather than 100.
  EXPECT_EQ(tr_->execute("SELECT id FROM empresas WHERE nombre = ? OR id = CAST(? AS VARCHAR(40))",
                         std::vector<Value>{hostile, hostile}, {}),
            100)
      << tr_->SQLErrText;
  // Firebird types a marker like the column it meets: a longer text is a truncation
  // error, not "no row" (SQL that compares free text with a short column casts it).
  EXPECT_EQ(tr_->execute("SELECT id FROM empresas WHERE id = ?", std::vector<Value>{hostile}, {}), -303);
  // Pasted in, this would close the literal and start a DELETE. Bound, it is stored as it stands,
  // and the count of 3 shows the two schema rows still there.
  const std::string stored = "x'; DELETE FROM empresas; --";
  ASSERT_EQ(tr_->execute("INSERT INTO empresas (id, nombre) VALUES (?, ?)", std::vector<Value>{"E3", stored}, {}), 0)
      << tr_->SQLErrText;
  EXPECT_EQ(count(*tr_, "empresas"), 3);
  auto r = rows(*tr_, "SELECT nombre FROM empresas WHERE id = ?", {"E3"});
  EXPECT_EQ(r.at(0).at(0).as_string(), stored);
  EXPECT_EQ(rows(*tr_, "SELECT id FROM empresas WHERE nombre = ?", {hostile}).size(), 0u);
}

TEST_F(TransactionTest, ScriptPlaceholdersAndServerSideUpperOfAccents) {
  auto r = rows(*tr_, "SELECT UPPER(nombre) FROM empresas ORDER BY id");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][0].as_string(), "ÁGATA 2031");
  EXPECT_EQ(r[1][0].as_string(), "ÓSCAR Y ÑANDÚ");
  EXPECT_EQ(rows(*tr_, "SELECT id FROM empresas WHERE UPPER(nombre) SIMILAR TO ? ESCAPE '\\'",
                 {"[OÓ]SCAR%"}).size(), 1u);
  // rdb$database holds a single row, which makes it the usual source for evaluating one
  // expression; the cast gives the marker a type.
  auto u = rows(*tr_, "SELECT UPPER(CAST(? AS VARCHAR(20))) FROM rdb$database", {"áéíóúñü"});
  ASSERT_EQ(u.size(), 1u) << tr_->SQLErrText;
  EXPECT_EQ(u.at(0).at(0).as_string(), "ÁÉÍÓÚÑÜ");
}

TEST_F(TransactionTest, NoRowGives100AndErrorsGiveFirebirdsCodeAndText) {
  EXPECT_EQ(tr_->execute("SELECT id FROM empresas WHERE id = ?", std::vector<Value>{"ZZ"}, {}), 100);
  EXPECT_EQ(tr_->SQLCode, 100);
  EXPECT_EQ(tr_->SQLErrText, "");

  // Unique key violation: Firebird's SQLCODE and message; the statement changed nothing.
  EXPECT_EQ(tr_->execute("INSERT INTO empresas VALUES (?, ?)", std::vector<Value>{"E1", "otra"}, {}), -803);
  EXPECT_NE(tr_->SQLErrText.find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos)
      << tr_->SQLErrText;
  // Both rows would get the same name, which UNIQUE forbids. The whole statement is undone, so E1
  // still has its first name.
  EXPECT_EQ(tr_->execute("UPDATE empresas SET nombre = ?", std::vector<Value>{"igual"}, {}), -803);
  EXPECT_EQ(rows(*tr_, "SELECT nombre FROM empresas WHERE id = 'E1'").at(0).at(0).as_string(), "Ágata 2031");

  struct Case {
    std::string sql;
    std::vector<Value> params;
  };
  // The first entry fails when it is prepared; the others prepare and fail while binding or
  // running. 41 characters exceed nombre's 40, and 40000 exceeds the SMALLINT limit of 32767.
  const Case failing[] = {
      {"SELECT nope FROM empresas", {}},                                   // unknown column
      {"INSERT INTO empresas VALUES (?, ?)", {"E9", Value::null(ValueType::String)}},  // NOT NULL
      {"INSERT INTO empresas VALUES (?, ?)", {"E9", std::string(41, 'x')}},          // too long
      {"INSERT INTO valores (id, chico) VALUES (?, ?)", {"v", int64_t{40000}}},      // overflow
      {"INSERT INTO valores (id, fecha) VALUES (?, ?)", {"v", "no es fecha"}},       // conversion
      {"SELECT id FROM empresas WHERE id = ?", {}},                        // count mismatch
  };
  for (const auto& c : failing) {
    EXPECT_LT(tr_->execute(c.sql, c.params, {}), 0) << c.sql;
    EXPECT_FALSE(tr_->SQLErrText.empty()) << c.sql;
  }
  EXPECT_EQ(count(*tr_, "valores"), 0);
  EXPECT_EQ(tr_->SQLCode, 0);  // a success clears the last error
  EXPECT_EQ(tr_->SQLErrText, "");
}

TEST_F(TransactionTest, CommitPublishesAndRollbackDropsForASecondConnection) {
  auto other = db_->connect();
  ASSERT_EQ(tr_->execute("INSERT INTO empresas VALUES ('E3', 'Tercera')", {}, {}), 0);
  EXPECT_TRUE(tr_->in_unit_of_work());
  EXPECT_EQ(count(*other, "empresas"), 2);
  other->COMMIT();
  EXPECT_EQ(tr_->COMMIT(), 0);
  EXPECT_FALSE(tr_->in_unit_of_work());
  EXPECT_EQ(count(*other, "empresas"), 3);  // read committed: visible at once

  ASSERT_EQ(tr_->execute("DELETE FROM empresas WHERE id = ?", std::vector<Value>{"E3"}, {}), 0);
  EXPECT_EQ(tr_->SQLNRows, 1);
  EXPECT_EQ(tr_->ROLLBACK(), 0);
  EXPECT_EQ(count(*tr_, "empresas"), 3);
  // Without an open unit both succeed.
  EXPECT_EQ(other->ROLLBACK(), 0);
  // The rollback before this ended the unit that count opened on other, so this one and the COMMIT
  // find no transaction and return 0 at once.
  EXPECT_EQ(other->ROLLBACK(), 0);
  EXPECT_EQ(other->COMMIT(), 0);
}

// A row another connection has changed and not committed: the statement waits the
// settings' lock_timeout (0: not at all), then fails with Firebird's text and leaves
// the unit open; once the other one has ended, the same statement goes through.
TEST_F(TransactionTest, LockedRowFailsAfterTheLockTimeout) {
  for (const int timeout : {0, 1}) {
    SCOPED_TRACE(timeout);
    ConnectionSettings s = db_->settings();
    s.lock_timeout = timeout;
    auto waiting = FbTransaction::connect(s);
    // Left uncommitted, this update keeps E1 locked for the other connection.
    ASSERT_EQ(tr_->execute("UPDATE empresas SET nombre = 'Primera' WHERE id = 'E1'", {}, {}), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_LT(waiting->execute("UPDATE empresas SET nombre = 'Segunda' WHERE id = 'E1'", {}, {}), 0);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(waited, timeout + 5.0);  // it does not wait for ever
    EXPECT_NE(waiting->SQLErrText.find("update conflicts with concurrent update"), std::string::npos)
        << waiting->SQLErrText;
    EXPECT_TRUE(waiting->in_unit_of_work());
    // Ending the unit frees the row; the retry below runs in the same unit of waiting that met the
    // conflict.
    tr_->ROLLBACK();
    EXPECT_EQ(waiting->execute("UPDATE empresas SET nombre = 'Segunda' WHERE id = 'E1'", {}, {}), 0)
        << waiting->SQLErrText;
    waiting->ROLLBACK();
  }
}

TEST_F(TransactionTest, InjectedFailuresLeaveTheDatabaseUnchangedAfterRollback) {
  tr_->set_logging(true);
  // Counts down over the inserts: E3 leaves 2, E4 leaves 1, E5 reaches 0 and fails.
  tr_->fail_statement(3, "disco lleno (prueba)");
  tr_->fail_next_commit();
  const char* insert = "INSERT INTO empresas VALUES (?, ?)";
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E3", "tres"}, {}), 0);
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E4", "cuatro"}, {}), 0);
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E5", "cinco"}, {}), -1);
  EXPECT_EQ(tr_->SQLErrText, "disco lleno (prueba)");
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E6", "seis"}, {}), 0);  // only the 3rd fails
  EXPECT_EQ(count(*tr_, "empresas"), 5);  // E5 never reached the database

  EXPECT_EQ(tr_->COMMIT(), -1);
  EXPECT_EQ(tr_->SQLErrText, kInjectedFailureText);
  EXPECT_TRUE(tr_->in_unit_of_work());
  EXPECT_EQ(tr_->ROLLBACK(), 0);

  // A new connection sees only committed rows, so 2 means the rollback dropped all the inserts.
  auto fresh = db_->connect();
  EXPECT_EQ(count(*fresh, "empresas"), 2);

  const auto& log = tr_->log();
  // The entries are four inserts, the SELECT of count, COMMIT and ROLLBACK, so index 2 is the
  // failed E5. Injected failures are logged like real calls.
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(log[2].sql, insert);
  EXPECT_EQ(log[2].params.at(0).as_string(), "E5");
  EXPECT_EQ(log[2].sqlcode, -1);
  EXPECT_EQ(log[log.size() - 2].sql, "COMMIT");
  EXPECT_EQ(log[log.size() - 2].sqlcode, -1);
  EXPECT_EQ(log.back().sql, "ROLLBACK");

  // The faults are spent: the same work now commits.
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E5", "cinco"}, {}), 0);
  EXPECT_EQ(tr_->COMMIT(), 0);
  // fresh still has its first transaction open, but read committed lets it see the new row: 2 plus
  // E5.
  EXPECT_EQ(count(*fresh, "empresas"), 3);
}

// Faults by name: the Nth run of one catalogue statement, a statement of one
// definition's Update, the Nth COMMIT; each reported as it happens.
TEST_F(TransactionTest, NamedFaultsCountOnlyTheirOwnStatementsUpdatesAndCommits) {
  tr_->set_catalogue(std::make_shared<SqlCatalogue>(
      SqlCatalogue::parse("-- statement: empresa_nueva\nINSERT INTO empresas (id, nombre) VALUES (?, ?);\n")));
  std::vector<std::string> fired;
  tr_->on_fault([&](const std::string& what, int code, const std::string& text) {
    fired.push_back(what + " " + std::to_string(code) + " " + text);
  });
  // The first run of empresa_nueva takes its countdown from 2 to 1 and the second fires it,
  // whatever the letter case. The plain insert between them has no name and is not counted.
  tr_->fail_named("empresa_nueva", 2, "sin espacio", -901);
  tr_->fail_named("d_empresas", 1);
  tr_->fail_named("Commit", 2);
  const char* insert = "INSERT INTO empresas VALUES (?, ?)";
  EXPECT_EQ(tr_->run("empresa_nueva", std::vector<Value>{"E3", "tres"}), 0);
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E4", "cuatro"}, {}), 0);  // not the named one
  EXPECT_EQ(tr_->run("EMPRESA_NUEVA", std::vector<Value>{"E5", "cinco"}), -901);
  EXPECT_EQ(tr_->SQLErrText, "sin espacio");
  EXPECT_EQ(tr_->run("empresa_nueva", std::vector<Value>{"E5", "cinco"}), 0);
  // From here unnamed statements count as d_empresas; its fault has nth 1, so the first insert
  // fails and the repeat passes.
  tr_->update_source("d_empresas");
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E6", "seis"}, {}), -1);
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E6", "seis"}, {}), 0);
  tr_->update_source("");
  // The first COMMIT takes the count from 2 to 1 and succeeds; the second reaches 0 and fails,
  // leaving E7 uncommitted.
  EXPECT_EQ(tr_->COMMIT(), 0);
  EXPECT_EQ(tr_->execute(insert, std::vector<Value>{"E7", "siete"}, {}), 0);
  EXPECT_EQ(tr_->COMMIT(), -1);
  EXPECT_TRUE(tr_->in_unit_of_work());
  EXPECT_EQ(tr_->ROLLBACK(), 0);
  // The hook gets a statement name as the caller wrote it, hence the capitals, while commits are
  // reported as COMMIT whatever case was armed.
  EXPECT_EQ(fired, (std::vector<std::string>{"EMPRESA_NUEVA -901 sin espacio", "d_empresas -1 injected failure",
                                              "COMMIT -1 injected failure"}));
  EXPECT_EQ(count(*db_->connect(), "empresas"), 6);  // E1..E6; E7 rolled back
  EXPECT_FALSE(tr_->connection_lost());
}

// Another attachment ends this one (as a server shutdown would): every later call fails,
// and the transaction says the connection is gone.
TEST_F(TransactionTest, AConnectionEndedFromOutsideIsReportedAsLost) {
  ASSERT_EQ(count(*tr_, "empresas"), 2);
  // Closes the unit, so the next statement on tr_ has to start a transaction on the dead
  // attachment.
  ASSERT_EQ(tr_->COMMIT(), 0);
  auto other = db_->connect();
  // Deleting a row of mon$attachments makes Firebird end that connection; the condition spares the
  // one issuing the DELETE.
  ASSERT_EQ(other->execute("DELETE FROM mon$attachments WHERE mon$attachment_id <> CURRENT_CONNECTION", {}, {}), 0)
      << other->SQLErrText;
  ASSERT_EQ(other->COMMIT(), 0);
  EXPECT_LT(tr_->execute("SELECT COUNT(*) FROM empresas", {}, {}), 0);
  EXPECT_TRUE(tr_->connection_lost()) << tr_->SQLErrText;
  // The error that found the loss stays, whatever the later statements answer.
  const std::string found = tr_->lost_connection_error();
  EXPECT_FALSE(found.empty());
  EXPECT_LT(tr_->execute("SELECT COUNT(*) FROM cuentas", {}, {}), 0);
  EXPECT_EQ(tr_->lost_connection_error(), found);
}

TEST_F(TransactionTest, CatalogueRunsNamedStatements) {
  auto cat = std::make_shared<SqlCatalogue>(SqlCatalogue::parse(
      "-- statement: empresa_nombre\n"
      "SELECT nombre, id FROM empresas WHERE id = ?;\n"
      "-- statement: empresa_nueva\n"
      "INSERT INTO empresas (id, nombre) VALUES (?, ?);\n"));
  tr_->set_catalogue(cat);

  // The old contents show whether run wrote to out: it replaces them when a row comes, and keeps
  // them for no row or an unknown name.
  std::vector<Value> out = {"antes", "antes"};
  EXPECT_EQ(tr_->run("empresa_nombre", std::vector<Value>{"E2"}, &out), 0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].as_string(), "Óscar y Ñandú");
  EXPECT_EQ(out[1].as_string(), "E2");

  out = {"antes", "antes"};
  EXPECT_EQ(tr_->run("empresa_nombre", std::vector<Value>{"ZZ"}, &out), 100);
  EXPECT_EQ(out, (std::vector<Value>{"antes", "antes"}));

  // The catalogue holds this name in lower case, so the call also shows that lookup ignores case.
  EXPECT_EQ(tr_->run("EMPRESA_NUEVA", std::vector<Value>{"E7", "Siete"}), 0);
  EXPECT_EQ(tr_->SQLNRows, 1);
  EXPECT_EQ(count(*tr_, "empresas"), 3);

  EXPECT_EQ(tr_->run("no_existe", {}, &out), -1);
  EXPECT_NE(tr_->SQLErrText.find("no_existe"), std::string::npos);
  EXPECT_EQ(out, (std::vector<Value>{"antes", "antes"}));
}

TEST_F(TransactionTest, StatementsAreCachedAndSinksCanStop) {
  for (int i = 0; i < 50; ++i) {
    // Names run from 0 to 57 characters ((i % 20) * 3), so one prepared statement is reused with
    // changing lengths within the column's 60.
    ASSERT_EQ(tr_->execute("INSERT INTO valores (id, entero, nombre) VALUES (?, ?, ?)",
                           std::vector<Value>{"r" + std::to_string(i), i, std::string((i % 20) * 3, 'a')}, {}),
              0)
        << tr_->SQLErrText;
  }
  EXPECT_EQ(tr_->cached_statements(), 1u);
  int seen = 0;
  // The sink returns false on the fifth row; stopping early is a success, so the code is 0 and not
  // 100.
  EXPECT_EQ(tr_->execute("SELECT entero FROM valores ORDER BY entero", {}, [&](SqlRow r) {
    EXPECT_EQ(r[0].as_long(), seen);
    return ++seen < 5;
  }), 0);
  EXPECT_EQ(seen, 5);
  // A select without a sink only counts.
  EXPECT_EQ(tr_->execute("SELECT entero FROM valores", {}, {}), 0);
  EXPECT_EQ(tr_->SQLNRows, 50);
}

TEST_F(TransactionTest, ASinkThatThrowsLeavesTheCachedSelectReusable) {
  // Kept in one variable so that the second run uses the same text and finds the statement in the
  // cache.
  const char* sql = "SELECT id FROM empresas ORDER BY id";
  // The exception passes through execute to the caller. A cursor left open here would make the
  // next run of the statement fail.
  EXPECT_THROW(tr_->execute(sql, {}, [](SqlRow) -> bool { throw std::runtime_error("handler failed"); }),
               std::runtime_error);
  // The same cached statement opens its cursor again.
  EXPECT_EQ(rows(*tr_, sql).size(), 2u) << tr_->SQLErrText;
  EXPECT_EQ(tr_->SQLCode, 0);
}

TEST_F(TransactionTest, CommitThroughSqlTextEndsTheUnit) {
  ASSERT_EQ(tr_->execute("INSERT INTO empresas VALUES ('E3', 'Tres')", {}, {}), 0);
  // The prepared statement's type, not its text, sends this to finish, which clears the
  // transaction handle.
  EXPECT_EQ(tr_->execute("COMMIT", {}, {}), 0);
  EXPECT_FALSE(tr_->in_unit_of_work());
  EXPECT_EQ(count(*db_->connect(), "empresas"), 3);
}

TEST_F(TransactionTest, CommitThroughSqlTextIsLoggedOnce) {
  tr_->set_logging(true);
  ASSERT_EQ(tr_->execute("INSERT INTO empresas VALUES ('E3', 'Tres')", {}, {}), 0);
  EXPECT_EQ(tr_->execute("COMMIT", {}, {}), 0);
  // One entry for the INSERT and one for the COMMIT: run_sql takes back its own entry before
  // finish adds another.
  ASSERT_EQ(tr_->log().size(), 2u);
  EXPECT_EQ(tr_->log()[1].sql, "COMMIT");
  EXPECT_EQ(tr_->log()[1].sqlcode, 0);
}

TEST(FreshDatabaseTest, CopiesAreIndependentAndRemoved) {
  std::filesystem::path first_file;
  {
    auto a = fresh_database_from_text({kSchema}, {{"YEAR", "2031"}});
    auto b = fresh_database_from_text({kSchema}, {{"YEAR", "2031"}});
    first_file = a.file();
    EXPECT_NE(a.file(), b.file());
    // Connections are declared after the databases and so are destroyed before them, which lets go
    // of the files before their removal.
    auto ta = a.connect();
    ASSERT_EQ(ta->execute("DELETE FROM empresas", {}, {}), 0);
    ASSERT_EQ(ta->COMMIT(), 0);
    auto tb = b.connect();
    // Starts at 0 so that a select that fails cannot pass for the expected 2.
    int64_t n = 0;
    tb->execute("SELECT COUNT(*) FROM empresas", {}, [&](SqlRow r) {
      n = r[0].as_long();
      return true;
    });
    EXPECT_EQ(n, 2);
  }
  EXPECT_FALSE(std::filesystem::exists(first_file));
  EXPECT_FALSE(std::filesystem::exists(first_file.parent_path()));
}

// The indexes were made over an empty table; the statistics are those of the rows the
// scripts loaded (one in the number of distinct keys), quoted names too.
TEST(FreshDatabaseTest, IndexStatisticsAreThoseOfTheLoadedRows) {
  // The first script makes the indexes and the second loads the rows. grupo is i modulo 4, so it
  // has 4 distinct keys; id, alone or after grupo, has 200. Hence 1/4 and 1/200.
  const FreshDatabase db = fresh_database_from_text({R"sql(
CREATE TABLE filas (id INTEGER NOT NULL PRIMARY KEY, grupo INTEGER);
CREATE INDEX ix_filas_grupo ON filas (grupo);
CREATE INDEX "ix de filas" ON filas (grupo, id);
)sql", R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < 200) DO
  BEGIN
    INSERT INTO filas VALUES (:i, MOD(:i, 4));
    i = i + 1;
  END
END^
SET TERM ; ^
)sql"});
  const auto tr = db.connect();
  std::map<std::string, float> stats;  // by index name; the primary key's is RDB$PRIMARYn
  tr->execute("SELECT TRIM(rdb$index_name), rdb$statistics FROM rdb$indices WHERE rdb$relation_name = 'FILAS'", {},
              [&](SqlRow r) {
                const std::string name = r[0].as_string();
                // The generated name of the primary key index ends in a number that can vary, so
                // it is mapped to a fixed key. Narrowing to float lets the values equal the float
                // quotients exactly.
                stats[name.starts_with("RDB$PRIMARY") ? "pk" : name] = static_cast<float>(r[1].as_double());
                return true;
              });
  const std::map<std::string, float> expected = {
      {"IX_FILAS_GRUPO", 1.0f / 4}, {"ix de filas", 1.0f / 200}, {"pk", 1.0f / 200}};
  EXPECT_EQ(stats, expected);
}

TEST(FreshDatabaseTest, AFailingScriptNamesItsLine) {
  try {
    fresh_database_from_text({"CREATE TABLE a (x INT);\n\nINSERT INTO nowhere VALUES (1);\n"});
    FAIL() << "no error";
  } catch (const DbError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("line 3"), std::string::npos) << what;
    EXPECT_NE(what.find("NOWHERE"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace tq5::db

namespace tq5::db {
namespace {

TEST(SessionTest, OpeningFailuresThrowWithFirebirdsText) {
  // The first path has no host and fails on the missing folder; the second names a host and port,
  // so its text must speak of the network.
  const struct {
    const char* database;
    const char* contains;
  } cases[] = {
      {"/nonexistent-folder/none.fdb", "/nonexistent-folder/none.fdb"},
      // A host goes to the remote provider, never to the embedded engine.
      {"127.0.0.1/1:/srv/none.fdb", "network"},
  };
  for (const auto& c : cases) {
    ConnectionSettings s;
    s.database = c.database;
    s.user = "tester";
    s.password = "secret";
    try {
      // No object is kept because attaching must throw. ADD_FAILURE records a miss without leaving
      // the loop, so the next case still runs.
      FbTransaction::connect(s);
      ADD_FAILURE() << c.database;
    } catch (const DbError& e) {
      EXPECT_LT(e.code(), 0);
      EXPECT_NE(std::string(e.what()).find(c.contains), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tq5::db
