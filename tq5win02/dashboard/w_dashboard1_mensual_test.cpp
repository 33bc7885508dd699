// The monthly page, its include lists and the drill-down navigation.
#include <string>
#include <vector>

#include "tq5win02/dashboard/testing/dashboard_test_base.h"

namespace tq5::dashboard_test {
namespace {

using Kind = EventRecord::Kind;

// The events of the log since the last clear, as "kind name target-suffix" for the
// targets named, in order.
std::vector<std::string> eventos(std::initializer_list<const char*> targets) {
  std::vector<std::string> out;
  for (const EventRecord& e : event_log()) {
    if (e.name != "ue_recuperar" && e.name != "selectionchanged") continue;
    for (const char* t : targets) {
      if (!e.target.ends_with(t)) continue;
      const char* k = e.kind == Kind::Triggered ? "trigger" : e.kind == Kind::Posted ? "post" : e.kind == Kind::Ran ? "run" : "other";
      out.push_back(std::string(k) + " " + e.name + " " + t);
    }
  }
  return out;
}

std::vector<std::string> categorias(const DataWindowEngine& dw) { return dw.graph_data()->categories; }

std::vector<std::string> correlativos(const DataWindow& dw) {
  std::vector<std::string> out;
  for (int64_t fila = 1; fila <= dw.RowCount(); ++fila) {
    const std::string c = dw.GetItemString(fila, "periodos_mensuales_correlativo").as_string();
    if (out.empty() || out.back() != c) out.push_back(c);
  }
  return out;
}

class Mensual : public DashboardTest {
 protected:
  void SetUp() override {
    DashboardTest::SetUp();
    w = &abrir();
    p2 = w->tab().tabpage_2;
    // The user brings the monthly page to the front: its first view loads it.
    w->tab().user_select(2);
    run_until_idle();
  }
  // The user chooses the year in row `fila` of dw_6.
  void elegir_ano(int64_t fila) {
    user::click(*p2->dw_6, fila, "ano_fiscal");
    run_until_idle();
  }
  // The user flags months out of the graph by hand.
  void excluir_meses(std::initializer_list<int64_t> filas) {
    for (int64_t fila : filas) {
      user::focus_cell(*p2->dw_8, fila, "incluir");
      user::type_in_cell(*p2->dw_8, "N");
      user::press_key(*p2->dw_8, vk::Tab);
    }
    run_until_idle();
  }
  w_dashboard1* w = nullptr;
  w_dashboard1_tabpage_2* p2 = nullptr;
};

// The year list feeds dw_6 (row 1 highlighted) and the month list of its first year;
// the monthly graph holds every month of that year, with the fixture's sums.
TEST_F(Mensual, TheFirstYearIsLoadedMonthByMonth) {
  EXPECT_EQ(p2->dw_6->RowCount(), 4);
  EXPECT_EQ(p2->dw_6->GetRow(), 1);
  EXPECT_EQ(p2->dw_6->GetSelectedRow(0), 1);
  EXPECT_EQ(p2->dw_8->RowCount(), 12);
  EXPECT_EQ(p2->dw_8->GetSelectedRow(0), 1);
  elegir_ano(2);
  const GraphData& g = *p2->dw_5->graph_data();
  EXPECT_EQ(g.categories.size(), 12u);
  EXPECT_EQ(g.series, (std::vector<std::string>{"Ingresos", "Costos", "Gastos", "Utilidad"}));
  EXPECT_EQ(g.value("Ingresos", "Mes 3 de 2020").to_display(), "1000.01");
  EXPECT_EQ(g.values[3][6].to_display(), "399.5");                // July's profit
  EXPECT_EQ(g.values[0][11].to_display(), "200");                 // December less the return
  EXPECT_EQ(g.values[1][0].to_display(), "0");
  EXPECT_EQ(p2->dw_ia_numeros->RowCount(), 48);
}

// Months 3 and 7 flagged "N": the same filter on the graph and on the numbers, whose
// groups follow; no month flagged: no filter.
TEST_F(Mensual, MonthsFlaggedNLeaveTheGraphAndTheNumbers) {
  elegir_ano(2);
  excluir_meses({3, 7});
  const std::string filtro = " periodos_mensuales_correlativo not in (3 , 7)";
  EXPECT_EQ(p2->dw_5->Describe("datawindow.table.filter"), filtro);
  EXPECT_EQ(p2->dw_ia_numeros->Describe("datawindow.table.filter"), filtro);
  EXPECT_EQ(categorias(*p2->dw_5).size(), 10u);
  EXPECT_EQ(correlativos(*p2->dw_ia_numeros),
            (std::vector<std::string>{"1", "2", "4", "5", "6", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(p2->dw_8->RowCount(), 12) << "the month list is not reloaded";
  user::press_button(*p2->dw_8, 0, "b_todos");
  run_until_idle();
  EXPECT_EQ(p2->dw_5->Describe("datawindow.table.filter"), "?");
  EXPECT_EQ(correlativos(*p2->dw_ia_numeros).size(), 12u);
  // A null flag keeps its month.
  p2->dw_8->SetItem(5, "incluir", Value::null(ValueType::String));
  p2->dw_5->TriggerEvent("ue_filtrar_por_meses");
  EXPECT_EQ(p2->dw_5->Describe("datawindow.table.filter"), "?");
}

// A change of year loads dw_8 at once and dw_5 afterwards; both filters are gone and
// the flags come back as retrieved.
TEST_F(Mensual, AChangeOfYearReloadsMonthsThenGraphAndClearsTheFilters) {
  excluir_meses({2});
  clear_event_log();
  user::click(*p2->dw_6, 3, "ano_fiscal");
  EXPECT_EQ(eventos({"tabpage_2.dw_8", "tabpage_2.dw_5"}),
            (std::vector<std::string>{"trigger ue_recuperar tabpage_2.dw_8", "post ue_recuperar tabpage_2.dw_5"}));
  EXPECT_EQ(p2->dw_6->GetSelectedRow(0), 3);
  EXPECT_EQ(p2->dw_8->GetItemString(2, "incluir").as_string(), "S");
  EXPECT_EQ(p2->dw_8->GetItemString(1, "nombre").as_string(), "Mes 1 de 2021");
  run_until_idle();
  EXPECT_EQ(p2->dw_5->Describe("datawindow.table.filter"), "?");
  EXPECT_EQ(p2->dw_ia_numeros->Describe("datawindow.table.filter"), "?");
  EXPECT_EQ(p2->dw_5->graph_data()->values[0][5].to_display(), "10");  // June 2021
}

// Page 2 shown again: with rows in the graph nothing loads; while the graph shows no
// rows (every month filtered out, or a year without periods) each selection loads the
// month list and then the graph.
TEST_F(Mensual, SelectingPage2LoadsOnlyWhileItsGraphIsEmpty) {
  w_dashboard1_tab_1& tab = w->tab();
  tab.user_select(1);
  clear_event_log();
  tab.user_select(2);
  run_until_idle();
  EXPECT_TRUE(eventos({"tabpage_2.dw_8", "tabpage_2.dw_5"}).empty());

  user::press_button(*p2->dw_8, 0, "b_ninguno");
  run_until_idle();
  ASSERT_EQ(p2->dw_5->RowCount(), 0);
  tab.user_select(1);
  clear_event_log();
  tab.user_select(2);
  EXPECT_EQ(eventos({"tabpage_2.dw_8", "tabpage_2.dw_5"}),
            (std::vector<std::string>{"trigger ue_recuperar tabpage_2.dw_8", "post ue_recuperar tabpage_2.dw_5"}));
  run_until_idle();
  EXPECT_EQ(p2->dw_5->RowCount(), 48);

  elegir_ano(4);  // 2022: no periods, nothing to show
  ASSERT_EQ(p2->dw_5->RowCount(), 0);
  for (int vez = 0; vez < 2; ++vez) {
    tab.user_select(1);
    clear_event_log();
    tab.user_select(2);
    run_until_idle();
    EXPECT_EQ(eventos({"tabpage_2.dw_5"}),
              (std::vector<std::string>{"post ue_recuperar tabpage_2.dw_5", "run ue_recuperar tabpage_2.dw_5"}));
  }
}

// A double-click on a year of page 1 opens page 2 on it; outside the rows nothing.
TEST_F(Mensual, ADoubleClickOnAYearOpensTheMonthlyPageOnIt) {
  DataWindow& anos = *w->tab().tabpage_1->dw_2;
  w->tab().user_select(1);
  user::double_click(anos, 0, "b_todos");
  EXPECT_EQ(w->tab().SelectedTab(), 1);
  user::double_click(anos, 3, "ano_fiscal");
  EXPECT_EQ(w->tab().SelectedTab(), 2);
  EXPECT_EQ(p2->dw_6->GetRow(), 3);
  run_until_idle();
  EXPECT_EQ(p2->dw_6->GetSelectedRow(0), 3);
  EXPECT_EQ(p2->dw_8->GetItemString(1, "nombre").as_string(), "Mes 1 de 2021");
  EXPECT_EQ(p2->dw_5->graph_data()->values[0][5].to_display(), "10");
}

// The overlay lies over the graph, hidden; each click flips it and the pictures.
TEST_F(Mensual, TheNumbersToggleShowsAndHidesTheOverlay) {
  DataWindow& numeros = *p2->dw_ia_numeros;
  EXPECT_FALSE(numeros.Visible());
  EXPECT_EQ(numeros.X(), p2->dw_5->X());
  EXPECT_EQ(numeros.Y(), p2->dw_5->Y());
  EXPECT_EQ(numeros.Width(), p2->dw_5->Width());
  EXPECT_EQ(numeros.Height(), p2->dw_5->Height());
  const std::string imagen = p2->pb_ianumeros->PictureName(), otra = p2->pb_ianumeros->DisabledName();
  user::click(*p2->pb_ianumeros);
  EXPECT_TRUE(numeros.Visible());
  EXPECT_EQ(p2->pb_ianumeros->PictureName(), otra);
  EXPECT_EQ(p2->pb_ianumeros->DisabledName(), imagen);
  elegir_ano(2);
  EXPECT_TRUE(numeros.Visible()) << "a change of year keeps it shown";
  user::click(*p2->pb_ianumeros);
  EXPECT_FALSE(numeros.Visible());
  EXPECT_EQ(p2->pb_ianumeros->PictureName(), imagen);
}

// The drill-down buttons: pages 1 and 2 disabled, the button's page enabled and
// selected (purchases are page 4, expenses page 5), the master list loaded for dw_6's
// year and dw_8's flags; the disabled tabs refuse the user; back restores.
TEST_F(Mensual, TheDrillDownButtonsAndTheBackButtons) {
  w_dashboard1_tab_1& tab = w->tab();
  elegir_ano(2);
  excluir_meses({12});
  struct Caso {
    PictureButton* boton;
    w_dashboard1_pagina_detalle* pagina;
    int indice;
    const char* lista;
    const char* atras;
    std::vector<std::string> orden;
    std::vector<std::string> filas;  // the first column of the master list
  };
  const Caso casos[] = {
      {p2->pb_ventas, tab.tabpage_3, 3, "dw_clientes", "pb_regresar_3",
       {"selectionchanged tab_1", "ue_recuperar dw_clientes"}, {"NIT-A", "NIT-B"}},
      {p2->pb_proveedor, tab.tabpage_proveedor, 4, "dw_proveedores", "pb_5",
       {"selectionchanged tab_1", "ue_recuperar dw_proveedores"}, {}},
      {p2->pb_compras, tab.tabpage_gastos_x_cuenta, 5, "dw_gastos", "pb_2",
       {"ue_recuperar dw_gastos", "selectionchanged tab_1"}, {"5101", "6101"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.lista);
    clear_event_log();
    user::click(*c.boton);
    std::vector<std::string> orden;
    for (const EventRecord& e : event_log())
      if (e.kind == Kind::Triggered &&
          (e.name == "selectionchanged" || (e.name == "ue_recuperar" && e.target.ends_with(c.lista))))
        orden.push_back(e.name + " " + e.target.substr(e.target.rfind('.') + 1));
    EXPECT_EQ(orden, c.orden);
    EXPECT_FALSE(tab.tabpage_1->Enabled());
    EXPECT_FALSE(tab.tabpage_2->Enabled());
    EXPECT_TRUE(c.pagina->Enabled());
    EXPECT_EQ(tab.SelectedTab(), c.indice);
    EXPECT_EQ(tab.user_select(1), -1);
    EXPECT_EQ(tab.user_select(2), -1);
    EXPECT_EQ(tab.SelectedTab(), c.indice);
    DataWindow& lista = *c.pagina->lista_maestra;
    EXPECT_EQ(lista.name(), c.lista);
    std::vector<std::string> filas;
    for (int64_t f = 1; f <= lista.RowCount(); ++f) filas.push_back(lista.GetItemString(f, 1).as_string());
    EXPECT_EQ(filas, c.filas);
    EXPECT_EQ(w->is_meses_incluir[12].as_string(), "N");
    EXPECT_EQ(w->is_meses_incluir[11].as_string(), "S");
    if (!filas.empty()) {
      EXPECT_EQ(lista.GetSelectedRow(0), lista.GetRow());
    }
    user::click(*c.pagina->find_as<PictureButton>(c.atras));
    EXPECT_TRUE(tab.tabpage_1->Enabled());
    EXPECT_TRUE(tab.tabpage_2->Enabled());
    EXPECT_FALSE(c.pagina->Enabled());
    EXPECT_EQ(tab.SelectedTab(), 2);
    EXPECT_EQ(tab.user_select(c.indice), -1);
  }
  // The sales of 2020 without December: NIT-A's March, NIT-B's July.
  EXPECT_EQ(tab.tabpage_3->lista_maestra->GetItemString(1, "total").as_string(), "1000.01");
  EXPECT_TRUE(script::message_boxes().empty());
  // Back on page 2: the same year, months and filter as before.
  EXPECT_EQ(p2->dw_6->GetRow(), 2);
  EXPECT_EQ(p2->dw_5->Describe("datawindow.table.filter"), " periodos_mensuales_correlativo not in (12)");
}

}  // namespace
}  // namespace tq5::dashboard_test
