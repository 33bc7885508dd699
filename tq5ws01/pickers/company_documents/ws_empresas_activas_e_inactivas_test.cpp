// ws_empresas_activas_e_inactivas: the search box's second key handler, on the key
// release, beside the key handling every lookup has.
#include "tq5ws01/pickers/company_documents/ws_empresas_activas_e_inactivas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/services.h"
#include "tq5ws01/pickers/company_documents/empresas_test_support.h"

namespace tq5::pickers {
namespace {

using testing::caja;
using testing::EmpresasTest;
using testing::lista;

constexpr const char* kClase = "ws_empresas_activas_e_inactivas";

// How many times the window posted the event.
int64_t posts_de(const char* evento) {
  std::vector<std::string> p = logged(EventRecord::Kind::Posted);
  return std::count(p.begin(), p.end(), std::string(kClase) + "." + evento);
}

// A whole key stroke in the search box (press, then release) acts once.
TEST_F(EmpresasTest, AKeyStrokeInTheSearchBoxActsOnce) {
  int64_t fila = 0;
  Value r = abrir(kClase, Value("ESCAPE"),
                  {[&](Window& w) {
                     user::press_key(caja(w), vk::DownArrow);
                     user::release_key(caja(w), vk::DownArrow);
                     fila = lista(w).GetSelectedRow(0);
                     user::advance_clock(500);
                   },
                   [](Window& w) {
                     clear_event_log();
                     user::press_key(caja(w), vk::Enter);
                     user::release_key(caja(w), vk::Enter);
                   }});
  EXPECT_EQ(fila, 2);
  EXPECT_EQ(posts_de("ue_seleccionar"), 1);
  EXPECT_EQ(r, Value("E-B"));
}

// The release handler reads the keys held while another is let go: Esc cancels only
// under "ESCAPE", the arrows move, Enter accepts only once armed.
TEST_F(EmpresasTest, TheReleaseHandlerActsOnTheKeysStillHeld) {
  struct Caso {
    const char* nombre;
    const char* parametro;
    Key tenida;
    bool armada;
    const char* esperado;  // the answer; the test accepts with the toolbar when it stays open
  };
  const Caso casos[] = {
      {"esc under ESCAPE cancels", "ESCAPE", Key::Escape, false, ""},
      {"esc otherwise does nothing", "", Key::Escape, false, "(NULL!ID)"},
      {"down moves", "ESCAPE", Key::DownArrow, false, "E-B"},
      {"up on row 1 stays", "ESCAPE", Key::UpArrow, false, "E-A"},
      {"enter not armed does nothing", "ESCAPE", Key::Enter, false, "E-A"},
      {"enter armed accepts", "", Key::Enter, true, "(NULL!ID)"},
  };
  for (const Caso& c : casos) {
    clear_event_log();
    Value r = abrir(kClase, Value(c.parametro),
                    {[&](Window& w) {
                       if (c.armada) user::tick(w);
                       user::release_key(caja(w), vk::Shift, 0, {c.tenida});
                     },
                     user::trigger("ue_seleccionar")});
    EXPECT_EQ(r, Value(c.esperado)) << c.nombre;
  }
}

// Esc pressed in the search box cancels whatever the parameter (the key handling of
// every lookup).
TEST_F(EmpresasTest, EscInTheSearchBoxCancelsWithAnyParameter) {
  for (const char* p : {"ESCAPE", ""}) {
    EXPECT_EQ(abrir(kClase, Value(p), {[](Window& w) { user::press_key(caja(w), vk::Escape); }}), Value("")) << p;
    EXPECT_FALSE(opened_windows().back().closed_when_idle) << p;
  }
}

}  // namespace
}  // namespace tq5::pickers
