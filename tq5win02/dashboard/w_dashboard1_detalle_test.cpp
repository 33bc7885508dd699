// The drill-down pages: the chain from the monthly page's button down to the journal
// lines, the clicks, the document opened by a double-click, the overlays and the view
// toggle, the accounts list's mask and month filter.
#include <algorithm>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/message.h"
#include "runtime/datawindow/definition.h"
#include "tq5win02/dashboard/testing/dashboard_test_base.h"

namespace tq5::dashboard_test {
namespace {

using Kind = EventRecord::Kind;

// Beside the figures: a purchase invoice of supplier NIT-P in May 2020, a second sale
// of NIT-A in March 2020, and December 2020 closed. NIT-A then bought 1,020.01 in
// March and 200.00 in December (250.00 less a 50.00 return); NIT-B 500.00 in July.
const char* const kDetalle = R"sql(
UPDATE periodos_mensuales SET abierto = 'N' WHERE id_periodo_mensual = 'PM-2020-12';
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre) VALUES ('D-2020-3-B', 'TD-PD', 'PM-2020-3', 'NIT-A', 'Cliente A');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-20', 'D-2020-3-B', 'C-I', NULL, 20.00);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-21', 'D-2020-3-B', 'C-A', 20.00, NULL);
INSERT INTO documentos_contables (id_documento_contable, idf_documento, idf_periodo_mensual, nit, nombre, forma_que_afecta_iva) VALUES ('D-2020-5-C', 'TD-PD', 'PM-2020-5', 'NIT-P', 'Proveedor P', '6');
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-22', 'D-2020-5-C', 'C-C', 300.00, NULL);
INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable, cuenta_contable, debe, haber) VALUES ('L-23', 'D-2020-5-C', 'C-A', NULL, 300.00);
)sql";

// The definitions of the drill-down lists, to name the selects of the statement log.
const char* const kDefiniciones[] = {
    "d_panel_ventas_por_cliente",         "d_panel_ventas_cliente_por_mes",   "d_panel_detalle_ventas_cliente",
    "d_panel_cruce_ventas_cliente_anos",  "d_panel_grafica_ventas_cliente_ano",
    "d_panel_compras_por_proveedor",      "d_panel_compras_proveedor_por_mes", "d_panel_detalle_compras_proveedor",
    "d_panel_cruce_compras_proveedor_anos", "d_panel_grafica_compras_proveedor_ano",
    "d_panel_gastos_por_cuenta",          "d_panel_gastos_cuenta_por_mes",    "d_panel_detalle_gastos_cuenta",
    "d_panel_cruce_gastos_cuenta_anos",   "d_panel_grafica_gastos_cuenta_ano",
};

std::string texto(const Value& v) { return v.is_null() ? "null" : v.to_display(); }

std::vector<std::string> textos(const std::vector<Value>& valores) {
  std::vector<std::string> out;
  for (const Value& v : valores) out.push_back(texto(v));
  return out;
}

// Column `columna` of every row.
std::vector<std::string> columna(const DataWindow& dw, const char* nombre) {
  std::vector<std::string> out;
  for (int64_t f = 1; f <= dw.RowCount(); ++f) out.push_back(texto(dw.GetItemString(f, nombre)));
  return out;
}

// The selected rows.
std::vector<int64_t> resaltadas(const DataWindow& dw) {
  std::vector<int64_t> out;
  for (int64_t f = dw.GetSelectedRow(0); f > 0; f = dw.GetSelectedRow(f)) out.push_back(f);
  return out;
}

// The twelve flags of 2020 after the test's changes, as texts.
std::vector<std::string> con(std::vector<std::string> inicio, std::vector<std::string> banderas) {
  inicio.insert(inicio.end(), banderas.begin(), banderas.end());
  return inicio;
}
const std::vector<std::string> kTodas(12, "S");

