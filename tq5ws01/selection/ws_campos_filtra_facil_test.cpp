// ws_campos_filtra_facil: the distinct values of a caller's column, its filter kept.
#include "tq5ws01/selection/ws_campos_filtra_facil.h"

#include "common/registry.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::selection::testing {
namespace {

// A caller with the two lists the picker reads.
class w_llamador_listas_t : public w_llamador_t {
  TQ5_CLASS(w_llamador_listas_t, w_llamador_t)

 public:
  // Both stay null until create runs and adds the controls.
  DataWindow* dw_datos = nullptr;
  DataWindow* dw_campos = nullptr;
  void create() override {
    dw_datos = &add_control<DataWindow>("dw_datos");
    dw_datos->DataObject("d_prueba_datos");
    dw_campos = &add_control<DataWindow>("dw_campos");
    dw_campos->DataObject("d_prueba_campos");
  }
};
TQ5_HANDLERS(w_llamador_listas_t)
TQ5_REGISTER_CLASS(w_llamador_listas_t)

class CamposFiltraFacil : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // A static initialiser runs once per process, so the two definitions are registered once
    // however many tests use the fixture.
    static const bool added = [] {
      auto& reg = dw::DefinitionRegistry::global();
      reg.add("d_prueba_datos", R"json({"columns": [
        {"name": "nombre", "type": "char(40)"}, {"name": "monto", "type": "decimal(2)"},
        {"name": "fecha", "type": "date"}, {"name": "momento", "type": "datetime"}]})json");
      reg.add("d_prueba_campos", R"json({"columns": [{"name": "campo", "type": "char(40)"}]})json");
      return true;
    }();
    (void)added;
    Open("w_llamador_listas_t");
    caller = dynamic_cast<w_llamador_listas_t*>(last_opened_window());
    ASSERT_NE(caller, nullptr);
  }
  // The caller's rows: one per value of `nombre`; the column to list is `campo`.
  void datos(std::initializer_list<Value> nombres, const char* campo = "nombre") {
    for (const Value& n : nombres) {
      int64_t r = caller->dw_datos->InsertRow(0);
      caller->dw_datos->SetItem(r, "nombre", n);
      // Odd rows get 1.5 and even rows 2, and the dates below alternate likewise between the 5th
      // and the 15th, so three rows hold two distinct values.
      caller->dw_datos->SetItem(r, "monto", Value(r % 2 ? Decimal(3) / Decimal(2) : Decimal(2)));
      caller->dw_datos->SetItem(r, "fecha", Value(DateValue{2024, 3, static_cast<int>(r % 2 ? 5 : 15)}));
    }
    // The picker reads the column name from the current row, hence SetRow after the insert.
    caller->dw_campos->SetItem(caller->dw_campos->InsertRow(0), "campo", Value(campo));
    caller->dw_campos->SetRow(1);
  }
  // Queues the scripted actions before opening, because they run while the picker is open; gives
  // back the picker's result.
  Value abrir(std::vector<user::Action> actions = {}) {
    str_filtra_facil s;
    s.dw_datos = caller->dw_datos->ref();
    s.dw_campos = caller->dw_campos->ref();
    user::when_opens("ws_campos_filtra_facil", std::move(actions));
    return caller->abrir("ws_campos_filtra_facil", s);
  }
  std::vector<std::string> listed;
  // Copies the texts into the fixture while the window is still open, so a test can check them
  // after it has closed. The action captures the fixture, which must outlive it.
  user::Action keep_list() {
    return [this](Window& w) { listed = column_texts(*w.control<DataWindow>("dw_1"), "texto"); };
  }
  w_llamador_listas_t* caller = nullptr;
};

