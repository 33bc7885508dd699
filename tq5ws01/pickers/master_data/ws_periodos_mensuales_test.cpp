// ws_periodos_mensuales: the period with documents first, then the one accepted last.
#include "tq5ws01/pickers/master_data/ws_periodos_mensuales.h"

#include <algorithm>

#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers {
namespace {

using selection::testing::SelectionTest;

class PeriodosMensuales : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    gs_empresa = Value("EMP-1");
  }
  // Periods P1..Pn; `con_documentos` are the 1-based rows that have documents.
  void periodos(int n, std::vector<int> con_documentos) {
    tx.rows.clear();
    for (int i = 1; i <= n; ++i) {
      bool tiene = std::find(con_documentos.begin(), con_documentos.end(), i) != con_documentos.end();
      tx.rows.push_back({Value("P" + std::to_string(i)), Value("2030"), Value(int64_t{i}),
                         Value("Mes " + std::to_string(i)), tiene ? Value(int64_t{3}) : Value::null(ValueType::Long)});
    }
  }
  // Opens the lookup, reads the marked row, then accepts (or cancels).
  Value abrir(int64_t& marcada, bool aceptar = true) {
    user::when_opens("ws_periodos_mensuales", {[&](Window& w) {
                       auto& l = dynamic_cast<ws_periodos_mensuales&>(w);
                       marcada = l.dw_1->GetSelectedRow(0);
                     },
                                                user::trigger(aceptar ? "ue_seleccionar" : "ue_cerrar")});
    return llamador->abrir("ws_periodos_mensuales", Value(""));
  }
};

TEST_F(PeriodosMensuales, FirstOpeningMarksTheFirstPeriodWithDocumentsOrNone) {
  struct Case {
    int filas;
    std::vector<int> con_documentos;
    int64_t marcada;
    const char* resultado;
  };
  for (const Case& c : {Case{4, {3, 4}, 3, "P3"}, Case{3, {}, 0, ""}, Case{0, {}, 0, ""}}) {
    ws_periodos_mensuales::shared->ss_ultimo_periodo = Value("");
    periodos(c.filas, c.con_documentos);
    int64_t marcada = -1;
    EXPECT_EQ(abrir(marcada), Value(c.resultado)) << c.filas;
    EXPECT_EQ(marcada, c.marcada) << c.filas;
  }
  EXPECT_EQ(tx.calls.back().params, (std::vector<Value>{Value("EMP-1")}));
}

TEST_F(PeriodosMensuales, RemembersTheAcceptedPeriodButNotACancel) {
  periodos(5, {1});
  int64_t marcada = 0;
  user::when_opens("ws_periodos_mensuales", {[](Window& w) { dynamic_cast<ws_periodos_mensuales&>(w).wf_marcar_fila(4); },
                                              user::trigger("ue_seleccionar")});
  EXPECT_EQ(llamador->abrir("ws_periodos_mensuales", Value("")), Value("P4"));

  user::when_opens("ws_periodos_mensuales", {[](Window& w) { dynamic_cast<ws_periodos_mensuales&>(w).wf_marcar_fila(2); },
                                              user::trigger("ue_cerrar")});
  EXPECT_EQ(llamador->abrir("ws_periodos_mensuales", Value("")), Value(""));

  EXPECT_EQ(abrir(marcada), Value("P4"));  // the cancel did not change the memory
  EXPECT_EQ(marcada, 4);
  periodos(3, {2});  // P4 is no longer listed: row 1, not the first with documents
  EXPECT_EQ(abrir(marcada), Value("P1"));
  EXPECT_EQ(marcada, 1);
}

}  // namespace
}  // namespace tq5::pickers