class Detalle : public DashboardTest {
 protected:
  const db::FreshDatabase& database() const override {
    static const db::FreshDatabase db = db::fresh_database_from_text({schema(), kFiguras, kDetalle});
    return db;
  }
  void SetUp() override {
    DashboardTest::SetUp();
    user::stub_open("w_documentos_contables", user::Result::cancel(), -1);
    w = &abrir();
    tab = &w->tab();
    p2 = tab->tabpage_2;
    user::click(*p2->dw_6, 2, "ano_fiscal");  // 2020
    run_until_idle();
    tr_->set_logging(true);
  }
  // The definitions whose selects ran since the last call, in order.
  std::vector<std::string> selects() {
    std::vector<std::string> out;
    for (const auto& e : tr_->log()) {
      std::string nombre = "?";
      for (const char* d : kDefiniciones) {
        std::string error;
        auto def = dw::DefinitionRegistry::global().find(d, &error);
        if (def && def->sql && *def->sql == e.sql) nombre = d;
      }
      out.push_back(nombre);
    }
    tr_->clear_log();
    return out;
  }
  // The user enters a page with its button on the monthly page.
  void entrar(PictureButton& boton) {
    user::click(boton);
    run_until_idle();
  }
  static void hacer_doble_clic(DataWindow& lineas, int64_t fila) { user::double_click(lineas, fila, "descripcion"); }

  w_dashboard1* w = nullptr;
  w_dashboard1_tab_1* tab = nullptr;
  w_dashboard1_tabpage_2* p2 = nullptr;
};

// pb_ventas: the clients with (company, year, "I", the flags); inside that retrieval
// the first client's month list, the crosstab and the graph with the same sixteen
// values (the month list's own first row loading the lines once on the way); the
// posted load then brings the lines of the current month. Every list highlights its
// current row.
TEST_F(Detalle, EnteringTheSalesPageRunsTheChainDownToTheLines) {
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  clear_event_log();
  user::click(*p2->pb_ventas);
  EXPECT_EQ(selects(), (std::vector<std::string>{"d_panel_ventas_por_cliente", "d_panel_ventas_cliente_por_mes",
                                                 "d_panel_detalle_ventas_cliente", "d_panel_cruce_ventas_cliente_anos",
                                                 "d_panel_grafica_ventas_cliente_ano"}));
  EXPECT_EQ(textos(p.maestra().retrieve_arguments()), con({"E1", "2020", "I"}, kTodas));
  const std::vector<std::string> dieciseis = con({"E1", "2020", "NIT-A", "I"}, kTodas);
  EXPECT_EQ(textos(p.meses().retrieve_arguments()), dieciseis);
  EXPECT_EQ(textos(p.cruce().retrieve_arguments()), dieciseis);
  EXPECT_EQ(textos(p.grafica().retrieve_arguments()), dieciseis);
  const auto posted = std::count_if(event_log().begin(), event_log().end(), [](const EventRecord& e) {
    return e.kind == Kind::Posted && e.target.ends_with("dw_detalle_contable_ventas");
  });
  EXPECT_EQ(posted, 1);
  run_until_idle();
  EXPECT_EQ(selects(), std::vector<std::string>{"d_panel_detalle_ventas_cliente"});
  EXPECT_EQ(textos(p.lineas().retrieve_arguments()), (std::vector<std::string>{"PM-2020-3", "NIT-A"}));

  EXPECT_EQ(columna(p.maestra(), "nit"), (std::vector<std::string>{"NIT-A", "NIT-B"}));
  EXPECT_EQ(columna(p.maestra(), "total"), (std::vector<std::string>{"1220.01", "500"}));
  EXPECT_EQ(columna(p.meses(), "id"), (std::vector<std::string>{"PM-2020-3", "PM-2020-12"}));
  EXPECT_EQ(columna(p.meses(), "total"), (std::vector<std::string>{"1020.01", "200"}));
  EXPECT_EQ(columna(p.lineas(), "id_detalle_de_diario"), (std::vector<std::string>{"L-6", "L-20"}));
  EXPECT_EQ(columna(p.lineas(), "periodo_abierto"), (std::vector<std::string>{"S", "S"}));
  for (const DataWindow* dw : {static_cast<const DataWindow*>(&p.maestra()), static_cast<const DataWindow*>(&p.meses()),
                               static_cast<const DataWindow*>(&p.lineas())})
    EXPECT_EQ(resaltadas(*dw), std::vector<int64_t>{1}) << dw->name();
  // The overlays: NIT-A's sales by year up to 2020, and month against year.
  EXPECT_EQ(p.grafica().graph_data()->categories, (std::vector<std::string>{"2019", "2020"}));
  EXPECT_EQ(p.grafica().graph_data()->value("Ventas", "2020").to_display(), "1220.01");
  EXPECT_EQ(p.grafica().graph_data()->value("Ventas", "2019").to_display(), "0");
  const CrosstabData& x = *p.cruce().crosstab_data();
  EXPECT_EQ(x.rows, (std::vector<std::string>{"03 Mes 3 de 2020", "12 Mes 12 de 2020"}));
  EXPECT_EQ(x.columns, std::vector<std::string>{"2020"});
  EXPECT_EQ(x.value("12 Mes 12 de 2020", "2020").to_display(), "200");

  // Another month: its lines at once, the highlight after them; December is closed.
  user::click(p.meses(), 2, "nombre");
  EXPECT_EQ(selects(), std::vector<std::string>{"d_panel_detalle_ventas_cliente"});
  EXPECT_EQ(columna(p.lineas(), "id_detalle_de_diario"), (std::vector<std::string>{"L-12", "L-13"}));
  EXPECT_EQ(columna(p.lineas(), "periodo_abierto"), (std::vector<std::string>{"N", "N"}));
  EXPECT_EQ(resaltadas(p.meses()), std::vector<int64_t>{2});
  EXPECT_EQ(resaltadas(p.lineas()), std::vector<int64_t>{1});
  user::click(p.lineas(), 2, "descripcion");
  EXPECT_EQ(resaltadas(p.lineas()), std::vector<int64_t>{2});
  EXPECT_TRUE(selects().empty()) << "a line's row change queries nothing";
  EXPECT_TRUE(script::message_boxes().empty());
}

