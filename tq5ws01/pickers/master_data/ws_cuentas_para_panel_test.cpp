// ws_cuentas_para_panel: the caller's lines but its current one, the search over the
// four expressions, and what accepting answers; the caller's list is the host's
// journal-line list.
#include "tq5ws01/pickers/master_data/ws_cuentas_para_panel.h"

#include "common/builtins.h"
#include "common/registry.h"
#include "tq5ws01/pickers/master_data/master_data_test_support.h"

namespace tq5::pickers {
namespace {

// A document window's journal lines: the host's definition of them.
class w_lineas_llamador_t : public Window {
  TQ5_CLASS(w_lineas_llamador_t, Window)

 public:
  DataWindow* dw_detalle = nullptr;
  void create() override {
    dw_detalle = &add_control<DataWindow>("dw_detalle");
    dw_detalle->DataObject("d_detalles_de_diario");
  }
};
TQ5_HANDLERS(w_lineas_llamador_t)
TQ5_REGISTER_CLASS(w_lineas_llamador_t)

class CuentasParaPanel : public testing::MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    Open("w_lineas_llamador_t");
    // The list belongs to the window just opened, so the pointer is fetched again for each test.
    lineas = dynamic_cast<w_lineas_llamador_t*>(last_opened_window())->dw_detalle;
  }
  // `n` lines L1..Ln: account 11010n1, amount n * 1000.5 on odd lines, negative on even.
  void llenar(int n) {
    lineas->Reset();
    for (int i = 1; i <= n; ++i) {
      // Row 0 appends at the end, so row numbers and the L numbers agree: L3 is row 3.
      const int64_t r = lineas->InsertRow(0);
      const std::string s = std::to_string(i);
      lineas->SetItem(r, "id_detalle_de_diario", Value("L" + s));
      lineas->SetItem(r, "cuenta", Value("11010" + s + "1"));
      lineas->SetItem(r, "descripcion", Value("Línea " + s));
      const Decimal monto = *Decimal::parse(std::to_string(i * 1000) + ".5");
      lineas->SetItem(r, "cantidad", Value(i % 2 == 1 ? monto : Decimal(0) - monto));
    }
  }
  Value abrir_panel(Vista& v, std::vector<user::Action> luego = {user::trigger("ue_seleccionar")}) {
    // The first action records the list as it stands on opening; a later action in `luego` may
    // overwrite `v`, as the search test does after typing.
    std::vector<user::Action> acciones{[&v](Window& w) { v = ver(w, "id_detalle_de_diario"); }};
    acciones.insert(acciones.end(), luego.begin(), luego.end());
    user::when_opens("ws_cuentas_para_panel", acciones);
    return llamador->abrir("ws_cuentas_para_panel", *lineas);
  }
  DataWindow* lineas = nullptr;
};

TEST_F(CuentasParaPanel, ListsTheCallersLinesButItsCurrentOneInItsOrder) {
  struct Caso {
    int filas;
    int64_t actual;
    std::vector<std::string> quedan;
  };
  for (const Caso& c : {
           // With row 2 of 3 current, rows 1 to 1 are copied first and rows 3 to 3 are appended
           // after them. A current first or last row skips one of the two copies, and a single row
           // skips both.
           Caso{3, 2, {"L1", "L3"}},
           Caso{3, 1, {"L2", "L3"}},
           Caso{3, 3, {"L1", "L2"}},
           Caso{4, 2, {"L1", "L3", "L4"}},
           Caso{1, 1, {}},
           Caso{0, 0, {}},
       }) {
    llenar(c.filas);
    // An empty list has no row to make current; GetRow stays 0, and the lookup then copies
    // nothing.
    if (c.actual > 0) lineas->SetRow(c.actual);
    Vista v;
    const Value r = abrir_panel(v);
    EXPECT_EQ(v.filas, c.quedan) << c.filas << " rows, current " << c.actual;
    // A list with rows opens with row 1 marked, so accepting at once answers its first line; an
    // empty one marks 0 and answers "".
    EXPECT_EQ(v.seleccionada, c.quedan.empty() ? 0 : 1) << c.filas << " rows, current " << c.actual;
    EXPECT_EQ(r, Value(c.quedan.empty() ? "" : c.quedan.front())) << c.filas << " rows, current " << c.actual;
    // The caller's list is as it was.
    EXPECT_EQ(lineas->RowCount(), c.filas);
    EXPECT_EQ(lineas->GetRow(), c.actual);
  }
}

