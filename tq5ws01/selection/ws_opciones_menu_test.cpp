// ws_opciones_menu: a copy of the caller's entries, searched on "Texto", sorted by it
// from the first search on; the entry's "correlativo" returned.
#include "tq5ws01/selection/ws_opciones_menu.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

// Gives each test a store with three visible entries and one filtered out. The numbers differ from
// the row positions, so returning a position instead of "correlativo" would show.
class OpcionesMenu : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // SetUp runs for each test, but the static initialiser runs once per process, so the
    // definition is added a single time.
    static const bool added = [] {
      dw::DefinitionRegistry::global().add("d_prueba_menu", R"json({
        "columns": [{"name": "Texto", "type": "char(80)"}, {"name": "correlativo", "type": "long"}]})json");
      return true;
    }();
    (void)added;
    store = CreateDataStore("d_prueba_menu");
    for (auto [texto, n] : {std::pair{"Zeta", 10}, {"Alfa 30", 20}, {"Beta", 30}, {"Oculta", 40}}) {
      int64_t r = store->InsertRow(0);
      store->SetItem(r, "Texto", Value(texto));
      store->SetItem(r, "correlativo", Value(n));
    }
    // This moves "Oculta" to the filter buffer. The window copies the primary buffer, so the entry
    // must not appear in the list.
    store->SetFilter("correlativo <> 40");
    store->Filter();
  }
  void TearDown() override {
    Destroy(store);
    SelectionTest::TearDown();
  }
  DataStoreRef store;
};

DataWindow& list(Window& w) { return *w.control<DataWindow>("dw_1"); }
SingleLineEdit& box(Window& w) { return *w.control<SingleLineEdit>("sle_buscar"); }

// The searched column is set without being counted, hence ii_columnas is 0. The counts after the
// window closes show that the rows were copied, not moved: three remain visible and one filtered.
TEST_F(OpcionesMenu, ShowsTheEntriesInTheStoresOrderAndReturnsTheFirstsNumber) {
  user::when_opens("ws_opciones_menu", {[](Window& w) {
                     EXPECT_EQ(list(w).DataObject(), "d_prueba_menu");
                     EXPECT_EQ(column_texts(list(w), "Texto"), (std::vector<std::string>{"Zeta", "Alfa 30", "Beta"}));
                     EXPECT_EQ(dynamic_cast<ws_basica&>(w).ii_columnas, 0);
                   },
                                        user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_opciones_menu", *store), Value("10"));
  EXPECT_EQ(store->RowCount(), 3);
  EXPECT_EQ(store->FilteredCount(), 1);
}

// All three texts contain an "a", so the first search drops nothing and shows just the sorting.
TEST_F(OpcionesMenu, ASearchSortsByTextAndLooksOnlyAtTheText) {
  user::when_opens("ws_opciones_menu", {[](Window& w) {
                     user::type_text(box(w), "a");
                     EXPECT_EQ(column_texts(list(w), "Texto"), (std::vector<std::string>{"Alfa 30", "Beta", "Zeta"}));
                     // Clearing the box keeps the next search from becoming "a30".
                     box(w).Text("");
                     user::type_text(box(w), "30");  // Beta's number is not searched
                     EXPECT_EQ(column_texts(list(w), "Texto"), (std::vector<std::string>{"Alfa 30"}));
                     user::double_click(list(w), 1, "Texto");
                   }});
  EXPECT_EQ(llamador->abrir("ws_opciones_menu", *store), Value("20"));
}

// With no row to mark, the result keeps its initial "".
TEST_F(OpcionesMenu, AnEmptyStoreMarksNothing) {
  store->Reset();
  user::when_opens("ws_opciones_menu", {[](Window& w) { EXPECT_EQ(list(w).RowCount(), 0); },
                                        user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_opciones_menu", *store), Value(""));
}

}  // namespace
}  // namespace tq5::selection::testing
