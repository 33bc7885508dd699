// ws_cuentas_contables: order flag and account code of the parameter, the row marked
// at open, and what accepting answers.
#include "tq5ws01/pickers/master_data/ws_cuentas_contables.h"

#include "tq5ws01/pickers/master_data/master_data_test_support.h"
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

// --- the three account lookups over the database ---------------------------------------------

class CuentasEnBase : public testing::MasterDataTest {};

const std::vector<std::string> kTodas{"1101001", "1101002", "1103001", "2101001", "4101"};
const std::vector<std::string> kTodasDesc{"4101", "2101001", "1103001", "1101002", "1101001"};
const std::vector<std::string> kNoBloqueadas{"1101001", "1103001", "2101001", "4101"};
const std::vector<std::string> kNoBloqueadasDesc{"4101", "2101001", "1103001", "1101001"};
const std::vector<std::string> kFebrero{"1101001", "2101001"};
const std::vector<std::string> kFebreroDesc{"2101001", "1101001"};

TEST_F(CuentasEnBase, TheParameterGivesOrderMarkedRowAndResultInEachWindow) {
  struct Caso {
    const char* clase;
    const char* parametro;
    const std::vector<std::string>& orden;
    bool desc;
    int64_t marcada;
    const char* resultado;
  };
  const char* const kCc = "ws_cuentas_contables";
  const char* const kNb = "ws_cuentas_contables_no_bloqueadas";
  const char* const kUp = "ws_cuentas_contables_usadas_periodo";
  const std::vector<std::string> ninguna;
  for (const Caso& c : {
           Caso{kCc, "", kTodas, false, 0, ""},            // nothing marked: accept answers the start value
           Caso{kCc, "D", kTodasDesc, true, 0, ""},        // one character: the order only
           Caso{kCc, "d1103001", kTodasDesc, true, 3, "1103001"},
           Caso{kCc, "x1103001", kTodas, false, 3, "1103001"},
           Caso{kCc, "1103001", kTodas, false, 1, "1101001"},    // "1" is the flag; "103001" is not listed
           Caso{kCc, "D9999999", kTodasDesc, true, 1, "4101"},  // not listed: row 1, the highest code
           Caso{kNb, "", kNoBloqueadas, false, 1, "1101001"},
           Caso{kNb, "D", kNoBloqueadasDesc, true, 1, "4101"},
           Caso{kNb, "D1103001", kNoBloqueadasDesc, true, 1, "4101"},  // the code is not looked for
           Caso{kNb, "x1103001", kNoBloqueadas, false, 1, "1101001"},
           Caso{kUp, "xPM-T-02", kFebrero, false, 1, "CC-1101001"},  // the account's id, not its code
           Caso{kUp, "dPM-T-02", kFebreroDesc, true, 1, "CC-2101001"},
           Caso{kUp, "PM-T-02", ninguna, false, 0, ""},  // "P" is the flag: period "M-T-02" has nothing
           Caso{kUp, "", ninguna, false, 0, ""},
       }) {
    const std::string donde = std::string(c.clase) + " \"" + c.parametro + "\"";
    Vista v;
    EXPECT_EQ(abrir(c.clase, Value(c.parametro), "cuenta", v), Value(c.resultado)) << donde;
    EXPECT_EQ(v.filas, c.orden) << donde;
    EXPECT_EQ(v.seleccionada, c.marcada) << donde;
    EXPECT_EQ(v.orden, c.desc ? "cuenta  D" : "?") << donde;
  }
}

TEST_F(CuentasEnBase, EachWindowSetsTheMaskAndRetrievesDownToTheLevel) {
  gs_mascara_cuenta = Value("#'#~#");
  gi_nivel_cuentas = Value(int64_t{3});  // VENTAS alone is of level 3
  for (const char* clase :
       {"ws_cuentas_contables", "ws_cuentas_contables_no_bloqueadas", "ws_cuentas_contables_usadas_periodo"}) {
    std::string mascara;
    Vista v;
    abrir(clase, Value("xPM-T-03"), "cuenta", v,
          {[&](Window& w) { mascara = lookup(w).dw_1->Describe("cuenta.editmask.mask"); }, user::close_plain()});
    EXPECT_EQ(mascara, "#'#~#") << clase;
    EXPECT_EQ(v.filas, std::string(clase) == "ws_cuentas_contables_usadas_periodo" ? std::vector<std::string>{}
                                                                                     : std::vector<std::string>{"4101"})
        << clase;
  }
}

// The search joins the columns in registration order: a name word followed by a
// masked-code word matches only where the name comes first.
TEST_F(CuentasEnBase, TwoWordSearchesFollowEachWindowsColumnOrderAndIgnoreAccents) {
  struct Caso {
    const char* clase;
    const char* texto;
    std::vector<std::string> quedan;
  };
  const char* const kCc = "ws_cuentas_contables";
  const char* const kNb = "ws_cuentas_contables_no_bloqueadas";
  const char* const kUp = "ws_cuentas_contables_usadas_periodo";
  for (const Caso& c : {
           Caso{kCc, "1-1-01 caja", {"1101001", "1101002"}},
           Caso{kCc, "caja 1-1-01", {}},
           Caso{kNb, "caja 1-1-01", {"1101001"}},
           Caso{kNb, "1-1-01 caja", {}},
           Caso{kUp, "1-1-01 caja", {"1101001"}},
           Caso{kUp, "caja 1-1-01", {}},
           Caso{kCc, "credito", {"1103001"}},
           Caso{kCc, "CRÉDITO fiscal", {"1103001"}},
           Caso{kCc, "110300", {"1103001"}},
       }) {
    Vista v;
    const Value r = abrir(c.clase, Value("xPM-T-02"), "cuenta", v,
                          {user::type("sle_buscar", c.texto),
                           [&](Window& w) { v = ver(w, "cuenta"); }, user::trigger("ue_seleccionar")});
    EXPECT_EQ(v.filas, c.quedan) << c.clase << " " << c.texto;
    if (!c.quedan.empty() && std::string(c.clase) != kUp) {
      EXPECT_EQ(r, Value(c.quedan.front())) << c.clase << " " << c.texto;
    }
  }
}

TEST_F(CuentasEnBase, CancelAnswersEmptyAndANullKeyIsAnsweredAsNull) {
  for (const char* clase :
       {"ws_cuentas_contables", "ws_cuentas_contables_no_bloqueadas", "ws_cuentas_contables_usadas_periodo"}) {
    Vista v;
    EXPECT_EQ(abrir(clase, Value("xPM-T-02"), "cuenta", v, {user::trigger("ue_cerrar")}), Value("")) << clase;
    // A row without a key, marked and accepted.
    const Value r = abrir(clase, Value("xPM-T-02"), "cuenta", v,
                          {[](Window& w) {
                             auto& l = lookup(w);
                             l.wf_marcar_fila(l.dw_1->InsertRow(0));
                           },
                           user::trigger("ue_seleccionar")});
    EXPECT_TRUE(r.is_null()) << clase << ": " << r.to_display();
  }
}

}  // namespace
}  // namespace tq5::pickers
