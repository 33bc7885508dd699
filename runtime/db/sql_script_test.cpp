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
  EXPECT_EQ(s[1].sql, "INSERT INTO t VALUES ('x;\ny;')");
  EXPECT_EQ(s[1].line, 4);
  // A ";" in the middle of a line does not end the statement.
  EXPECT_EQ(s[2].sql, "INSERT INTO t VALUES ('--not a comment'), (1); INSERT INTO u\n  VALUES (2)");
  EXPECT_EQ(s[3].sql, "CREATE PROCEDURE p AS BEGIN\n  x = 1;\nEND");
  EXPECT_EQ(s[4].sql, "SELECT 'it''s' FROM rdb$database");
  EXPECT_EQ(s[4].line, 13);
}

TEST(Substitute, ReplacesPlaceholdersAndRejectsUnknownOnes) {
  const Substitutions subs{{"YEAR", "2024"}, {"CO", "E1"}};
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
  EXPECT_EQ(c.size(), 2u);
  ASSERT_NE(c.find("PERIOD_NAME"), nullptr);
  EXPECT_EQ(*c.find("period_name"), "SELECT nombre FROM periodos\n WHERE id = ?");
  ASSERT_NE(c.find("count_x"), nullptr);
  EXPECT_EQ(*c.find("count_x"), "SELECT COUNT(*) FROM x");
  EXPECT_EQ(c.find("missing"), nullptr);
}

TEST(NamesServer, TellsHostsFromFiles) {
  const struct {
    const char* name;
    bool server;
  } cases[] = {
      {"/tmp/a.fdb", false},          {"./data/a.fdb", false},     {"a.fdb", false},
      {"C:\\data\\a.fdb", false},     {"/tmp/odd:name.fdb", false}, {"dbhost:/srv/a.fdb", true},
      {"dbhost/3051:/srv/a.fdb", true}, {"localhost:empresa", true}, {"inet://dbhost/a.fdb", true},
  };
  for (const auto& c : cases) EXPECT_EQ(names_server(c.name), c.server) << c.name;
}

}  // namespace
}  // namespace tq5::db
