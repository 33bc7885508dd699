// ws_empresas_para_copiar_nomenclatura: the parameter is the list's argument, and the
// keys and accepting are the selection window's own.
#include "tq5ws01/pickers/company_documents/ws_empresas_para_copiar_nomenclatura.h"

#include <string>
#include <vector>

#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::caja;
using testing::EmpresasTest;
using testing::lista;

constexpr const char* kClase = "ws_empresas_para_copiar_nomenclatura";

// The companies of the user passed that have a chart of accounts, inactive ones too.
TEST_F(EmpresasTest, ListsTheCompaniesOfTheUserPassedThatHaveAChart) {
  gs_usuario = Value("u1");  // the window does not read the current user
  struct Caso {
    const char* usuario;
    std::vector<std::string> claves;
  };
  const Caso casos[] = {{"u9", {"E-A"}}, {"u1", {"E-A"}}, {"ux", {}}, {"usin", {}}};
  for (const Caso& c : casos) {
    std::vector<std::string> claves;
    std::string titulo = "?";
    abrir(kClase, Value(c.usuario), {[&](Window& w) {
                                      claves = column_texts(lista(w), "id_empresa");
                                      titulo = w.Title();
                                    },
                                    user::trigger("ue_cerrar")});
    EXPECT_EQ(claves, c.claves) << c.usuario;
    EXPECT_EQ(titulo, "") << c.usuario;
  }
  EXPECT_TRUE(timer_calls().empty());
}

// Enter accepts nowhere (the selection window's flag stays off: no timer arms it),
// while a double-click and the toolbar accept at once.
TEST_F(EmpresasTest, OnlyTheMouseAndTheToolbarAccept) {
  int abierta = 0;
  Value r = abrir(kClase, Value("u9"),
                  {[](Window& w) { user::press_key(caja(w), vk::Enter); },
                   [](Window& w) { user::press_key(lista(w), vk::Enter); },
                   [](Window& w) { user::advance_clock(1000); }, [&](Window&) { ++abierta; },
                   user::double_click("dw_1", 1, "nombre")});
  EXPECT_EQ(abierta, 1);
  EXPECT_EQ(r, Value("E-A"));
  r = abrir(kClase, Value("u9"), {[](Window& w) { w.control<uo_barra_botones>("uo_1")->user_click_boton(1); }});
  EXPECT_EQ(r, Value("E-A"));
}

}  // namespace
}  // namespace tq5::pickers
