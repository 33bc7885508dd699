#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/datawindow.h"
#include "runtime/datawindow/definition.h"
#include "runtime/datawindow/fake_transaction.h"
#include "runtime/datawindow/graph_svg.h"

namespace tq5 {
namespace {

using dw::testing::FakeTransaction;

// Figures by year and series, as a dashboard's definition reads them.
constexpr const char* kFiguras = R"J({
  "presentation": "graph",
  "arguments": [{"name": "as_empresa", "type": "string"}],
  "sql": "select ano, serie, valor from figuras where empresa = ?",
  "columns": [{"name": "ano", "type": "long"}, {"name": "serie", "type": "char(20)"},
              {"name": "valor", "type": "decimal(2)"}],
  "objects": [{"name": "gr_1", "type": "graph", "graphtype": "7", "title": "Figuras",
               "category": "ano", "series": "serie", "values": "valor"}],
  "sort": "ano A"
})J";

Value dec(const char* text) { return Value(*Decimal::parse(text)); }

struct GraphTest : ::testing::Test {
  static void SetUpTestSuite() { dw::DefinitionRegistry::global().add("d_t_figuras", kFiguras); }

  DataStore ds{"d_t_figuras"};
  FakeTransaction tr;
  void SetUp() override {
    // Out of year order, a year with two rows of one series, a null amount.
    tr.rows = {{2022, "Ingresos", dec("0.10")}, {2021, "Ingresos", dec("100.05")}, {2022, "Ingresos", dec("0.20")},
               {2021, "Gastos", dec("40")},     {2023, "Gastos", Value::null(ValueType::Decimal)}};
    ds.SetTransObject(&tr);
    ASSERT_EQ(ds.Retrieve("E1"), 5);
  }
  std::vector<std::string> values_of(const std::string& serie) {
    const GraphData& g = *ds.graph_data();
    std::vector<std::string> out;
    for (const std::string& c : g.categories) {
      Value v = g.value(serie, c);
      out.push_back(v.is_null() ? "null" : v.to_display());
    }
    return out;
  }
};

// After Retrieve (and its sort) the categories and series come in the order of their
// first row; each value is the exact sum of its rows; a series without a row in a
// category has null there, and a row with a null amount counts 0.
TEST_F(GraphTest, RetrieveTakesCategoriesSeriesAndExactSums) {
  const GraphData* g = ds.graph_data("GR_1");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->object, "gr_1");
  EXPECT_EQ(g->type, 7);
  EXPECT_EQ(g->title, "Figuras");
  EXPECT_EQ(g->category_column, "ano");
  EXPECT_EQ(g->categories, (std::vector<std::string>{"2021", "2022", "2023"}));
  EXPECT_EQ(g->series, (std::vector<std::string>{"Ingresos", "Gastos"}));
  EXPECT_EQ(values_of("Ingresos"), (std::vector<std::string>{"100.05", "0.3", "null"}));
  EXPECT_EQ(values_of("Gastos"), (std::vector<std::string>{"40", "null", "0"}));
  EXPECT_TRUE(g->value("Costos", "2021").is_null());
  EXPECT_EQ(ds.graph_data("gr_2"), nullptr);
}

// The graph follows Filter, Sort, Modify of the type, edits and Reset.
TEST_F(GraphTest, TheGraphFollowsTheRowsAndTheType) {
  ASSERT_EQ(ds.SetFilter(" ano not in (2021 , 2023)"), 1);
  ds.Filter();
  EXPECT_EQ(ds.graph_data()->categories, (std::vector<std::string>{"2022"}));
  EXPECT_EQ(ds.graph_data()->series, (std::vector<std::string>{"Ingresos"}));
  ds.SetFilter("");
  ds.Filter();
  ds.SetSort("ano D");
  ds.Sort();
  EXPECT_EQ(ds.graph_data()->categories, (std::vector<std::string>{"2023", "2022", "2021"}));
  EXPECT_EQ(ds.graph_data()->series, (std::vector<std::string>{"Gastos", "Ingresos"}));
  EXPECT_EQ(ds.Modify("gr_1.GraphType='16'"), "");
  EXPECT_EQ(ds.graph_data()->type, 16);
  ASSERT_EQ(ds.SetItem(1, "valor", dec("5")), 1);  // the 2023 row
  EXPECT_EQ(values_of("Gastos"), (std::vector<std::string>{"5", "null", "40"}));
  ds.Reset();
  EXPECT_TRUE(ds.graph_data()->categories.empty());
  EXPECT_TRUE(ds.graph_data()->values.empty());
}

