// ws_cuentas_contables: order flag and account code of the parameter, the row marked
// at open, and what accepting answers.
#include "tq5ws01/pickers/master_data/ws_cuentas_contables.h"

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers {
namespace {

using selection::testing::SelectionTest;

class CuentasContables : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    gs_empresa = Value("EMP-1");
    gs_mascara_cuenta = Value("#-#-##-###");
    gi_nivel_cuentas = Value(int64_t{4});
    // Retrieved out of code order, so that a descending sort shows.
    tx.rows.clear();
    for (const char* c : {"2101001", "1101001", "3101001"}) {
      const std::string code = c;
      tx.rows.push_back({Value(code), Value(code.substr(0, 1) + "-" + code.substr(1, 1) + "-" + code.substr(2, 2) + "-" +
                                            code.substr(4)),
                         Value("Cuenta " + code), Value("@-@-@@-@@@")});
    }
  }
  struct Vista {
    int64_t marcada = -1;
    std::vector<std::string> orden;
    std::string ordenamiento;
    std::string mascara;
    int64_t filas_halladas = -1;  // rows left by the search
  };
  // Opens the lookup with `parametro`, looks at it, then accepts, cancels or types
  // `buscar` and accepts.
  Value abrir(const char* parametro, Vista& vista, const char* accion = "ue_seleccionar", std::string buscar = "") {
    std::vector<user::Action> acciones{[&](Window& w) {
      auto& l = dynamic_cast<ws_cuentas_contables&>(w);
      vista.marcada = l.dw_1->GetSelectedRow(0);
      vista.orden = column_texts(*l.dw_1, "cuenta");
      vista.ordenamiento = l.dw_1->Describe("DataWindow.Table.Sort");
      vista.mascara = l.dw_1->Describe("cuenta.editmask.mask");
    }};
    if (!buscar.empty()) {
      acciones.push_back(user::type("sle_buscar", buscar));
      acciones.push_back(
          [&](Window& w) { vista.filas_halladas = dynamic_cast<ws_cuentas_contables&>(w).dw_1->RowCount(); });
    }
    acciones.push_back(user::trigger(accion));
    user::when_opens("ws_cuentas_contables", acciones);
    return llamador->abrir("ws_cuentas_contables", Value(parametro));
  }
};

TEST_F(CuentasContables, TheFlagSetsTheOrderAndTheCodeTheMarkedRow) {
  const std::vector<std::string> recuperado{"2101001", "1101001", "3101001"};
  const std::vector<std::string> descendente{"3101001", "2101001", "1101001"};
  struct Case {
    const char* parametro;
    bool desc;
    int64_t marcada;
    const char* resultado;
  };
  for (const Case& c : {
           Case{"", false, 0, ""},                // nothing marked: accept answers the start value
           Case{"D", true, 0, ""},                // one character: order only, no row marked
           Case{"d1101001", true, 3, "1101001"},  // the code's row after sorting
           Case{"x1101001", false, 2, "1101001"},
           Case{"1101001", false, 1, "2101001"},  // "1" is taken as the flag: "101001" is not listed
           Case{"D9999999", true, 1, "3101001"},  // not listed: row 1, the highest code
           Case{"Xab'c", false, 1, "2101001"},    // an expression that does not evaluate
       }) {
    Vista v;
    EXPECT_EQ(abrir(c.parametro, v), Value(c.resultado)) << c.parametro;
    EXPECT_EQ(v.marcada, c.marcada) << c.parametro;
    EXPECT_EQ(v.orden, c.desc ? descendente : recuperado) << c.parametro;
    EXPECT_EQ(v.ordenamiento, c.desc ? "cuenta  D" : "?") << c.parametro;
    EXPECT_EQ(v.mascara, "#-#-##-###") << c.parametro;
  }
  EXPECT_EQ(tx.calls.back().params, (std::vector<Value>{Value("EMP-1"), Value("@-@-@@-@@@"), Value(int64_t{4})}));
}

TEST_F(CuentasContables, SearchesCodeThenMaskedCodeThenNameAndCancelAnswersEmpty) {
  Vista v;
  EXPECT_EQ(abrir("", v, "ue_seleccionar", "1-1-01 cuenta"), Value("1101001"));
  EXPECT_EQ(v.filas_halladas, 1);
  abrir("", v, "ue_seleccionar", "cuenta 1-1-01");  // the name comes after the masked code
  EXPECT_EQ(v.filas_halladas, 0);
  EXPECT_EQ(abrir("", v, "ue_seleccionar", "310100"), Value("3101001"));
  EXPECT_EQ(v.filas_halladas, 1);
  EXPECT_EQ(abrir("x1101001", v, "ue_cerrar"), Value(""));
}

// A mask holding a quote or a tilde is set on the list exactly as it is.
TEST_F(CuentasContables, TheMaskReachesTheListUnchangedWhateverItHolds) {
  for (const char* mascara : {"#'#-##", "#~#-##", "#~'#\"#"}) {
    gs_mascara_cuenta = Value(mascara);
    Vista v;
    abrir("", v);
    EXPECT_EQ(v.mascara, mascara);
  }
}

TEST_F(CuentasContables, AnEmptyListMarksNothingEvenWithACode) {
  tx.rows.clear();
  Vista v;
  EXPECT_EQ(abrir("D1101001", v), Value(""));
  EXPECT_EQ(v.marcada, 0);
}

}  // namespace
}  // namespace tq5::pickers
