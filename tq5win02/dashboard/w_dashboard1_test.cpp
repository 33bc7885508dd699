// The dashboard window, its tab control and the year-over-year page.
#include <algorithm>
#include <string>
#include <vector>

#include "tq5win02/dashboard/testing/dashboard_test_base.h"

namespace tq5::dashboard_test {
namespace {

using Kind = EventRecord::Kind;

// "category=value" of a series, in category order; a category without a value is left
// out.
std::vector<std::string> serie(const DataWindowEngine& dw, const std::string& nombre) {
  const GraphData& g = *dw.graph_data();
  std::vector<std::string> out;
  for (const std::string& c : g.categories) {
    Value v = g.value(nombre, c);
    if (!v.is_null()) out.push_back(c + "=" + v.to_display());
  }
  return out;
}

// Where the first event of `kind` named `name` on a target ending in `target` stands in
// the event log; -1 when there is none.
int posicion(Kind kind, const std::string& name, const std::string& target) {
  const auto& log = event_log();
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].kind == kind && log[i].name == name && log[i].target.ends_with(target)) return static_cast<int>(i);
  return -1;
}

using Dashboard = DashboardTest;

// Open: the ancestor's open, the two options (the second caption ends in a blank), the
// year list and the graph loaded inside open, then ue_ajustar_izquierda, posted, after
// open has ended.
TEST_F(Dashboard, OpenAddsTheTwoOptionsLoadsYearsAndGraphThenAdjusts) {
  Open("w_dashboard1");
  auto& w = *dynamic_cast<w_dashboard1*>(find_window("w_dashboard1"));
  const std::vector<std::string> trace = ancestor_trace();
  auto at = [&](const std::string& entry) {
    auto it = std::find(trace.begin(), trace.end(), entry);
    return it == trace.end() ? -1 : static_cast<int>(it - trace.begin());
  };
  ASSERT_GE(at("w_panel_base.open"), 0);
  EXPECT_LT(at("w_panel_base.open"), at("w_panel_base.wf_agregar_opcion"));
  EXPECT_EQ(at("w_panel_base.ue_ajustar_izquierda"), -1);  // not yet: it was posted
  ASSERT_EQ(w.opciones().size(), 2u);
  EXPECT_EQ(w.opciones()[0].caption, "Ingresos y gastos interanual");
  EXPECT_EQ(w.opciones()[0].event, "ue_interanual");
  EXPECT_EQ(w.opciones()[1].caption, "Gastos ");
  EXPECT_EQ(w.opciones()[1].event, "ue_gastos_interanual");
  const int anos = posicion(Kind::Triggered, "ue_recuperar", "tabpage_1.dw_2");
  const int grafica = posicion(Kind::Triggered, "ue_recuperar", "dw_grafica_interanual");
  const int ajuste = posicion(Kind::Posted, "ue_ajustar_izquierda", "w_dashboard1");
  EXPECT_GE(anos, 0);
  EXPECT_LT(anos, grafica);
  EXPECT_LT(grafica, ajuste);
  w_dashboard1_tabpage_1& p1 = *w.tab().tabpage_1;
  EXPECT_EQ(p1.dw_2->RowCount(), 4);
  EXPECT_EQ(serie(*p1.dw_grafica_interanual, "Ingresos"),
            (std::vector<std::string>{"2019=300.3", "2020=1700.01", "2021=10", "2022=0"}));
  run_until_idle();
  EXPECT_EQ(ancestor_trace().back(), "w_panel_base.ue_ajustar_izquierda");
  // The construction: grey background, transaction, chooser rows, first radio checked.
  EXPECT_EQ(p1.dw_grafica_interanual->Describe("datawindow.color"), "13816530");
  EXPECT_EQ(p1.dw_4->RowCount(), 4);
  EXPECT_EQ(p1.dw_grafica_interanual->graph_data()->type, 16);
}