// A graph object must name columns (or computed fields) that the definition has.
TEST(GraphDefinition, NamesThatAreNotColumnsAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {R"J({"columns": [{"name": "a", "type": "long"}],
            "objects": [{"name": "gr_1", "type": "graph", "category": "a", "values": "b"}]})J", "values"},
      {R"J({"columns": [{"name": "a", "type": "long"}],
            "objects": [{"name": "gr_1", "type": "graph", "category": "a"}]})J", "values"},
      {R"J({"columns": [{"name": "a", "type": "long"}],
            "objects": [{"name": "gr_1", "type": "graph", "category": "a", "values": "a", "series": "x"}]})J",
       "series"},
  };
  for (const auto& [text, field] : cases) {
    try {
      dw::parse_definition(text, "d_x", "d_x.json");
      ADD_FAILURE() << text;
    } catch (const dw::DefinitionError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("objects[0].") + field), std::string::npos) << e.what();
    }
  }
  // Without a series every row is of one series, named after the values.
  dw::DefinitionRegistry::global().add("d_t_una_serie", R"J({
    "columns": [{"name": "mes", "type": "char(3)"}, {"name": "monto", "type": "decimal(2)"}],
    "objects": [{"name": "gr_1", "type": "graph", "category": "mes", "values": "monto"}]})J");
  DataStore one("d_t_una_serie");
  one.InsertRow(0);
  one.SetItem(1, "mes", "Ene");
  one.SetItem(1, "monto", dec("7.5"));
  EXPECT_EQ(one.graph_data()->series, (std::vector<std::string>{"monto"}));
  EXPECT_EQ(one.graph_data()->value("monto", "Ene").to_display(), "7.5");
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each type draws its own shapes; names are escaped; every series is in the legend.
TEST(GraphSvg, EachTypeDrawsItsShapesWithTheLegend) {
  GraphData g;
  g.title = "Ingresos & gastos";
  g.categories = {"2021", "<2022>"};
  g.series = {"Ingresos", "Gastos"};
  g.values = {{Value(*Decimal::parse("100")), Value(*Decimal::parse("50"))},
              {Value(*Decimal::parse("40")), Value(*Decimal::parse("-20"))}};
  struct Case {
    int type;
    const char* name;
    const char* shape;
    int shapes;  // at least
  };
  const Case cases[] = {
      {7, "columns", "<rect", 4 + 2},        {8, "columns 3D", "<polygon", 8},  {9, "columns 3D", "<polygon", 8},
      {2, "bars", "<rect", 4 + 2},           {12, "lines", "<polyline", 2},     {16, "lines 3D", "<polygon", 2},
      {15, "areas 3D", "<polygon", 2},       {1, "areas", "<polygon", 2},       {13, "pie", "<path", 2},
      {10, "stacked columns", "<rect", 4 + 2}, {14, "points", "<circle", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    g.type = c.type;
    EXPECT_EQ(dw::graph_style_name(c.type), c.name);
    const std::string svg = dw::graph_svg(g);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_GE(count(svg, c.shape), c.shapes);
    EXPECT_NE(svg.find("Ingresos &amp; gastos"), std::string::npos);
    for (const char* s : {">&lt;2022&gt;<", ">Ingresos<", ">Gastos<"}) EXPECT_NE(svg.find(s), std::string::npos) << s;
  }
  GraphData empty;
  EXPECT_NE(dw::graph_svg(empty).find("Sin datos"), std::string::npos);
}

}  // namespace
}  // namespace tq5
