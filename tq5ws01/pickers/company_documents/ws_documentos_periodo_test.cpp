// ws_documentos_periodo: the types of a period, the one accepted last marked again.
#include "tq5ws01/pickers/company_documents/ws_documentos_periodo.h"

#include "tq5ws01/pickers/company_documents/documentos_test_support.h"
#include "tq5ws01/selection/selection_test_support.h"

namespace tq5::pickers {
namespace {

using selection::testing::SelectionTest;

class DocumentosPeriodo : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    gs_empresa = Value("EMP-1");
  }
  void tipos(std::vector<std::string> ids) {
    tx.rows.clear();
    for (const std::string& id : ids) tx.rows.push_back({Value(id), Value(id + "-A"), Value("Tipo " + id), Value("N")});
  }
  // Opens the lookup for `periodo`, optionally marks a row, reads the marked row and
  // accepts or cancels.
  Value abrir(const char* periodo, int64_t& marcada, int64_t marcar = 0, bool aceptar = true) {
    user::when_opens("ws_documentos_periodo", {[&, marcar](Window& w) {
                       auto& l = dynamic_cast<ws_documentos_periodo&>(w);
                       marcada = l.dw_1->GetSelectedRow(0);
                       if (marcar > 0) l.wf_marcar_fila(marcar);
                     },
                                                user::trigger(aceptar ? "ue_seleccionar" : "ue_cerrar")});
    return llamador->abrir("ws_documentos_periodo", Value(periodo));
  }
};

TEST_F(DocumentosPeriodo, RetrievesTheCompanysTypesOfThePeriodAndMarksRowOneFirst) {
  tipos({"A", "B", "C"});
  int64_t marcada = 0;
  EXPECT_EQ(abrir("PM-7", marcada), Value("A"));
  EXPECT_EQ(marcada, 1);
  EXPECT_EQ(tx.calls.back().params, (std::vector<Value>{Value("EMP-1"), Value("PM-7")}));
}

TEST_F(DocumentosPeriodo, TheAcceptedTypeIsMarkedInTheNextListsUntilAnotherIsAccepted) {
  int64_t marcada = 0;
  tipos({"A", "B", "C"});
  EXPECT_EQ(abrir("PM-1", marcada, 2), Value("B"));
  EXPECT_EQ(abrir("PM-2", marcada, 3, false), Value(""));  // a cancel is not remembered
  tipos({"X", "Y", "Z", "W", "B"});
  EXPECT_EQ(abrir("PM-3", marcada), Value("B"));
  EXPECT_EQ(marcada, 5);
  tipos({"X", "Y"});  // B not listed: row 1
  EXPECT_EQ(abrir("PM-4", marcada, 0, false), Value(""));
  EXPECT_EQ(marcada, 1);
}

TEST_F(DocumentosPeriodo, AcceptingAnEmptyListReturnsEmptyAndForgetsTheType) {
  int64_t marcada = 0;
  tipos({"A", "B"});
  EXPECT_EQ(abrir("PM-1", marcada, 2), Value("B"));
  tipos({});
  EXPECT_EQ(abrir("PM-2", marcada), Value(""));
  EXPECT_EQ(marcada, 0);
  tipos({"A", "B"});
  EXPECT_EQ(abrir("PM-3", marcada, 0, false), Value(""));
  EXPECT_EQ(marcada, 1);  // nothing remembered: row 1, not B
}

}  // namespace
}  // namespace tq5::pickers

namespace tq5::pickers {
namespace {

using selection::testing::w_llamador_t;

// Over the host's definition: the company's types that the period offers, and the
// type accepted from one caller marked when another caller opens the lookup, in
// another company too when its list holds it.
class DocumentosPeriodoDb : public testing::DocumentosTest {
 protected:
  Value abrir(w_llamador_t& llamador, const char* periodo, int64_t& marcada, int64_t marcar = 0) {
    user::when_opens("ws_documentos_periodo", {[&, marcar](Window& w) {
                       auto& l = dynamic_cast<ws_documentos_periodo&>(w);
                       marcada = l.dw_1->GetSelectedRow(0);
                       if (marcar > 0) l.wf_marcar_fila(marcar);
                     },
                                                user::trigger("ue_seleccionar")});
    return llamador.abrir("ws_documentos_periodo", Value(periodo));
  }
};

TEST_F(DocumentosPeriodoDb, TheTypeAcceptedInOneWindowIsMarkedWhenAnotherOpensTheLookup) {
  int64_t marcada = 0;
  EXPECT_EQ(abrir(*llamador, "PM-T-03", marcada, 3), Value("TD-FV"));  // FC, FE, FV, PD, PP, RC
  EXPECT_EQ(argumentos(), (std::vector<Value>{Value("EMP-T"), Value("PM-T-03")}));
  Open("w_llamador_t");
  auto* otro = dynamic_cast<w_llamador_t*>(last_opened_window());
  ASSERT_NE(otro, nullptr);
  EXPECT_EQ(abrir(*otro, "PM-T-01", marcada), Value("TD-FV"));
  EXPECT_EQ(marcada, 3);
  // Another company's period: its list lacks the type, row 1 is marked.
  gs_empresa = Value("EMP-O");
  EXPECT_EQ(abrir(*otro, "PM-O-03", marcada), Value("TD-O"));
  EXPECT_EQ(marcada, 1);
  // A period of another company lists nothing.
  EXPECT_EQ(abrir(*otro, "PM-T-03", marcada), Value(""));
  EXPECT_EQ(marcada, 0);
}

}  // namespace
}  // namespace tq5::pickers