// A new client reloads its months (and with them the overlays and lines) before the
// highlight moves to it; once the handlers have run, the months, overlays and lines
// belong to the highlighted client.
TEST_F(Detalle, ANewMasterRowReloadsTheMonthsBeforeTheHighlightMoves) {
  entrar(*p2->pb_ventas);
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  // Looks at the clients' highlight when the month list starts retrieving.
  struct Sonda : DataWindowEvents {
    const DataWindow* clientes = nullptr;
    std::vector<int64_t> vistas;
    long retrievestart() override {
      vistas.push_back(clientes->GetSelectedRow(0));
      return 0;
    }
  } sonda;
  sonda.clientes = &p.maestra();
  p.meses().SetEvents(&sonda);
  user::click(p.maestra(), 2, "nombre");
  EXPECT_EQ(sonda.vistas, std::vector<int64_t>{1});
  EXPECT_EQ(resaltadas(p.maestra()), std::vector<int64_t>{2});
  run_until_idle();
  EXPECT_EQ(p.meses().retrieve_arguments()[2], Value("NIT-B"));
  EXPECT_EQ(p.grafica().retrieve_arguments()[2], Value("NIT-B"));
  EXPECT_EQ(columna(p.meses(), "id"), std::vector<std::string>{"PM-2020-7"});
  EXPECT_EQ(columna(p.lineas(), "id_detalle_de_diario"), std::vector<std::string>{"L-9"});
  EXPECT_EQ(p.grafica().graph_data()->value("Ventas", "2020").to_display(), "500");
}

