#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/datawindow.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/fake_transaction.h"

namespace tq5 {
namespace {

using dw::testing::FakeTransaction;

// Figures of one client by month and year, as the dashboard's crosstabs read them.
constexpr const char* kCruce = R"J({
  "presentation": "crosstab",
  "arguments": [{"name": "as_nit", "type": "string"}],
  "sql": "select mes, ano, total from figuras where nit = ?",
  "columns": [{"name": "mes", "type": "char(12)"}, {"name": "ano", "type": "long"},
              {"name": "total", "type": "decimal(2)"}],
  "computes": [{"name": "doble", "expression": "total * 2", "type": "decimal(2)"}],
  "crosstab": {"rows": "mes", "columns": "ano", "values": "total"}
})J";

Value dec(const char* text) { return Value(*Decimal::parse(text)); }

struct CrosstabTest : ::testing::Test {
  static void SetUpTestSuite() { dw::DefinitionRegistry::global().add("d_t_cruce", kCruce); }

  DataStore ds{"d_t_cruce"};
  FakeTransaction tr;
  void SetUp() override {
    // Years out of order (2 after 10 as texts), a cell of two rows, a null amount, a
    // null month.
    tr.rows = {{"03 Marzo", 2024, dec("10.10")}, {"01 Enero", 2025, dec("5")},      {"03 Marzo", 2024, dec("0.05")},
               {"01 Enero", 10, dec("1")},       {"02 Febrero", 2, Value::null(ValueType::Decimal)},
               {Value::null(ValueType::String), 2024, dec("7")}};
    ds.SetTransObject(&tr);
    ASSERT_EQ(ds.Retrieve("NIT-A"), 6);
  }
  // Each row key with its cells, "" for a null cell.
  std::vector<std::string> grid() const {
    const CrosstabData& x = *ds.crosstab_data();
    std::vector<std::string> out;
    for (size_t r = 0; r < x.rows.size(); ++r) {
      std::string line = x.rows[r];
      for (size_t c = 0; c < x.columns.size(); ++c)
        line += "|" + (x.values[r][c].is_null() ? std::string() : x.values[r][c].to_display());
      out.push_back(line);
    }
    return out;
  }
};

// After Retrieve the keys are in ascending order of their values (numbers by value,
// null first) and every cell is the exact sum of its rows; a row with a null amount
// makes its cell 0, a pair without rows is null. The rows stay as retrieved.
TEST_F(CrosstabTest, RetrieveTakesSortedKeysAndExactSums) {
  const CrosstabData* x = ds.crosstab_data();
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->row_column, "mes");
  EXPECT_EQ(x->column_column, "ano");
  EXPECT_EQ(x->value_column, "total");
  EXPECT_EQ(x->columns, (std::vector<std::string>{"2", "10", "2024", "2025"}));
  EXPECT_EQ(grid(), (std::vector<std::string>{"|||7|", "01 Enero||1||5", "02 Febrero|0|||", "03 Marzo|||10.15|"}));
  EXPECT_EQ(x->value("03 Marzo", "2024").to_display(), "10.15");
  EXPECT_TRUE(x->value("03 Marzo", "2025").is_null());
  EXPECT_TRUE(x->value("04 Abril", "2024").is_null());
  EXPECT_EQ(ds.RowCount(), 6);
}

// The crosstab follows Filter, edits and Reset; a definition of another presentation
// has none.
TEST_F(CrosstabTest, TheCrosstabFollowsTheRows) {
  ASSERT_EQ(ds.SetFilter("ano > 2000 and not isnull(mes)"), 1);
  ds.Filter();
  EXPECT_EQ(grid(), (std::vector<std::string>{"01 Enero||5", "03 Marzo|10.15|"}));
  ASSERT_EQ(ds.SetItem(1, "total", dec("1")), 1);  // the first March row
  EXPECT_EQ(ds.crosstab_data()->value("03 Marzo", "2024").to_display(), "1.05");
  ds.Reset();
  EXPECT_TRUE(ds.crosstab_data()->rows.empty());
  EXPECT_TRUE(ds.crosstab_data()->columns.empty());
  dw::DefinitionRegistry::global().add("d_t_rejilla", R"J({"columns": [{"name": "a", "type": "long"}]})J");
  DataStore rejilla("d_t_rejilla");
  EXPECT_EQ(rejilla.crosstab_data(), nullptr);
}

// A crosstab names what it pivots, with names of the definition, and only a crosstab
// presentation does.
TEST(CrosstabDefinition, ItsNamesAreChecked) {
  const std::pair<const char*, const char*> cases[] = {
      {R"J({"presentation": "crosstab", "columns": [{"name": "a", "type": "long"}]})J", "crosstab: missing"},
      {R"J({"columns": [{"name": "a", "type": "long"}],
            "crosstab": {"rows": "a", "columns": "a", "values": "a"}})J", "crosstab: given but"},
      {R"J({"presentation": "crosstab", "columns": [{"name": "a", "type": "long"}],
            "crosstab": {"rows": "a", "columns": "b", "values": "a"}})J", "crosstab.columns: 'b'"},
      {R"J({"presentation": "crosstab", "columns": [{"name": "a", "type": "long"}],
            "crosstab": {"rows": "a", "columns": "a"}})J", "crosstab.values: missing"},
      {R"J({"presentation": "crosstab", "columns": [{"name": "a", "type": "long"}],
            "crosstab": {"rows": "a", "columns": "a", "values": "a", "totals": "a"}})J", "crosstab.totals"},
  };
  for (const auto& [text, message] : cases) {
    try {
      dw::parse_definition(text, "d_x", "d_x.json");
      ADD_FAILURE() << text;
    } catch (const dw::DefinitionError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // A computed field may be pivoted, and names ignore case.
  const auto d = dw::parse_definition(R"J({"presentation": "crosstab", "columns": [{"name": "a", "type": "long"}],
      "computes": [{"name": "b", "expression": "a + 1"}], "crosstab": {"rows": "A", "columns": "B", "values": "a"}})J",
                                      "d_x", "d_x.json");
  EXPECT_EQ(d->crosstab->columns, "B");
}

}  // namespace
}  // namespace tq5
