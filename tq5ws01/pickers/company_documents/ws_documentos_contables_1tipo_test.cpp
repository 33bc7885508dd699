// ws_documentos_contables_1tipo: the documents of one type, marking that only records
// the key.
#include "tq5ws01/pickers/company_documents/ws_documentos_contables_1tipo.h"

#include "runtime/core/scripted_user.h"
#include "tq5ws01/pickers/company_documents/documentos_test_support.h"

namespace tq5::pickers {
namespace {

using DocumentosContables1Tipo = testing::DocumentosTest;

// The script is queued before abrir, which plays it while the window is open; args is therefore
// filled inside the script and checked only after abrir returns.
TEST_F(DocumentosContables1Tipo, ListsTheTypeInEveryPeriodAndMarksWithoutHighlighting) {
  std::vector<Value> args;
  user::when_opens("ws_documentos_contables_1tipo",
                   {[&](Window& win) {
                      auto& w = dynamic_cast<ws_documentos_contables_1tipo&>(win);
                      args = argumentos();
                      EXPECT_EQ(w.dw_1->RowCount(), 23);            // 21 of March, one of January, one of February
                      EXPECT_EQ(w.is_retorno, Value("DOC.PUNTO"));  // row 1: the latest period first
                      // The click must replace the key that opening took from row 1, and move the
                      // current row without highlighting it.
                      user::click(*w.dw_1, 3, "descripcion");
                      EXPECT_EQ(w.is_retorno, w.dw_1->GetItemString(3, "id_documento_contable"));
                      EXPECT_EQ(w.dw_1->GetRow(), 3);
                      EXPECT_TRUE(seleccionadas(*w.dw_1).empty());
                    },
                    user::trigger("ue_seleccionar")});
  // Row 1 gave DOC.PUNTO; the click on row 3 changed the answer to DOC-PD-19.
  EXPECT_EQ(llamador->abrir("ws_documentos_contables_1tipo", Value("TD-PD")), Value("DOC-PD-19"));
  // One argument only: the parameter is not split at dots as in the pickers by period and type.
  EXPECT_EQ(args, std::vector<Value>{Value("TD-PD")});
}

TEST_F(DocumentosContables1Tipo, SearchesTheSixColumnsAndCancelAnswersNothing) {
  struct Caso {
    const char* texto;
    int64_t filas;
  };
  // "/21" and "21" differ only by the slash, yet leave 0 and 1 rows: the slash counts as part of
  // the text sought.
  for (const Caso& c : {Caso{"902", 1}, Caso{"partida de", 2}, Caso{"/21", 0}, Caso{"21", 1}, Caso{"nombre", 0}}) {
    // No row count can be -1, so a script that did not run fails the check instead of passing for
    // an empty list.
    int64_t filas = -1;
    user::when_opens("ws_documentos_contables_1tipo",
                     {user::type("sle_buscar", c.texto),
                      [&](Window& w) { filas = dynamic_cast<ws_documentos_contables_1tipo&>(w).dw_1->RowCount(); },
                      user::trigger("ue_cerrar")});
    // Cancelling answers "" both when the search left rows and when it left none.
    EXPECT_EQ(llamador->abrir("ws_documentos_contables_1tipo", Value("TD-PD")), Value("")) << c.texto;
    EXPECT_EQ(filas, c.filas) << c.texto;
  }
}

}  // namespace
}  // namespace tq5::pickers
