// A join read through text pieces must give what the tree gives, for every shape the
// pieces take and for every kind of item (null, Latin-1, beyond it, stray bytes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/expr/nodes.h"
#include "runtime/expr/parser.h"
#include "runtime/expr/testing_rows.h"

namespace tq5::expr {
namespace {

using testing::TableRows;

const Value kNullText = Value::null(ValueType::String);

struct PieceCase {
  const char* text;
  bool as_pieces;  // whether the join takes the piece form
};

TEST(TextPieces, JoinEqualsTheTreeOnEveryRow) {
  const PieceCase cases[] = {
      {"IF( IsNull(c1),'',Upper(c1))+'ªºª'+IF( IsNull(c2),'',Upper(c2))", true},
      {"c1", true},
      {"Upper(c1)", true},
      {"Lower(c2) + c1", true},
      {"'<' + c1 + '|' + Lower(c1) + '>'", true},
      {"IF(IsNull(c1), 'nada', c1) + '-'", true},
      {"IF(IsNull(c2), '', Lower(c2))", true},
      {"'fijo'", true},
      // Other shapes keep to the tree.
      {"IF(IsNull(c1), '', Upper(c2))", false},
      {"IF(IsNull(c1), c2, c1)", false},
      {"IF(c1 = 'x', '', c1)", false},
      {"Upper(c1 + c2)", false},
      {"Trim(c1) + c2", false},
      {"c1 + String(n)", false},
  };
  TableRows rows({{"c1", ValueType::String}, {"c2", ValueType::String}, {"n", ValueType::Long}},
                 {{"Ángel 123", kNullText, Value(1)},
                  {kNullText, "San Ángel", Value(2)},
                  {kNullText, kNullText, Value(3)},
                  {"", "x", Value(4)},
                  {"straße", "ǅemal €", Value(5)},          // beyond Latin-1: the general mapping
                  {"µ ÿ ß", "évangéline ÑANDÚ", Value(6)},  // Latin-1 that upper-cases outside it
                  {"a\xC3(\xFF", "\xC3", Value(7)},         // stray bytes
                  {"The quick brown fox ÁÉÍ", "jumps over the lazy dog", Value(8)}});
  for (const PieceCase& pc : cases) {
    ParseResult p = parse(pc.text, rows);
    ASSERT_TRUE(p.root) << pc.text << ": " << p.error;
    std::optional<std::vector<TextPiece>> pieces = text_pieces(*p.root);
    EXPECT_EQ(pieces.has_value(), pc.as_pieces) << pc.text;
    if (!pieces) continue;
    for (bool share : {false, true}) {
      rows.share = share;
      for (int64_t r = 1; r <= rows.row_count(); ++r) {
        std::vector<Slot> tree_slots(static_cast<size_t>(p.slots)), piece_slots(static_cast<size_t>(p.slots));
        std::string tree = "^", joined = "^";  // both append after what is there
        bool tree_ok = p.root->append_text(Ctx{rows, r, tree_slots.data()}, tree);
        bool joined_ok = append_pieces(*pieces, Ctx{rows, r, piece_slots.data()}, joined);
        EXPECT_EQ(joined_ok, tree_ok) << pc.text << " row " << r << " share " << share;
        if (tree_ok && joined_ok) {
          EXPECT_EQ(joined, tree) << pc.text << " row " << r << " share " << share;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tq5::expr
