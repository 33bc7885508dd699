// ws_impresoras_pdf: the printers of the caller's DataStore, the row number returned.
#include "tq5ws01/selection/ws_impresoras_pdf.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

class Impresoras : public SelectionTest {
 protected:
  // The fixture owns the store, since the picker only copies names out of it.
  void TearDown() override {
    Destroy(store);
    SelectionTest::TearDown();
  }
  // Builds a new store on each call and keeps it in the fixture; a second call in one test would
  // drop the reference to the first.
  DataStore& printers(std::initializer_list<const char*> names) {
    store = CreateDataStore("d_impresoras_pdf");
    for (const char* n : names) store->SetItem(store->InsertRow(0), "printername", Value(n));
    return *store;
  }
  DataStoreRef store;
};

DataWindow& list(Window& w) { return *w.control<DataWindow>("dw_1"); }

TEST_F(Impresoras, ListsTheNamesInOrderAndReturnsTheRowNumber) {
  DataStore& ds = printers({"PDF", "Laser", "Matricial"});
  user::when_opens("ws_impresoras_pdf", {[&](Window& w) {
                     EXPECT_EQ(column_texts(list(w), "printername"),
                               (std::vector<std::string>{"PDF", "Laser", "Matricial"}));
                     user::type_text(*w.control<SingleLineEdit>("sle_buscar"), "laser");  // no search columns
                     EXPECT_EQ(list(w).RowCount(), 3);
                   },
                                         user::trigger("ue_seleccionar")});
  // The typed "laser" removed no row and did not move the mark, so row 1 is returned and not
  // Laser's row 2.
  EXPECT_EQ(llamador->abrir("ws_impresoras_pdf", ds), Value("1"));
  // The same store serves a second picker, as the first only copied from it.
  user::when_opens("ws_impresoras_pdf", {user::double_click("dw_1", 3, "printername")});
  EXPECT_EQ(llamador->abrir("ws_impresoras_pdf", ds), Value("3"));
  EXPECT_EQ(ds.RowCount(), 3);
}

TEST_F(Impresoras, OnlyTheRowsInViewAreCopied) {
  DataStore& ds = printers({"PDF", "Oculta", "Laser"});
  // "Laser" was inserted third but is second in view, so the number returned is 2: it counts the
  // rows in view, not the inserted ones.
  ds.SetFilter("printername <> 'Oculta'");
  ds.Filter();
  user::when_opens("ws_impresoras_pdf", {[&](Window& w) {
                     EXPECT_EQ(column_texts(list(w), "printername"), (std::vector<std::string>{"PDF", "Laser"}));
                   },
                                         user::double_click("dw_1", 2, "printername")});
  EXPECT_EQ(llamador->abrir("ws_impresoras_pdf", ds), Value("2"));
}

TEST_F(Impresoras, AnEmptyStoreOrNoneGivesAnEmptyList) {
  DataStore& ds = printers({});
  user::when_opens("ws_impresoras_pdf", {user::trigger("ue_seleccionar")});
  // An empty list has no row to mark, so the result stays an empty text.
  EXPECT_EQ(llamador->abrir("ws_impresoras_pdf", ds), Value(""));
  // With the object cleared and a text passed, wf_recuperar finds no DataStore and returns before
  // adding rows.
  Message().PowerObjectParm = ObjectParm::null();
  user::when_opens("ws_impresoras_pdf", {[](Window& w) { EXPECT_EQ(list(w).RowCount(), 0); },
                                          user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_impresoras_pdf", Value("")), Value(""));
}

}  // namespace
}  // namespace tq5::selection::testing
