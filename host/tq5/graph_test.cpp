// `show graph`: a DataWindow's graph as a table, and drawn into an SVG file;
// `show crosstab`: a crosstab's grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "common/datawindow_control.h"
#include "common/registry.h"
#include "common/window.h"
#include "host/tq5/test_support.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// A graph with one category column, one series column and one value column. Graph type 12 is the
// one the first test expects to be named "lines".
constexpr const char* kVentas = R"json({
  "presentation": "graph",
  "columns": [{"name": "mes", "type": "char(10)"}, {"name": "serie", "type": "char(10)"},
              {"name": "monto", "type": "decimal(2)"}],
  "objects": [{"name": "gr_1", "type": "graph", "graphtype": "12", "category": "mes", "series": "serie",
               "values": "monto"}]
})json";

// Rows by mes, columns by ano, and monto in the cells; the last test expects the cells to be sums.
constexpr const char* kCruce = R"json({
  "presentation": "crosstab",
  "columns": [{"name": "mes", "type": "char(10)"}, {"name": "ano", "type": "long"},
              {"name": "monto", "type": "decimal(2)"}],
  "crosstab": {"rows": "mes", "columns": "ano", "values": "monto"}
})json";

// One window serves all the tests: a graph with data, a DataWindow with no definition, and a
// crosstab with data.
class w_tq5_grafica : public Window {
  TQ5_CLASS(w_tq5_grafica, Window)
 public:
  void create() override {
    auto& dw = add_control<DataWindow>("dw_grafica");
    dw.DataObject("d_tq5_grafica");
    // Two categories and two series, with no row for Ene and Compras, so the printed table must
    // have one empty cell.
    const char* filas[][3] = {{"Ene", "Ventas", "10.5"}, {"Feb", "Ventas", "7"}, {"Feb", "Compras", "2.25"}};
    for (const auto& f : filas) {
      // InsertRow(0) appends a row and returns its number, which the SetItem calls need.
      const int64_t r = dw.InsertRow(0);
      dw.SetItem(r, "mes", Value(f[0]));
      dw.SetItem(r, "serie", Value(f[1]));
      dw.SetItem(r, "monto", Value(*Decimal::parse(f[2])));
    }
    // Gets no DataObject on purpose: the test for a missing graph points at it.
    add_control<DataWindow>("dw_lista");
    auto& cruce = add_control<DataWindow>("dw_cruce");
    cruce.DataObject("d_tq5_cruce");
    // The rows are out of order and the pair 2 Feb and 2025 comes twice. The grid must therefore
    // sort both ways and add 7 + 0.25 = 7.25.
    const char* celdas[][3] = {{"2 Feb", "2025", "7"}, {"1 Ene", "2024", "10.5"}, {"2 Feb", "2025", "0.25"}};
    for (const auto& f : celdas) {
      const int64_t r = cruce.InsertRow(0);
      cruce.SetItem(r, "mes", Value(f[0]));
      // The column is a long, so the text is turned into a number first.
      cruce.SetItem(r, "ano", Value(std::stoi(f[1])));
      cruce.SetItem(r, "monto", Value(*Decimal::parse(f[2])));
    }
  }
};
TQ5_HANDLERS(w_tq5_grafica)
TQ5_REGISTER_CLASS(w_tq5_grafica)

class ShowGraph : public cmd::testing::Replay {
 protected:
  // The definitions must be registered before a script opens the window, because its create() asks
  // for them by name.
  static void SetUpTestSuite() {
    dw::DefinitionRegistry::global().add("d_tq5_grafica", kVentas);
    dw::DefinitionRegistry::global().add("d_tq5_cruce", kCruce);
  }
};

TEST_F(ShowGraph, PrintsTheTableAndDrawsTheFile) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("tq5_graph_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // The folder was just removed and "sub" is not created here, so the command has to make the
  // missing folders itself.
  const std::string file = (folder / "sub" / "ventas.svg").string();
  ASSERT_EQ(run("open w_tq5_grafica\nshow graph dw_grafica\nshow graph dw_grafica \"" + file + "\"\n"), 0)
      << both();
  // Series appear in the order of the rows, Ventas before Compras, not by alphabet. The line for
  // Ene ends in "|" because its Compras cell is empty.
  EXPECT_TRUE(shows("[graph] dw_grafica gr_1: type 12 (lines), 2 categories, 2 series\n"
                    "      mes|Ventas|Compras\n"
                    "  Ene|10.5|\n"
                    "  Feb|7|2.25\n"))
      << both();
  EXPECT_TRUE(shows("[graph] drawn into \"" + file + "\"")) << both();
  std::ifstream in(file);
  const std::string svg((std::istreambuf_iterator<char>(in)), {});
  // A polyline shows that lines were drawn, and the series name as element text shows that the
  // series was labelled.
  EXPECT_NE(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find(">Compras<"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST_F(ShowGraph, AListWithoutAGraphStopsTheScript) {
  EXPECT_EQ(run("open w_tq5_grafica\nshow graph dw_lista\n"), cmd::kScriptError);
  EXPECT_NE(errors().find("t.tq5:2: dw_lista has no graph"), std::string::npos) << both();
}

TEST_F(ShowGraph, ACrosstabPrintsItsGrid) {
  ASSERT_EQ(run("open w_tq5_grafica\nshow crosstab dw_cruce\n"), 0) << both();
  // 2024 holds only 1 Ene and 2025 only 2 Feb, so each line has one empty cell, at the end of the
  // first and in the middle of the second.
  EXPECT_TRUE(shows("[crosstab] dw_cruce: 2 rows (mes), 2 columns (ano), sums of monto\n"
                    "      mes|2024|2025\n"
                    "  1 Ene|10.5|\n"
                    "  2 Feb||7.25\n"))
      << both();
  // The graph has a definition, but of another presentation, and the message must name both
  // control and definition.
  EXPECT_EQ(run("open w_tq5_grafica\nshow crosstab dw_grafica\n"), cmd::kScriptError);
  EXPECT_NE(errors().find("t.tq5:2: dw_grafica (d_tq5_grafica) is not a crosstab"), std::string::npos) << both();
}

}  // namespace
}  // namespace tq5
