/*
 * Drives the toolbar, the calendar and the options menu through a real window opened by class
 * name. Handlers on the window and on the calendar append a line to one shared list, and the tests
 * compare that list with the expected order of events. The toolbar sits on a tab page, so its
 * events must climb past the page and the tab to reach the window. The fixture resets the runtime
 * first, then empties the list and opens the window.
 */
#include "common/registry.h"
#include "host/windows/test_support.h"

namespace tq5 {
namespace {

using testing_host::HostTest;

// Written by the handlers below and compared whole by the tests, so it must be empty when a test
// starts.
std::vector<std::string> seen;

class uo_cal_t : public uo_calendario {
  TQ5_CLASS(uo_cal_t, uo_calendario)

 public:
  void ue_fecha_elegida() override {
    Super::ue_fecha_elegida();
    // Reads the date back through of_fecha() instead of an argument, which shows that it was
    // stored before the event.
    DateValue d = of_fecha();
    seen.push_back("elegida " + std::to_string(d.day) + "/" + std::to_string(d.month));
  }
  void ue_cancelar() override {
    Super::ue_cancelar();
    seen.push_back("cancelar");
  }
};
TQ5_HANDLERS(uo_cal_t)

class w_barra_t : public Window {
  TQ5_CLASS(w_barra_t, Window)

 public:
  uo_barra_botones* barra = nullptr;
  uo_cal_t* cal = nullptr;
  void create() override {
    auto& tab = add_control<Tab>("tab_1");
    barra = &tab.add_page("tabpage_1").add_control<uo_barra_botones>("uo_botones");
    cal = &add_control<uo_cal_t>("uo_1");
  }
  virtual void ue_salvar() { seen.push_back("ue_salvar"); }
  virtual void ue_limpiar() {
    seen.push_back("ue_limpiar");
    // Empties the bar while the press that led here is still running inside it, so the press must
    // not touch its button afterwards.
    barra->of_reiniciar_botones(false);
  }
};
TQ5_HANDLERS(w_barra_t, TQ5_ON(ue_salvar), TQ5_ON(ue_limpiar))
TQ5_REGISTER_CLASS(w_barra_t)

class UserObjects : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    seen.clear();
    Open("w_barra_t");
    w = dynamic_cast<w_barra_t*>(last_opened_window());
    // A fatal assertion in SetUp keeps the test body from running with a null window.
    ASSERT_NE(w, nullptr);
  }
  w_barra_t* w = nullptr;
};

TEST_F(UserObjects, ToolbarFiresTheEventByNameOnTheHoldingWindow) {
  uo_barra_botones& b = *w->barra;
  // The event is written UE_Salvar while the handler is ue_salvar: the name is matched without
  // regard to case.
  b.of_agregar_boton(1, "salvar.png", "Salvar", "UE_Salvar", "Salvar [F9]");
  b.of_agregar_boton(2, "C:\\iconos\\limpiar.bmp", "Limpiar", "ue_limpiar", "Limpiar");
  b.of_agregar_boton(3, "x.png", "Nada", "ue_no_existe", "");
  ASSERT_EQ(b.botones().size(), 3u);
  EXPECT_EQ(b.boton(2)->ayuda, "Limpiar");

  EXPECT_EQ(b.of_presionar_boton(1), 1);
  EXPECT_EQ(b.user_click_boton(3), 1);  // an event nobody handles: nothing happens
  EXPECT_EQ(b.of_presionar_boton(9), -1);
  EXPECT_EQ(b.user_click_boton(2), 1);  // its handler removes every button
  EXPECT_EQ(seen, (std::vector<std::string>{"ue_salvar", "ue_limpiar"}));
  EXPECT_TRUE(b.botones().empty());
  EXPECT_EQ(b.of_presionar_boton(1), -1);
}

TEST_F(UserObjects, AddingAnExistingNumberReplacesTheButton) {
  w->barra->of_agregar_boton(1, "a", "A", "ue_a", "");
  w->barra->of_agregar_boton(1, "b", "B", "ue_salvar", "");
  // Passing true keeps the buttons, so the count of one below comes from the replacement alone.
  w->barra->of_reiniciar_botones(true);
  ASSERT_EQ(w->barra->botones().size(), 1u);
  w->barra->of_presionar_boton(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"ue_salvar"}));
}

TEST_F(UserObjects, CalendarFiresItsEventsOnItselfWithTheChosenDate) {
  uo_cal_t& c = *w->cal;
  c.of_fijar_color(190);
  c.of_fijar_fecha(*DateValue::make(2024, 3, 5));
  c.of_fijar_referencia(42);
  c.of_preparar();
  EXPECT_EQ(c.of_fecha(), *DateValue::make(2024, 3, 5));
  EXPECT_EQ(c.color(), 190);
  EXPECT_TRUE(c.preparado());
  // Replaces 5 March with 29 February, hence "elegida 29/2" in the list; the earlier
  // of_fijar_fecha raised no event and left no line.
  c.user_choose(*DateValue::make(2024, 2, 29));
  c.user_cancel();
  EXPECT_EQ(seen, (std::vector<std::string>{"elegida 29/2", "cancelar"}));
}

TEST_F(UserObjects, OptionsMenuFiresItsEntriesOnTheWindowItServes) {
  auto menu = CreateMenu(kMenuOpcionesDocumento);
  auto* m = dynamic_cast<m_opciones_documento*>(menu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->user_select("Depreciaciones detallado"), -1);  // no window yet
  m->of_set_ventana(*w);
  m->PopMenu(10, 20);
  EXPECT_EQ(popped_menus().back().menu_class, "m_opciones_documento");
  EXPECT_EQ(m->user_select("Depreciaciones detallado"), 1);
  EXPECT_EQ(m->user_select("no hay"), -1);
  // The window has no handler for this event, so nothing reaches the seen list; the runtime's
  // event log shows that it was raised on the window.
  bool found = false;
  for (const auto& r : event_log())
    found |= r.name == "ue_depreciaciones_detallado" && r.target == "w_barra_t";
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tq5