// The crosstab labels each month of the fiscal year with the name of the chosen year's
// period of that ordinal, as the month list does: a fiscal year that does not start in
// January (its sixth month December, its seventh January) reads right, and an earlier
// year's figures stand on the same row.
TEST_F(Detalle, TheCrosstabNamesTheMonthsAsThePeriodsAre) {
  ASSERT_EQ(tr_->execute("UPDATE periodos_mensuales SET nombre = CASE correlativo WHEN 6 THEN 'Diciembre ' "
                         "ELSE 'Enero ' END || SUBSTRING(idf_periodo_anual FROM 4) "
                         "WHERE idf_empresa = 'E1' AND correlativo IN (6, 7)",
                         {}, {}),
            0);
  user::click(*p2->dw_6, 3, "ano_fiscal");  // 2021
  run_until_idle();
  entrar(*p2->pb_ventas);
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  ASSERT_EQ(columna(p.maestra(), "nit"), std::vector<std::string>{"NIT-B"});
  EXPECT_EQ(columna(p.meses(), "nombre"), std::vector<std::string>{"Diciembre 2021"});
  const CrosstabData& x = *p.cruce().crosstab_data();
  EXPECT_EQ(x.rows, (std::vector<std::string>{"06 Diciembre 2021", "07 Enero 2021"}));
  EXPECT_EQ(x.columns, (std::vector<std::string>{"2020", "2021"}));
  EXPECT_EQ(x.value("06 Diciembre 2021", "2021").to_display(), "10");
  EXPECT_EQ(x.value("07 Enero 2021", "2020").to_display(), "500");
}

// A click outside the rows (row 0), or on the current row, moves nothing and loads
// nothing, on each of the three lists.
TEST_F(Detalle, AClickOutsideTheRowsOrOnTheCurrentRowChangesNothing) {
  entrar(*p2->pb_ventas);
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  user::click(p.lineas(), 2, "descripcion");
  selects();
  for (DataWindow* dw : {static_cast<DataWindow*>(&p.maestra()), static_cast<DataWindow*>(&p.meses()),
                         static_cast<DataWindow*>(&p.lineas())}) {
    SCOPED_TRACE(dw->name());
    const int64_t fila = dw->GetRow();
    for (int64_t clic : {int64_t{0}, fila}) {
      user::click(*dw, clic, clic == 0 ? "t_titulo" : "nit");
      run_until_idle();
      EXPECT_EQ(dw->GetRow(), fila);
      EXPECT_EQ(resaltadas(*dw), std::vector<int64_t>{fila});
      EXPECT_TRUE(selects().empty());
    }
  }
}