// Open loads the year list, the month list of the first year (once) and the
// year-over-year graph, but not the monthly graph: the years arriving in the empty dw_6
// are not a change of year. Showing page 2 loads the month list again and the graph
// with its numbers once; showing it again loads nothing.
TEST_F(Dashboard, TheMonthlyGraphLoadsWhenItsPageIsFirstShown) {
  tr_->set_logging(true);
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  EXPECT_EQ(consultas("d_panel_anos_fiscales"), 1);
  EXPECT_EQ(consultas("d_panel_meses"), 1);
  // The graph and its numbers share one select.
  EXPECT_EQ(consultas("d_panel_grafica_mensual"), 0);
  EXPECT_EQ(p2.dw_5->RowCount(), 0);
  EXPECT_EQ(p2.dw_ia_numeros->RowCount(), 0);
  EXPECT_EQ(p2.dw_6->GetRow(), 1);
  EXPECT_EQ(p2.dw_8->RowCount(), 12);

  tr_->clear_log();
  user::perform("tab", [&] { w.tab().user_select(2); });
  run_until_idle();
  EXPECT_EQ(consultas("d_panel_meses"), 1);
  EXPECT_EQ(consultas("d_panel_grafica_mensual"), 2);
  EXPECT_EQ(p2.dw_5->RowCount(), 48);
  EXPECT_EQ(p2.dw_ia_numeros->RowCount(), 48);
  EXPECT_EQ(p2.dw_5->graph_data()->value("Ingresos", "Mes 1 de 2019").to_display(), "300.3");

  tr_->clear_log();
  user::perform("tab", [&] { w.tab().user_select(1); });
  user::perform("tab", [&] { w.tab().user_select(2); });
  run_until_idle();
  EXPECT_TRUE(tr_->log().empty());
}

// Pages by index, whatever their captions; the pages' controls in order, the drill-down
// pages disabled; every page visible.
TEST_F(Dashboard, TheFivePagesAreSelectedByIndex) {
  w_dashboard1& w = abrir();
  w_dashboard1_tab_1& tab = w.tab();
  const char* paginas[] = {"tabpage_1", "tabpage_2", "tabpage_3", "tabpage_proveedor", "tabpage_gastos_x_cuenta"};
  for (int i = 1; i <= 5; ++i) {
    ASSERT_NE(tab.page(i), nullptr);
    EXPECT_EQ(tab.page(i)->name(), paginas[i - 1]);
    EXPECT_TRUE(tab.page(i)->Visible());
    EXPECT_EQ(tab.page(i)->Enabled(), i <= 2) << i;
  }
  auto nombres = [](const TabPage& p) {
    std::vector<std::string> out;
    for (const Control* c : p.controls()) out.push_back(c->name());
    return out;
  };
  EXPECT_EQ(nombres(*tab.tabpage_3),
            (std::vector<std::string>{"pb_3", "dw_grafica_venta_ano", "dw_cross_ventas_interanuales",
                                      "dw_detalle_contable_ventas", "dw_detalle_mes_ventas", "pb_regresar_3",
                                      "dw_clientes"}));
  EXPECT_EQ(nombres(*tab.tabpage_proveedor),
            (std::vector<std::string>{"pb_6", "pb_5", "dw_grafica_compras_ano", "dw_cross_compras_interanuales",
                                      "dw_detalle_contable_compras", "dw_detalle_mes_compras", "dw_proveedores"}));
  EXPECT_EQ(nombres(*tab.tabpage_gastos_x_cuenta),
            (std::vector<std::string>{"dw_crosstab_compara_anos", "pb_1", "dw_grafica_cuenta_ano",
                                      "dw_detalle_contable", "dw_gastos", "pb_2", "dw_detalle_mes_gastos"}));
  // The ancestor's graph comes first on page 1, then the page's own eight controls.
  EXPECT_EQ(nombres(*tab.tabpage_1),
            (std::vector<std::string>{"dw_grafica_interanual", "dw_2", "dw_4", "rb_ingresos", "rb_costosygastos",
                                      "rb_utilidad", "gb_1", "rb_costos", "rb_gastos"}));
  EXPECT_EQ(nombres(*tab.tabpage_2),
            (std::vector<std::string>{"pb_proveedor", "dw_ia_numeros", "pb_ianumeros", "pb_ventas", "dw_8", "dw_7",
                                      "dw_6", "dw_5", "pb_compras"}));
  // Selecting pages 1, 3, 4 or 5 runs the ancestor's handling and loads nothing.
  clear_event_log();
  for (int i : {3, 4, 5, 1}) tab.SelectTab(i);
  run_until_idle();
  EXPECT_EQ(posicion(Kind::Triggered, "ue_recuperar", ""), -1);
  EXPECT_EQ(posicion(Kind::Posted, "ue_recuperar", ""), -1);
}

