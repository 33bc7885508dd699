// What a good save leaves in a scope (the window's changes over what is stored, never
// over another user's change), and the window's rows as the database would hold them.
#include "host/simulate/scopes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/datawindow.h"
#include "runtime/datawindow/definition.h"

namespace tq5::sim {
namespace {

// A kind of two columns, the second filled by the save when it is null.
const ScopeKind& kind() {
  // Column `n` is marked set_by_save, so a null there on a new row may be filled by the save. The
  // empty stored_if leaves no row of this kind out as unstored, and the static keeps the returned
  // reference good for the whole run.
  static const ScopeKind k{"prueba", "t WHERE d = ?", {"id", "id"}, {{"a", "a"}, {"n", "n", false, true}}, ""};
  return k;
}

// The two default flags match the two columns of kind(). A row for a kind with another number of
// columns has to bring its own vector, as the access level test does with one flag.
ListRow row(std::string key, DWItemStatus status, Row values, std::vector<bool> modified = {false, false},
            bool stored = true) {
  return ListRow{std::move(key), status, std::move(values), std::move(modified), stored};
}

TEST(AfterSave, TheWindowsChangesOverWhatIsStored) {
  const DWItemStatus nm = DWItemStatus::NotModified, dm = DWItemStatus::DataModified, nw = DWItemStatus::NewModified,
                     fresh = DWItemStatus::New;
  // A missing `post` reaches after_save as nullptr, which stands for a window that no longer shows
  // the same rows.
  struct Case {
    const char* what;
    Rows before;
    ListSnapshot pre;
    std::optional<ListSnapshot> post;
    Rows expected;
  };
  // In the first case r1 is NewModified with `n` null before the save. Afterwards the window shows
  // 7 there, so the scope should hold x and 7, while r2, still New, leaves nothing. In the last
  // case there is no list after the save to read the number from, so kAnyValue takes its place.
  const Case cases[] = {
      {"a new row goes in whole, an untouched new one does not",
       {},
       {{row("r1", nw, {"x", "null"}, {true, false}), row("r2", fresh, {"null", "null"})}, {}},
       ListSnapshot{{row("r1", nm, {"x", "7"})}, {}},
       {{"r1", {"x", "7"}}}},
      {"a changed item only: the other column keeps what is stored (another user's change)",
       {{"r1", {"a", "5"}}},
       {{row("r1", dm, {"b", "4"}, {true, false})}, {}},
       ListSnapshot{{row("r1", nm, {"b", "4"})}, {}},
       {{"r1", {"b", "5"}}}},
      {"an item the save itself set counts as changed",
       {{"r1", {"a", "null"}}},
       {{row("r1", nm, {"a", "null"})}, {}},
       ListSnapshot{{row("r1", nm, {"a", "9"})}, {}},
       {{"r1", {"a", "9"}}}},
      {"a stored row deleted goes; rows the window does not show stay",
       {{"r1", {"a", "1"}}, {"r2", {"b", "2"}}, {"r3", {"c", "3"}}},
       {{row("r1", nm, {"a", "1"})}, {"r2"}},
       ListSnapshot{{row("r1", nm, {"a", "1"})}, {}},
       {{"r1", {"a", "1"}}, {"r3", {"c", "3"}}}},
      {"a row the list holds without storing it (no access level yet) goes in once taken",
       {},
       {{row("u1", nm, {"null", "null"}, {false, false}, false)}, {}},
       ListSnapshot{{row("u1", nm, {"5", "null"})}, {}},
       {{"u1", {"5", "null"}}}},
      {"what the window changes after the save (an event it posted) was not part of it",
       {{"r1", {"a", "1"}}},
       {{row("r1", dm, {"b", "1"}, {true, false})}, {}},
       ListSnapshot{{row("r1", dm, {"b", "2"}, {false, true}), row("r2", nw, {"x", "3"}, {true, true})}, {}},
       {{"r1", {"b", "1"}}}},
      {"without the window after the save, the number it gives is not known",
       {},
       {{row("r1", nw, {"x", "null"}, {true, false})}, {}},
       std::nullopt,
       {{"r1", {"x", std::string(kAnyValue)}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> conflicts;
    // With no baseline there is nothing to tell another user's change by. The list of conflicts
    // must therefore stay empty even in the second case, where 5 is stored and the window shows 4.
    EXPECT_EQ(after_save(kind(), c.before, c.pre, c.post ? &*c.post : nullptr, nullptr, &conflicts), c.expected);
    EXPECT_TRUE(conflicts.empty());
  }
}

// The access list stores a level as it takes it, and takes it again after: the level it
// shows, a change by its status, is the one stored.
TEST(AfterSave, AListThatStoresAsItTakesShowsWhatItStored) {
  // cgarcia is in the list with `stored` false and has no row in `before`: a user without a level
  // yet.
  const ListSnapshot pre{{row("mlopez", DWItemStatus::NotModified, {"1"}, {false}),
                          row("cgarcia", DWItemStatus::NotModified, {"null"}, {false}, false)},
                         {}};
  // A DataModified row in `post` would normally count as a change made after the save and be left
  // out. For a kind with stored_as_taken the value shown counts in spite of that status, so the 9
  // is expected in the scope.
  const ListSnapshot post{{row("mlopez", DWItemStatus::NotModified, {"1"}, {false}),
                           row("cgarcia", DWItemStatus::DataModified, {"9"}, {true})},
                          {}};
  EXPECT_EQ(after_save(levels_kind(), Rows{{"mlopez", {"1"}}}, pre, &post, nullptr, nullptr),
            (Rows{{"mlopez", {"1"}}, {"cgarcia", {"9"}}}));
}

TEST(AfterSave, AChangeOverAnotherUsersChangeIsAConflict) {
  // `loaded` is the baseline: what the window read before the other user's save.
  const Rows loaded{{"r1", {"a", "5"}}, {"r2", {"b", "6"}}};
  // Since the window loaded them, another user changed r1's first column and deleted r2.
  const Rows before{{"r1", {"z", "5"}}};
  // Both rows change their first column. r1 goes from a to c while z is stored, and r2 goes from b
  // to d while its row is gone, so each gives one conflict.
  const ListSnapshot pre{{row("r1", DWItemStatus::DataModified, {"c", "5"}, {true, false}),
                          row("r2", DWItemStatus::DataModified, {"d", "6"}, {true, false})},
                         {}};
  std::vector<std::string> conflicts;
  // The same snapshot serves as `pre` and `post`, so the save sets nothing of its own. The rows
  // returned don't matter here, just the conflicts.
  after_save(kind(), before, pre, &pre, &loaded, &conflicts);
  // An ASSERT, because the next two checks index the vector and must not run on a shorter one.
  ASSERT_EQ(conflicts.size(), 2u);
  EXPECT_NE(conflicts[0].find("loaded a, stored since as z, saved as c"), std::string::npos) << conflicts[0];
  EXPECT_NE(conflicts[1].find("r2 changed but no longer stored"), std::string::npos) << conflicts[1];
  // A change of the other column is no conflict: both are kept.
  const ListSnapshot other{{row("r1", DWItemStatus::DataModified, {"a", "8"}, {false, true})}, {}};
  conflicts.clear();
  // The second column is stored as 5, just as it was loaded, so writing 8 over it is no conflict.
  // The first column is not flagged as modified and keeps the other user's z, although the window
  // still shows a.
  EXPECT_EQ(after_save(kind(), before, other, &other, &loaded, &conflicts), (Rows{{"r1", {"z", "8"}}}));
  EXPECT_TRUE(conflicts.empty());
}

TEST(Readings, AnyValueMatchesWhatIsStoredAndIsShownAsIt) {
  const Rows expected{{"r1", {"x", std::string(kAnyValue)}}};
  const Rows found{{"r1", {"x", "12"}}};
  EXPECT_TRUE(matches(expected, found));
  // The expected row has no number to print, so text_of takes the 12 from the same row and column
  // of `found`.
  EXPECT_EQ(text_of(expected, found), "x|12");
  // kAnyValue frees its own column alone: a different first column, or a row too many, still fails
  // the match.
  EXPECT_FALSE(matches(expected, Rows{{"r1", {"y", "12"}}}));
  EXPECT_FALSE(matches(expected, Rows{{"r1", {"x", "12"}}, {"r2", {"x", "1"}}}));
  // Reports print kAnyValue as an asterisk, since its real text starts with a control character.
  EXPECT_EQ(difference(expected, Rows{}), "row r1 missing (expected x|*)");
  EXPECT_EQ(difference(Rows{}, found), "row r1 not expected (found x|12)");
  // Rows is a map, so b given first still prints after a. Columns are joined by a bar and rows by
  // a line break, with none after the last row.
  EXPECT_EQ(text_of(Rows{{"b", {"2", "null"}}, {"a", {"1", "x"}}}), "1|x\n2|null");
}

TEST(Readings, MadeKeysReadTheSameInEveryRun) {
  EXPECT_TRUE(generated_key("0HPGTEB31F8G1"));
  EXPECT_FALSE(generated_key("DOC-DEMO-0001"));
  // A leading zero is not enough to make a key count as generated.
  EXPECT_FALSE(generated_key("0123"));
  EXPECT_EQ(shown(Value("0HPGTEB31F8G1"), true), "nuevo");
  EXPECT_EQ(shown(Value("0HPGTEB31F8G1")), "0HPGTEB31F8G1");
  // Null is told apart before the key test: a null in a generated column reads "null", not
  // "nuevo".
  EXPECT_EQ(shown(Value::null(ValueType::String), true), "null");
  // The script's query says the same of a made key.
  const Scope applications{&applications_kind(), {"D1"}};
  EXPECT_NE(applications.script_query().find("'nuevo'"), std::string::npos);
}

class Snapshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The definitions are found from the source tree, so the variable must be set. The ASSERT
    // returns before a path is built from a null pointer.
    const char* src = std::getenv("TQ5_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    dw::DefinitionRegistry::global().add_folder((std::filesystem::path(src) / "host" / "definitions").string());
  }
};

// The window's amounts as the database stores them (six places), its pending rows and
// the stored rows it deletes.
TEST_F(Snapshots, TheListAsTheDatabaseWouldHoldIt) {
  DataStore lines("d_detalles_de_diario");
  for (const char* id : {"L1", "L2", "L3"}) {
    const int64_t r = lines.InsertRow(0);
    lines.SetItem(r, "id_detalle_de_diario", id);
    lines.SetItem(r, "cuenta", "1101");
  }
  // Makes the three lines count as loaded from the database. Without it L1 would still be a new
  // row instead of DataModified, and L3 would not be a stored row when it is deleted.
  lines.ResetUpdate();
  // Twelve decimals go in, and the snapshot must show the six that the column stores: 1570.743214.
  lines.SetItem(1, "debe", Value(*Decimal::parse("1570.743214285714")));
  lines.DeleteRow(3);
  lines.InsertRow(0);  // untouched: not stored
  const ListSnapshot s = snapshot(lines, lines_kind());
  // L1, L2 and the untouched line remain in the primary buffer; L3 has moved to the delete buffer.
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_EQ(s.rows[0].values[3], "1570.743214");
  EXPECT_EQ(s.rows[0].status, DWItemStatus::DataModified);
  // One flag for each compared column of lines_kind(), in its order; the fourth is `debe`, the
  // same index as the value checked above.
  EXPECT_EQ(s.rows[0].modified, (std::vector<bool>{false, false, false, true, false, false}));
  EXPECT_EQ(s.deleted, std::vector<std::string>{"L3"});
  EXPECT_TRUE(s.pending());
  // L1 and L2. The untouched line is among the rows but has no place in the stored view.
  EXPECT_EQ(s.stored_view().size(), 2u);
}

}  // namespace
}  // namespace tq5::sim