// The purchases page passes "I" as the sales page does and lists its suppliers by
// themselves; the expenses page passes "CG", the account's code to the months and
// its id to the lines, and loads before its page is selected.
TEST_F(Detalle, EachPageItsCodeAndKeys) {
  struct Caso {
    PictureButton* boton;
    w_dashboard1_pagina_detalle* pagina;
    const char* regresar;
    std::vector<std::string> quince, dieciseis, lineas, filas;
  };
  const Caso casos[] = {
      {p2->pb_ventas, tab->tabpage_3, "pb_regresar_3", con({"E1", "2020", "I"}, kTodas),
       con({"E1", "2020", "NIT-A", "I"}, kTodas), {"PM-2020-3", "NIT-A"}, {"L-6", "L-20"}},
      {p2->pb_proveedor, tab->tabpage_proveedor, "pb_5", con({"E1", "2020", "I"}, kTodas),
       con({"E1", "2020", "NIT-P", "I"}, kTodas), {"PM-2020-5", "NIT-P"}, {"L-22"}},
      {p2->pb_compras, tab->tabpage_gastos_x_cuenta, "pb_2", con({"E1", "2020", "CG"}, kTodas),
       con({"E1", "2020", "5101", "CG"}, kTodas), {"PM-2020-3", "C-C"}, {"L-7"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.regresar);
    entrar(*c.boton);
    w_dashboard1_pagina_detalle& p = *c.pagina;
    EXPECT_EQ(textos(p.maestra().retrieve_arguments()), c.quince);
    EXPECT_EQ(textos(p.meses().retrieve_arguments()), c.dieciseis);
    EXPECT_EQ(textos(p.cruce().retrieve_arguments()), c.dieciseis);
    EXPECT_EQ(textos(p.grafica().retrieve_arguments()), c.dieciseis);
    EXPECT_EQ(textos(p.lineas().retrieve_arguments()), c.lineas);
    EXPECT_EQ(columna(p.lineas(), "id_detalle_de_diario"), c.filas);
    user::click(*p.find_as<PictureButton>(c.regresar));
  }
  // The accounts list: 5101 (costs of March and May) before 6101 (July's expenses).
  EXPECT_EQ(columna(tab->tabpage_gastos_x_cuenta->maestra(), "cuenta"), (std::vector<std::string>{"5101", "6101"}));
  EXPECT_EQ(columna(tab->tabpage_gastos_x_cuenta->meses(), "total"), (std::vector<std::string>{"400", "300"}));
}

// A null flag travels as a null argument of the master, the month list and the
// overlays, down to the database; a ten-row dw_8 gives null flags 11 and 12, which
// leave their months in.
TEST_F(Detalle, NullAndMissingFlagsTravelAsNull) {
  p2->dw_8->SetItem(5, "incluir", Value::null(ValueType::String));
  p2->dw_8->SetItem(3, "incluir", Value("N"));
  p2->dw_8->DeleteRow(12);
  p2->dw_8->DeleteRow(11);
  ASSERT_EQ(p2->dw_8->RowCount(), 10);
  entrar(*p2->pb_ventas);
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  const std::vector<std::string> banderas{"S", "S", "N", "S", "null", "S", "S", "S", "S", "S", "null", "null"};
  EXPECT_EQ(textos(p.maestra().retrieve_arguments()), con({"E1", "2020", "I"}, banderas));
  // March left out: NIT-B's July (500.00) comes before NIT-A's December (200.00).
  EXPECT_EQ(columna(p.maestra(), "total"), (std::vector<std::string>{"500", "200"}));
  EXPECT_EQ(textos(p.meses().retrieve_arguments()), con({"E1", "2020", "NIT-B", "I"}, banderas));
  EXPECT_EQ(textos(p.grafica().retrieve_arguments()), con({"E1", "2020", "NIT-B", "I"}, banderas));
  EXPECT_TRUE(w->is_meses_incluir[12].is_null());
  bool nulo_en_la_base = false;
  for (const auto& e : tr_->log())
    if (!e.params.empty() && e.params.back().is_null()) nulo_en_la_base = true;
  EXPECT_TRUE(nulo_en_la_base);
  EXPECT_EQ(columna(p.meses(), "id"), std::vector<std::string>{"PM-2020-7"});
}

// The open rule: the double-clicked row's id into StringParm, then the editing window
// for "S" exactly and the read-only one for anything else; a null id still opens. A
// double-click outside the rows opens nothing and leaves StringParm alone.
TEST_F(Detalle, ADoubleClickOpensTheLinesDocumentByItsPeriod) {
  entrar(*p2->pb_ventas);
  DataWindow& lineas = tab->tabpage_3->lineas();
  struct Caso {
    Value id, abierto;
    const char* ventana;
  };
  const Value sin_texto = Value::null(ValueType::String);
  const Caso casos[] = {
      {Value("D-1"), Value("S"), "w_documentos_contables"}, {Value("D-2"), Value("N"), "wr_documento_contable"},
      {Value("D-3"), Value("s"), "wr_documento_contable"},  {Value("D-4"), Value(""), "wr_documento_contable"},
      {Value("D-5"), sin_texto, "wr_documento_contable"},   {sin_texto, Value("S"), "w_documentos_contables"},
      {sin_texto, Value("N"), "wr_documento_contable"},
  };
  lineas.Reset();
  for (const Caso& c : casos) {
    const int64_t f = lineas.InsertRow(0);
    lineas.SetItem(f, "id_documento_contable", c.id);
    lineas.SetItem(f, "periodo_abierto", c.abierto);
  }
  lineas.SetRow(1);
  for (int64_t f = static_cast<int64_t>(std::size(casos)); f >= 1; --f) {  // rows that are not current first
    const Caso& c = casos[f - 1];
    reset_host_windows();
    Message().StringParm = Value("antes");
    hacer_doble_clic(lineas, f);
    ASSERT_EQ(opener_calls().size(), 1u) << f;
    EXPECT_EQ(opener_calls()[0].class_name, c.ventana) << f;
    EXPECT_EQ(texto(opener_calls()[0].string_parm), texto(c.id)) << f;
  }
  reset_host_windows();
  Message().StringParm = Value("antes");
  hacer_doble_clic(lineas, 0);
  EXPECT_TRUE(opener_calls().empty());
  EXPECT_EQ(Message().StringParm, Value("antes"));
  // A line of the database in the closed December opens for reading.
  user::click(tab->tabpage_3->meses(), 2, "nombre");
  reset_host_windows();
  hacer_doble_clic(lineas, 2);
  ASSERT_EQ(opener_calls().size(), 1u);
  EXPECT_EQ(opener_calls()[0].class_name, "wr_documento_contable");
  EXPECT_EQ(opener_calls()[0].string_parm, Value("D-2020-12"));
}

// A master without rows (a fiscal year without periods) raises no row change: the
// months keep their rows until they load, then they empty alone; the overlays keep
// theirs, and the lines follow only when they load.
TEST_F(Detalle, AnEmptyMasterEmptiesTheMonthsAndLeavesOverlaysAndLines) {
  entrar(*p2->pb_ventas);
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  user::click(*tab->tabpage_3->find_as<PictureButton>("pb_regresar_3"));
  user::click(*p2->dw_6, 4, "ano_fiscal");  // 2022
  run_until_idle();
  selects();
  entrar(*p2->pb_ventas);
  EXPECT_EQ(selects(), std::vector<std::string>{"d_panel_ventas_por_cliente"});
  EXPECT_EQ(p.maestra().RowCount(), 0);
  EXPECT_EQ(p.maestra().GetSelectedRow(0), 0);
  EXPECT_EQ(p.meses().RowCount(), 2);
  p.meses().TriggerEvent("ue_recuperar");
  run_until_idle();
  EXPECT_TRUE(selects().empty());
  EXPECT_EQ(p.meses().RowCount(), 0);
  EXPECT_EQ(p.grafica().RowCount(), 2);
  EXPECT_EQ(p.cruce().RowCount(), 2);
  EXPECT_EQ(p.lineas().RowCount(), 2);
  p.lineas().TriggerEvent("ue_recuperar");
  EXPECT_TRUE(selects().empty());
  EXPECT_EQ(p.lineas().RowCount(), 0);
}

// The overlays: the graph over the month list's column from its top to the lines'
// bottom, the crosstab in the master's column across the lines' band, both hidden.
// Two toggles bring back the flags and the pictures; whatever the flags were, the
// crosstab follows the graph and the lines the opposite. The view survives back and
// re-entry, which loads the page again.
TEST_F(Detalle, TheOverlaysAndTheViewToggle) {
  for (w_dashboard1_pagina_detalle* p : {static_cast<w_dashboard1_pagina_detalle*>(tab->tabpage_3),
                                         static_cast<w_dashboard1_pagina_detalle*>(tab->tabpage_proveedor),
                                         static_cast<w_dashboard1_pagina_detalle*>(tab->tabpage_gastos_x_cuenta)}) {
    SCOPED_TRACE(p->name());
    const DataWindow &maestra = p->maestra(), &meses = p->meses(), &lineas = p->lineas();
    const DataWindow &grafica = p->grafica(), &cruce = p->cruce();
    EXPECT_EQ(grafica.X(), meses.X());
    EXPECT_EQ(grafica.Y(), meses.Y());
    EXPECT_EQ(grafica.Width(), meses.Width());
    EXPECT_EQ(grafica.Height(), lineas.Y() + lineas.Height() - meses.Y());
    EXPECT_EQ(cruce.X(), maestra.X());
    EXPECT_EQ(cruce.Y(), lineas.Y());
    EXPECT_EQ(cruce.Width(), maestra.Width());
    EXPECT_EQ(cruce.Height(), lineas.Height());
    EXPECT_FALSE(grafica.Visible());
    EXPECT_FALSE(cruce.Visible());
    EXPECT_TRUE(lineas.Visible());
    EXPECT_TRUE(maestra.Visible());
    PictureButton& vista = p->vista();
    const std::string imagen = vista.PictureName(), otra = vista.DisabledName();
    EXPECT_NE(imagen, otra);
    user::click(vista);
    EXPECT_TRUE(grafica.Visible());
    EXPECT_TRUE(cruce.Visible());
    EXPECT_FALSE(lineas.Visible());
    EXPECT_TRUE(meses.Visible());
    EXPECT_EQ(vista.PictureName(), otra);
    EXPECT_EQ(vista.DisabledName(), imagen);
    user::click(vista);
    EXPECT_FALSE(grafica.Visible());
    EXPECT_FALSE(cruce.Visible());
    EXPECT_TRUE(lineas.Visible());
    EXPECT_EQ(vista.PictureName(), imagen);
    EXPECT_EQ(vista.DisabledName(), otra);
    // From flags that disagree: the lines hidden, the graph hidden, the crosstab shown.
    p->lineas().Visible(false);
    p->cruce().Visible(true);
    user::click(vista);
    EXPECT_TRUE(grafica.Visible());
    EXPECT_TRUE(cruce.Visible());
    EXPECT_FALSE(lineas.Visible());
    user::click(vista);
  }
  w_dashboard1_pagina_detalle& p = *tab->tabpage_3;
  entrar(*p2->pb_ventas);
  user::click(p.vista());
  user::click(p.maestra(), 2, "nombre");
  run_until_idle();
  EXPECT_TRUE(p.grafica().Visible()) << "another client keeps the overlay view";
  EXPECT_EQ(p.grafica().graph_data()->value("Ventas", "2020").to_display(), "500");
  user::click(*p.find_as<PictureButton>("pb_regresar_3"));
  clear_event_log();
  entrar(*p2->pb_ventas);
  EXPECT_TRUE(std::any_of(event_log().begin(), event_log().end(), [](const EventRecord& e) {
    return e.kind == Kind::Triggered && e.name == "ue_recuperar" && e.target.ends_with("dw_clientes");
  }));
  EXPECT_TRUE(p.grafica().Visible());
  EXPECT_TRUE(p.cruce().Visible());
  EXPECT_FALSE(p.lineas().Visible());
  EXPECT_EQ(p.grafica().graph_data()->value("Ventas", "2020").to_display(), "1220.01");
}

// The accounts list's month filter (which nothing raises): the months flagged "N" in
// dw_8, with the leading blank; none flagged removes the filter before the sort.
TEST_F(Detalle, TheAccountsMonthFilter) {
  entrar(*p2->pb_compras);
  DataWindow& gastos = tab->tabpage_gastos_x_cuenta->maestra();
  for (int64_t m : {3, 11}) p2->dw_8->SetItem(m, "incluir", Value("N"));
  gastos.TriggerEvent("ue_filtrar_por_meses");
  EXPECT_EQ(gastos.Describe("datawindow.table.filter"), " periodos_mensuales_correlativo not in (3 , 11)");
  EXPECT_EQ(gastos.RowCount(), 2);
  p2->dw_8->SetItem(7, "incluir", Value("N"));  // the last month of 6101
  gastos.TriggerEvent("ue_filtrar_por_meses");
  EXPECT_EQ(columna(gastos, "cuenta"), std::vector<std::string>{"5101"});
  for (int64_t m : {3, 7, 11}) p2->dw_8->SetItem(m, "incluir", Value("S"));
  gastos.TriggerEvent("ue_filtrar_por_meses");
  EXPECT_EQ(gastos.Describe("datawindow.table.filter"), "?");
  EXPECT_EQ(gastos.RowCount(), 2);
}

class DetalleMascara : public Detalle {
 protected:
  void SetUp() override {
    gs_mascara_cuenta = Value("#-#'##~\"");
    Detalle::SetUp();
  }
};

// The account mask goes into "cuenta" as the host holds it, quotes and all.
TEST_F(DetalleMascara, TheMaskArrivesUnchanged) {
  DataWindow& gastos = tab->tabpage_gastos_x_cuenta->maestra();
  EXPECT_EQ(gastos.Describe("cuenta.editmask.mask"), "#-#'##~\"");
  entrar(*p2->pb_compras);
  EXPECT_EQ(gastos.RowCount(), 2);
}

}  // namespace
}  // namespace tq5::dashboard_test