// The figure code by the checked radio buttons: five tests in the order I, C, G, U,
// CG, the last one checked winning; none checked retrieves with "".
TEST_F(Dashboard, TheCheckedRadioButtonsGiveTheFigure) {
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_1& p = *w.tab().tabpage_1;
  struct Caso {
    std::vector<RadioButton*> marcados;
    std::vector<std::string> series;
  };
  const Caso casos[] = {
      {{}, {}},
      {{p.rb_ingresos}, {"Ingresos"}},
      {{p.rb_costos}, {"Costos"}},
      {{p.rb_gastos}, {"Gastos"}},
      {{p.rb_utilidad}, {"Utilidad"}},
      {{p.rb_costosygastos}, {"Costos", "Gastos"}},
      {{p.rb_ingresos, p.rb_costosygastos}, {"Costos", "Gastos"}},
      {{p.rb_utilidad, p.rb_costos}, {"Utilidad"}},
      {{p.rb_gastos, p.rb_ingresos}, {"Gastos"}},
  };
  for (const Caso& c : casos) {
    for (RadioButton* rb : {p.rb_ingresos, p.rb_costos, p.rb_gastos, p.rb_utilidad, p.rb_costosygastos})
      rb->Checked(std::find(c.marcados.begin(), c.marcados.end(), rb) != c.marcados.end());
    p.dw_grafica_interanual->TriggerEvent("ue_recuperar");
    EXPECT_EQ(p.dw_grafica_interanual->graph_data()->series, c.series) << c.marcados.size();
  }
  // The user's click checks the one button and retrieves at once.
  user::click(*p.rb_gastos);
  EXPECT_TRUE(p.rb_gastos->Checked());
  EXPECT_FALSE(p.rb_utilidad->Checked());
  EXPECT_EQ(p.dw_grafica_interanual->graph_data()->series, (std::vector<std::string>{"Gastos"}));
}

// Each figure by year equals the fixture's sums (profit = income - costs - expenses);
// a year without figures shows 0; the other company's rows never count.
TEST_F(Dashboard, TheGraphSumsEachFigureByYear) {
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_1& p = *w.tab().tabpage_1;
  struct Caso {
    RadioButton* boton;
    const char* serie;
    std::vector<std::string> valores;
  };
  const Caso casos[] = {
      {p.rb_ingresos, "Ingresos", {"2019=300.3", "2020=1700.01", "2021=10", "2022=0"}},
      {p.rb_costos, "Costos", {"2019=50.05", "2020=400", "2021=20", "2022=0"}},
      {p.rb_gastos, "Gastos", {"2019=10", "2020=100.5", "2021=30", "2022=0"}},
      {p.rb_utilidad, "Utilidad", {"2019=240.25", "2020=1199.51", "2021=-40", "2022=0"}},
      {p.rb_costosygastos, "Costos", {"2019=50.05", "2020=400", "2021=20", "2022=0"}},
      {p.rb_costosygastos, "Gastos", {"2019=10", "2020=100.5", "2021=30", "2022=0"}},
  };
  for (const Caso& c : casos) {
    user::click(*c.boton);
    EXPECT_EQ(serie(*p.dw_grafica_interanual, c.serie), c.valores) << c.serie;
  }
}

