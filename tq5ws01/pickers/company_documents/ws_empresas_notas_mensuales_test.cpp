// ws_empresas_notas_mensuales: the user's active companies with their number of notes.
#include "tq5ws01/pickers/company_documents/ws_empresas_notas_mensuales.h"

#include <string>
#include <vector>

#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::EmpresasTest;
using testing::lista;

TEST_F(EmpresasTest, ListsTheUsersActiveCompaniesWithTheirNotes) {
  std::vector<std::string> claves, notas;
  // The "" parameter asks for the blank first row; ue_cerrar ends the window without accepting, so
  // the answer is not checked.
  abrir("ws_empresas_notas_mensuales", Value(""), {[&](Window& w) {
                                                     claves = column_texts(lista(w), "id_empresa");
                                                     notas = column_texts(lista(w), "notas");
                                                   },
                                                   user::trigger("ue_cerrar")});
  // E-C, which the lookup that includes inactive companies also lists for this user, must be
  // missing here.
  EXPECT_EQ(claves, (std::vector<std::string>{"<null>", "E-A", "E-B"}));
  // Same row order as claves: the blank row has a null count, not 0.
  EXPECT_EQ(notas, (std::vector<std::string>{"<null>", "2", "2"}));
}

}  // namespace
}  // namespace tq5::pickers