TEST_F(CamposFiltraFacil, ListsEachValueOnceInOrderOfFirstOccurrence) {
  // The second "A" is found in row 1 and skipped, and ue_seleccionar without any typing returns
  // the first row, "A".
  datos({Value("A"), Value("B"), Value("A"), Value("C")});
  EXPECT_EQ(abrir({keep_list(), user::trigger("ue_seleccionar")}), Value("A"));
  EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(CamposFiltraFacil, ValuesAreTextsByTheColumnsType) {
  struct Case {
    const char* campo;
    std::vector<std::string> listed;
  };
  // Rows 1 and 3 share 1.5 and 05/03/2024, so two texts remain from three rows. A datetime and an
  // unknown column reach the branch that returns -1, which leaves the list empty.
  const Case cases[] = {
      {"monto", {"1.5", "2"}},
      {"fecha", {"05/03/2024", "15/03/2024"}},
      {"momento", {}},
      {"no_existe", {}},
  };
  datos({Value("A"), Value("B"), Value("C")});
  for (const Case& c : cases) {
    caller->dw_campos->SetItem(1, "campo", Value(c.campo));
    abrir({keep_list()});
    EXPECT_EQ(listed, c.listed) << c.campo;
  }
}

TEST_F(CamposFiltraFacil, RowsTheCallersFilterHidesAreListedAndTheFilterComesBack) {
  datos({Value("A"), Value("B"), Value("C")});
  // Hides one of three rows: the picker must still list "B", yet the caller must be back to two
  // rows afterwards.
  caller->dw_datos->SetFilter("nombre <> 'B'");
  caller->dw_datos->Filter();
  abrir({keep_list()});
  EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(caller->dw_datos->Describe("datawindow.table.filter"), "nombre <> 'B'");
  EXPECT_EQ(caller->dw_datos->RowCount(), 2);

  // With no filter Describe gives "?", which the picker has to turn into an empty filter rather
  // than write back.
  caller->dw_datos->SetFilter("");
  caller->dw_datos->Filter();
  abrir({keep_list()});
  EXPECT_EQ(caller->dw_datos->Describe("datawindow.table.filter"), "?");
}

// Quotes and tildes are written through lit, so each such value is found again.
TEST_F(CamposFiltraFacil, ApostrophesAndTildesAreListedOnceWithoutABox) {
  datos({Value("x'y"), Value("a~"), Value("x'y"), Value("a~")});
  EXPECT_EQ(abrir({keep_list(), user::trigger("ue_seleccionar")}), Value("x'y"));
  EXPECT_EQ(listed, (std::vector<std::string>{"x'y", "a~"}));
  EXPECT_TRUE(script::message_boxes().empty());
}

TEST_F(CamposFiltraFacil, NullValuesAreListedUntilAnEmptyTextIs) {
  const Value null = Value::null(ValueType::String);
  // A search for an empty text does not match a null, so the second null is added again; below,
  // the leading "" is found for both nulls.
  datos({null, Value("A"), null});
  EXPECT_EQ(abrir({keep_list(), user::trigger("ue_seleccionar")}), null);
  EXPECT_EQ(listed, (std::vector<std::string>{"<null>", "A", "<null>"}));

  // Both lists are emptied because datos appends rows and then makes row 1 of dw_campos current.
  caller->dw_datos->Reset();
  caller->dw_campos->Reset();
  datos({Value(""), null, null});
  abrir({keep_list()});
  EXPECT_EQ(listed, (std::vector<std::string>{""}));
}

// The search returns the row count, so the last remaining row is marked.
TEST_F(CamposFiltraFacil, ASearchMarksTheLastRemainingRow) {
  // "ca" leaves "Casa" and "cáscara", so the count is 2 and row 2 is marked.
  datos({Value("Casa"), Value("Cosa"), Value("Perro"), Value("cáscara")});
  EXPECT_EQ(abrir({user::type("sle_buscar", "ca"), user::trigger("ue_seleccionar")}), Value("cáscara"));
  // A search that leaves nothing keeps the row marked last.
  EXPECT_EQ(abrir({user::type("sle_buscar", "pe"), user::type("sle_buscar", "x"), user::trigger("ue_seleccionar")}),
            Value("Perro"));
}

TEST_F(CamposFiltraFacil, WithoutACurrentColumnRowItClosesAtOnceLeavingTheCallerAlone) {
  datos({Value("A"), Value("B")});
  caller->dw_datos->SetFilter("nombre <> 'B'");
  caller->dw_datos->Filter();
  // A null column name takes one early exit of open; the Reset below leaves no current row and
  // takes the other.
  caller->dw_campos->SetItem(1, "campo", Value::null(ValueType::String));
  EXPECT_EQ(abrir(), Value(""));
  EXPECT_FALSE(opened_windows().back().closed_when_idle);
  caller->dw_campos->Reset();
  EXPECT_EQ(abrir(), Value(""));
  EXPECT_FALSE(opened_windows().back().closed_when_idle);
  // One row in view and one filtered out show that "B" is still hidden.
  EXPECT_EQ(caller->dw_datos->RowCount(), 1);
  EXPECT_EQ(caller->dw_datos->FilteredCount(), 1);
}

}  // namespace
}  // namespace tq5::selection::testing

namespace tq5::selection::testing {
namespace {

// Its own search writes the pattern through lit too: typed signs match literally.
TEST_F(CamposFiltraFacil, TypedSignsMatchLiterally) {
  // Read as a pattern, "1+1" would match "11" and not itself, and "^a" would match "a~b"; the
  // extra rows expose such a reading.
  datos({Value("O'Brien"), Value("a~b"), Value("1+1"), Value("(x)"), Value("^a"), Value("11")});
  struct Case {
    const char* typed;
    std::vector<std::string> left;
  };
  const Case cases[] = {{"O'Brien", {"O'Brien"}}, {"a~", {"a~b"}}, {"1+1", {"1+1"}}, {"(x)", {"(x)"}}, {"^a", {"^a"}}};
  for (const Case& c : cases) {
    abrir({user::type("sle_buscar", c.typed), keep_list()});
    EXPECT_EQ(listed, c.left) << c.typed;
  }
}

}  // namespace
}  // namespace tq5::selection::testing