// Years flagged "N" by hand leave the graph through the posted filter; the filter
// stays through a new figure; b_ninguno leaves every year out, b_todos brings them
// back; a lower-case "n" keeps its year.
TEST_F(Dashboard, YearsFlaggedNLeaveTheGraph) {
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_1& p = *w.tab().tabpage_1;
  auto& grafica = *p.dw_grafica_interanual;
  for (int64_t fila : {1, 3}) {  // 2019 and 2021
    user::focus_cell(*p.dw_2, fila, "incluir");
    user::type_in_cell(*p.dw_2, "N");
    user::press_key(*p.dw_2, vk::Tab);
  }
  EXPECT_EQ(grafica.Describe("datawindow.table.filter"), "?") << "the filter is posted";
  run_until_idle();
  EXPECT_EQ(grafica.Describe("datawindow.table.filter"), " ano_fiscal not in (2019 , 2021)");
  EXPECT_EQ(grafica.graph_data()->categories, (std::vector<std::string>{"2020", "2022"}));
  user::click(*p.rb_utilidad);
  EXPECT_EQ(serie(grafica, "Utilidad"), (std::vector<std::string>{"2020=1199.51", "2022=0"}));

  user::press_button(*p.dw_2, 0, "b_ninguno");
  run_until_idle();
  EXPECT_EQ(grafica.Describe("datawindow.table.filter"), " ano_fiscal not in (2019 , 2020 , 2021 , 2022)");
  EXPECT_TRUE(grafica.graph_data()->categories.empty());
  user::press_button(*p.dw_2, 0, "b_todos");
  run_until_idle();
  EXPECT_EQ(grafica.Describe("datawindow.table.filter"), "?");
  EXPECT_EQ(grafica.graph_data()->categories.size(), 4u);
  p.dw_2->SetItem(2, "incluir", Value("n"));
  p.dw_2->SetItem(4, "incluir", Value::null(ValueType::String));
  grafica.TriggerEvent("ue_filtrar_por_anos");
  EXPECT_EQ(grafica.graph_data()->categories.size(), 4u);
}

// A click highlights the clicked year alone; a click outside the rows changes nothing.
TEST_F(Dashboard, AClickHighlightsOneYear) {
  w_dashboard1& w = abrir();
  DataWindow& anos = *w.tab().tabpage_1->dw_2;
  user::click(anos, 2, "ano_fiscal");
  user::click(anos, 3, "ano_fiscal");
  EXPECT_EQ(anos.GetSelectedRow(0), 3);
  EXPECT_EQ(anos.GetSelectedRow(3), 0);
  user::click(anos, 0, "b_todos");
  EXPECT_EQ(anos.GetSelectedRow(0), 3);
}

// "Barras 3D" is 8 on the year-over-year graph and 9 on the monthly one; each graph
// keeps its chooser's type when it is retrieved again, and a new type keeps the rows
// and the filter.
TEST_F(Dashboard, TheChoosersSetTheGraphTypes) {
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_1& p1 = *w.tab().tabpage_1;
  w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  EXPECT_EQ(p1.dw_4->GetItemString(4, "descripcion").as_string(), "Barras 3D");
  EXPECT_EQ(p2.dw_7->GetItemString(2, "descripcion").as_string(), "Barras 3D");
  p1.dw_grafica_interanual->SetFilter(" ano_fiscal not in (2019)");
  p1.dw_grafica_interanual->Filter();
  user::click(*p1.dw_4, 4, "descripcion");
  EXPECT_EQ(p1.dw_grafica_interanual->Describe("gr_1.graphtype"), "8");
  EXPECT_EQ(p1.dw_grafica_interanual->graph_data()->categories.size(), 3u);
  EXPECT_EQ(p1.dw_4->GetSelectedRow(0), 4);
  user::click(*p1.rb_costos);
  EXPECT_EQ(p1.dw_grafica_interanual->graph_data()->type, 8);

  user::click(*p2.dw_7, 2, "descripcion");
  EXPECT_EQ(p2.dw_5->Describe("gr_1.graphtype"), "9");
  user::click(*p2.dw_6, 2, "ano_fiscal");
  run_until_idle();
  EXPECT_EQ(p2.dw_5->graph_data()->type, 9);
  user::click(*p2.dw_7, 5, "descripcion");
  EXPECT_EQ(p2.dw_5->graph_data()->type, 15);
}