TEST_F(CuentasParaPanel, ShowsNeitherFilteredOutNorDeletedLinesAndIgnoresTheText) {
  // L4 is deleted, L3 filtered out and L1 current, so L2 is the one line left to copy. The row is
  // set after filtering because the filter changes which rows are shown.
  llenar(4);
  lineas->DeleteRow(4);
  lineas->SetFilter("id_detalle_de_diario <> 'L3'");
  lineas->Filter();
  lineas->SetRow(1);
  Vista v;
  // A text is left in the message before opening, to show that it has no effect on the rows
  // listed.
  Message().StringParm = Value("D123");
  user::when_opens("ws_cuentas_para_panel",
                   {[&v](Window& w) { v = ver(w, "id_detalle_de_diario"); }, user::trigger("ue_cerrar")});
  OpenWithParm("ws_cuentas_para_panel", *lineas);
  EXPECT_EQ(v.filas, std::vector<std::string>{"L2"});
}

// The amount is searched with two decimals and no thousands separator; compute_1 is
// the account and its side.
TEST_F(CuentasParaPanel, SearchesAccountAndSideDescriptionAmountAndParty) {
  llenar(4);
  // L4 is current, so each search runs over L1 to L3.
  lineas->SetRow(4);
  struct Caso {
    const char* texto;
    std::vector<std::string> quedan;
  };
  for (const Caso& c : {
           Caso{"1101021 H", {"L2"}},
           Caso{" D", {"L1", "L3"}},
           Caso{"linea 3", {"L3"}},
           Caso{"3000.50", {"L3"}},
           Caso{"-2000.50", {"L2"}},
           Caso{"3,000.50", {}},
       }) {
    Vista v;
    // `v` is filled on opening and again after typing, so the rows compared below are those the
    // search left.
    const Value r = abrir_panel(
        v, {user::type("sle_buscar", c.texto), [&](Window& w) { v = ver(w, "id_detalle_de_diario"); },
            user::trigger("ue_seleccionar")});
    EXPECT_EQ(v.filas, c.quedan) << c.texto;
    // The answer is compared just where a row is left to accept.
    if (!c.quedan.empty()) {
      EXPECT_EQ(r, Value(c.quedan.front())) << c.texto;
    }
  }
}

// Lines read from the database through the host's definition keep their columns.
TEST_F(CuentasParaPanel, CopiesStoredLinesColumnByColumn) {
  lineas->SetTransObject(tr_.get());
  // Everything below relies on exactly two stored lines, so the test stops here on another count.
  // With row 1 current, the second line, DET-T-2, is the one copied.
  ASSERT_EQ(lineas->Retrieve(Value("DOC-T-1")), 2);
  lineas->SetRow(1);
  Vista v;
  std::vector<Value> fila;
  abrir_panel(v, {[&](Window& w) {
                    auto& l = lookup(w);
                    for (const char* c : {"cuenta", "cuenta_contable", "detalles_de_diario_descripcion", "haber",
                                          "cantidad", "razon_social_referenciado", "compute_1"})
                      fila.push_back(l.dw_1->GetItem(1, c));
                  },
                  user::trigger("ue_seleccionar")});
  EXPECT_EQ(v.filas, std::vector<std::string>{"DET-T-2"});
  // Checked before indexing: the values sit in `fila` in the order of the column names above.
  ASSERT_EQ(fila.size(), 7u);
  EXPECT_EQ(fila[0], Value("2101001"));
  EXPECT_EQ(fila[1], Value("CC-2101001"));
  EXPECT_EQ(fila[2], Value("Proveedor"));
  // compare answers 0 for equal amounts; the credit of 100 goes with a cantidad of -100 and side H
  // in compute_1.
  EXPECT_EQ(compare(fila[3], Value(100)), 0);
  EXPECT_EQ(compare(fila[4], Value(-100)), 0);
  EXPECT_TRUE(fila[5].is_null());
  EXPECT_EQ(fila[6], Value("2101001 H"));
}

}  // namespace
}  // namespace tq5::pickers
