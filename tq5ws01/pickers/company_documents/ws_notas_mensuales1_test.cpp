// ws_notas_mensuales1: the notes of the company passed, searched by company and names.
#include "tq5ws01/pickers/company_documents/ws_notas_mensuales1.h"

#include <string>
#include <vector>

#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::caja;
using testing::EmpresasTest;
using testing::lista;

constexpr const char* kClase = "ws_notas_mensuales1";

TEST_F(EmpresasTest, ListsTheNotesOfTheCompanyPassedAndSearchesThem) {
  struct Caso {
    const char* empresa;
    const char* buscar;  // "" for no search
    std::vector<std::string> notas;
  };
  // E-B lists NM-B2 before NM-B1, so the expected order is not the order of the ids.
  const Caso casos[] = {
      {"E-A", "", {"NM-A1", "NM-A2"}},  // by short name
      {"E-B", "", {"NM-B2", "NM-B1"}},
      {"E-C", "", {}},
      {"E-A", "planilla", {"NM-A2"}},
      {"E-B", "e-b iva", {"NM-B1"}},  // company, then short name
      {"E-B", "trimestral", {"NM-B2"}},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> notas;
    // The actions run inside the opened window: the text is typed, the remaining ids are read, and
    // only then does Enter accept.
    Value r = abrir(kClase, Value(c.empresa),
                    {user::type("sle_buscar", c.buscar), [&](Window& w) { notas = column_texts(lista(w), "id_nota"); },
                     [](Window& w) { user::press_key(lista(w), vk::Enter); }});
    EXPECT_EQ(notas, c.notas) << c.empresa << " / " << c.buscar;
    // Enter answers the first listed note, NM-B2 for E-B without a search; E-C has no rows and
    // answers the empty text.
    EXPECT_EQ(r, Value(c.notas.empty() ? "" : c.notas[0])) << c.empresa << " / " << c.buscar;
  }
}

}  // namespace
}  // namespace tq5::pickers
