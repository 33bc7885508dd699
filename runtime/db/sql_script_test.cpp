/*
 * Pins down the text handling around SQL: cutting scripts into statements, filling placeholders,
 * reading named blocks of a catalogue and telling kinds of database name apart. The tests feed
 * literal text to a function and compare what comes back, so no session is opened. Expected line
 * numbers and line breaks depend on the exact input literals: a line added to the script shifts
 * the numbers checked after it.
 */
#include "runtime/db/sql_script.h"

#include <gtest/gtest.h>

#include "runtime/db/fb_error.h"
#include "runtime/db/session.h"
#include "runtime/db/sql_catalogue.h"

namespace tq5::db {
namespace {

TEST(SplitScript, SeparatesAtLineEndsOutsideQuotesAndDropsComments) {
  const auto s = split_script(
      "-- a comment; not a statement;\n"
      "CREATE TABLE t (a INT); -- trailing comment\n"
      "\n"
      "INSERT INTO t VALUES ('x;\n"
      "y;'); /* block; */\n"
      "INSERT INTO t VALUES ('--not a comment'), (1); INSERT INTO u\n"
      "  VALUES (2);\n"
      "SET TERM ^ ;\n"
      "CREATE PROCEDURE p AS BEGIN\n"
      "  x = 1;\n"
      "END^\n"
      "SET TERM ; ^\n"
      "SELECT 'it''s' FROM rdb$database\n");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].sql, "CREATE TABLE t (a INT)");
  EXPECT_EQ(s[0].line, 2);
  // The ";" after x ends its line but stands inside a quote, so it does not cut, and the line
  // break within the quote is kept.
  EXPECT_EQ(s[1].sql, "INSERT INTO t VALUES ('x;\ny;')");
  EXPECT_EQ(s[1].line, 4);
  // A ";" in the middle of a line does not end the statement.
  EXPECT_EQ(s[2].sql, "INSERT INTO t VALUES ('--not a comment'), (1); INSERT INTO u\n  VALUES (2)");
  // With "^" as terminator, the ";" that ends "x = 1;" stays part of the body.
  EXPECT_EQ(s[3].sql, "CREATE PROCEDURE p AS BEGIN\n  x = 1;\nEND");
  EXPECT_EQ(s[4].sql, "SELECT 'it''s' FROM rdb$database");
  EXPECT_EQ(s[4].line, 13);
}

TEST(Substitute, ReplacesPlaceholdersAndRejectsUnknownOnes) {
  const Substitutions subs{{"YEAR", "2024"}, {"CO", "E1"}};
  // "$YEAR" without braces and a "${" that is not closed are no placeholders, so both pass through
  // unchanged.
  EXPECT_EQ(substitute("DATE '${YEAR}-01-31', '${CO}${YEAR}', $YEAR, ${", subs),
            "DATE '2024-01-31', 'E12024', $YEAR, ${");
  try {
    substitute("x ${MONTH}", subs);
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("${MONTH}"), std::string::npos);
  }
}

TEST(SqlCatalogue, ReadsNamedBlocks) {
  const auto c = SqlCatalogue::parse(
      "-- the host's statements\n"
      "-- statement: period_name\n"
      "SELECT nombre FROM periodos\n"
      " WHERE id = ?;\n"
      "\n"
      "--statement:   count_x  \n"
      "SELECT COUNT(*) FROM x\n");
  // The first comment carries no "statement:" mark, so it opens no block.
  EXPECT_EQ(c.size(), 2u);
  ASSERT_NE(c.find("PERIOD_NAME"), nullptr);
  EXPECT_EQ(*c.find("period_name"), "SELECT nombre FROM periodos\n WHERE id = ?");
  ASSERT_NE(c.find("count_x"), nullptr);
  EXPECT_EQ(*c.find("count_x"), "SELECT COUNT(*) FROM x");
  EXPECT_EQ(c.find("missing"), nullptr);
}

TEST(NamesServer, TellsHostsFromFilesAndAliases) {
  // An alias such as "employee" is neither server nor file. A colon after a drive letter, or
  // within a path that starts with "/", belongs to the path; in "dbhost/3051:/srv/a.fdb" it ends
  // the host part, and the port is left out of host.
  const struct {
    const char* name;
    bool server;
    bool file;         // a plain local path: made absolute and checked as a file by its callers
    const char* host;  // the server's host
  } cases[] = {
      {"/tmp/a.fdb", false, true, ""},
      {"./data/a.fdb", false, true, ""},
      {"a.fdb", false, true, ""},
      {"C:\\data\\a.fdb", false, true, ""},
      {"/tmp/odd:name.fdb", false, true, ""},
      {"dbhost:/srv/a.fdb", true, false, "dbhost"},
      {"dbhost/3051:/srv/a.fdb", true, false, "dbhost"},
      {"localhost:empresa", true, false, "localhost"},
      {"10.0.0.5/3050:C:\\data\\a.fdb", true, false, "10.0.0.5"},
      {"inet://dbhost/a.fdb", true, false, "dbhost"},
      {"inet4://dbhost:3051/a.fdb", true, false, "dbhost"},
      {"inet6://[::1]:3051/a.fdb", true, false, "::1"},
      {"employee", false, false, ""},
      {"", false, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names_server(c.name), c.server) << c.name;
    EXPECT_EQ(names_file(c.name), c.file) << c.name;
    EXPECT_EQ(server_host(c.name), c.host) << c.name;
  }
}

}  // namespace
}  // namespace tq5::db