// A double-click on the graph: the ancestor's handling, then the "Dobleclicked" box
// with the clicked object's name, every time.
TEST_F(Dashboard, ADoubleClickOnTheGraphShowsTheObjectName) {
  w_dashboard1& w = abrir();
  auto& grafica = *w.tab().tabpage_1->dw_grafica_interanual;
  clear_ancestor_trace();
  script::take_message_boxes();
  user::double_click(grafica, 0, "gr_1");
  user::double_click(grafica, 2, "ano_fiscal");
  EXPECT_EQ(ancestor_trace(),
            (std::vector<std::string>{"w_panel_base_grafica.doubleclicked", "w_panel_base_grafica.doubleclicked"}));
  const auto cajas = script::take_message_boxes();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0].title, "Dobleclicked");
  EXPECT_EQ(cajas[0].text, "gr_1");
  EXPECT_EQ(cajas[0].icon, Icon::Information);
  EXPECT_EQ(cajas[0].buttons, Buttons::OK);
  EXPECT_EQ(cajas[1].text, "ano_fiscal");
}

// wf_refrescar with the years loaded reloads only the graph, after the caller's
// handler, with the figure and type of that moment; the flags stay.
TEST_F(Dashboard, RefreshRetrievesOnlyTheGraphAgain) {
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_1& p = *w.tab().tabpage_1;
  p.dw_2->SetItem(1, "incluir", Value("N"));
  p.rb_ingresos->Checked(false);
  p.rb_gastos->Checked(true);
  p.dw_4->SetRow(3);                                   // "Barras": 7, set on the graph at once
  p.dw_grafica_interanual->Modify("gr_1.graphtype='12'");  // the retrieval sets it again
  clear_event_log();
  w.TriggerEvent("wf_refrescar");
  EXPECT_EQ(p.dw_grafica_interanual->graph_data()->series, (std::vector<std::string>{"Ingresos"}));
  EXPECT_EQ(p.dw_grafica_interanual->graph_data()->type, 12);
  run_until_idle();
  EXPECT_EQ(posicion(Kind::Triggered, "ue_recuperar", "tabpage_2.dw_8"), -1);
  EXPECT_EQ(p.dw_2->GetItemString(1, "incluir").as_string(), "N");
  EXPECT_EQ(p.dw_grafica_interanual->graph_data()->series, (std::vector<std::string>{"Gastos"}));
  EXPECT_EQ(p.dw_grafica_interanual->graph_data()->type, 7);
  // The host's refresh command runs wf_refrescar and the two empty functions.
  w.TriggerEvent("ue_refrescar");
  run_until_idle();
  EXPECT_EQ(p.dw_2->RowCount(), 4);
}

// A company without fiscal years: empty lists, nothing highlighted, the month list
// not loaded; the monthly page then finds no year and empties its lists; a drill-down
// reads a year that does not exist (null) and lists nothing.
TEST_F(Dashboard, ACompanyWithoutFiscalYears) {
  gs_empresa = "E3";
  w_dashboard1& w = abrir();
  w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  EXPECT_EQ(w.tab().tabpage_1->dw_2->RowCount(), 0);
  EXPECT_EQ(p2.dw_6->RowCount(), 0);
  EXPECT_EQ(p2.dw_6->GetSelectedRow(0), 0);
  EXPECT_EQ(posicion(Kind::Triggered, "ue_recuperar", "tabpage_2.dw_8"), -1);
  EXPECT_TRUE(w.tab().tabpage_1->dw_grafica_interanual->graph_data()->categories.empty());
  user::perform("tab", [&] { w.tab().user_select(2); });
  run_until_idle();
  EXPECT_EQ(p2.dw_8->RowCount(), 0);
  EXPECT_EQ(p2.dw_5->RowCount(), 0);
  EXPECT_EQ(p2.dw_5->Describe("gr_1.graphtype"), "7");
  user::click(*p2.pb_ventas);
  EXPECT_EQ(w.tab().tabpage_3->lista_maestra->RowCount(), 0);
  EXPECT_TRUE(w.is_meses_incluir[1].is_null());
}

}  // namespace
}  // namespace tq5::dashboard_test
