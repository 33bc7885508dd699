// tabpage_2: the monthly graph of one fiscal year, its numbers overlay and toggle, the
// year, month and graph-type lists, and the drill-down buttons.
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "tq5win02/dashboard/w_dashboard1.h"

namespace tq5 {

using dashboard::aplicar_tipo;
using dashboard::enlazar;
using dashboard::entero;
using dashboard::insertar_tipos;
using dashboard::marcar_todos;
using dashboard::resaltar;
using dashboard::texto_con_numero;

namespace {

// The same walk as for page 1. Handlers reach their sibling controls through it, so those pointers
// must be set by create before the first event.
w_dashboard1_tabpage_2& pagina_2(const PowerObject& control) { return *dashboard_de(control).tab().tabpage_2; }

}  // namespace

// --- the monthly graph ------------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_5, TQ5_ON(ue_recuperar), TQ5_ON(ue_filtrar_por_meses))

w_dashboard1_dw_5::w_dashboard1_dw_5() {
  // Position and size are set in the C++ constructor, not in the constructor event, because the
  // numbers overlay copies them in its own constructor event and is created before this graph.
  X(440);
  Y(120);
  Width(2600);
  Height(1400);
}

void w_dashboard1_dw_5::constructor() {
  Modify(texto_con_numero("datawindow.color='", RGB(210, 210, 210)));
  enlazar(*this);
}

void w_dashboard1_dw_5::ue_recuperar() {
  w_dashboard1_tabpage_2& p = pagina_2(*this);
  aplicar_tipo(*this, *p.dw_7, p.dw_7->GetRow());
  const int64_t fila = p.dw_6->GetRow();
  // Without a current year there is nothing to retrieve for, so the graph is emptied.
  if (fila == 0) {
    Reset();
    return;
  }
  const Value ano = entero(p.dw_6->GetItemNumber(fila, "ano_fiscal"));
  DataWindow& numeros = *p.dw_ia_numeros;
  // Both filters are cleared before the retrieval, otherwise months excluded for the previous year
  // would also be hidden in the new one.
  SetFilter("");
  Filter();
  numeros.SetFilter("");
  numeros.Filter();
  Retrieve(gs_empresa, ano);
  // The overlay is retrieved with the same company and year as the graph, so the two show the same
  // period.
  numeros.Retrieve(gs_empresa, ano);
}

void w_dashboard1_dw_5::ue_filtrar_por_meses() {
  w_dashboard1_tabpage_2& p = pagina_2(*this);
  // One filter text serves graph and numbers, which keeps them in step. With months 3 and 7
  // flagged "N" it excludes correlativo 3 and 7, and 10 of the 12 months remain.
  const std::string filtro = dashboard::filtro_de_meses(*p.dw_8);
  SetFilter(filtro);
  Filter();
  Sort();
  DataWindow& numeros = *p.dw_ia_numeros;
  numeros.SetFilter(filtro);
  numeros.Filter();
  numeros.Sort();
  // Group breaks depend on which rows are left and on their order, so they are recalculated last,
  // after Filter and Sort.
  numeros.GroupCalc();
}

// --- the numbers overlay and its toggle -----------------------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_ia_numeros)

void w_dashboard1_dw_ia_numeros::constructor() {
  enlazar(*this);
  Visible(false);
  // Reads the graph's geometry once. Code that later moves or resizes dw_5 has to do the same to
  // the overlay.
  const DataWindow& grafica = *pagina_2(*this).dw_5;
  X(grafica.X());
  Y(grafica.Y());
  Height(grafica.Height());
  Width(grafica.Width());
}

TQ5_HANDLERS(w_dashboard1_pb_ianumeros)

w_dashboard1_pb_ianumeros::w_dashboard1_pb_ianumeros() {
  // DisabledName serves as the store for the picture not in use; clicked swaps the two names.
  PictureName("Numeros.png");
  DisabledName("Grafica.png");
}

int w_dashboard1_pb_ianumeros::clicked() {
  DataWindow& numeros = *pagina_2(*this).dw_ia_numeros;
  // Visibility and pictures change together, so Numeros.png goes with the hidden overlay and
  // Grafica.png with the shown one. Changing visibility elsewhere would break that pairing.
  numeros.Visible(!numeros.Visible());
  const std::string temporal = PictureName();
  PictureName(DisabledName());
  DisabledName(temporal);
  return 0;
}

// --- the year list, the month list and the graph-type chooser ---------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_6)

void w_dashboard1_dw_6::constructor() { enlazar(*this); }

// Replaces the list with the rows of anos. It loads neither months nor graph; the caller has to do
// what should follow.
void w_dashboard1_dw_6::recibir_anos(DataWindow& anos) {
  Reset();
  // Inserting rows can move the row focus. While this flag is set rowfocuschanged returns at once,
  // so the copy starts no retrievals; it must be cleared again or later choices of a year would be
  // ignored.
  recibiendo_ = true;
  anos.RowsCopy(1, 9999, DWBuffer::Primary, *this, 1, DWBuffer::Primary);
  recibiendo_ = false;
}

void w_dashboard1_dw_6::rowfocuschanged(int64_t currentrow) {
  // A row below 1 means that no row is current, as in an emptied list.
  if (currentrow < 1 || recibiendo_) return;
  SelectRow(0, false);
  SelectRow(currentrow, true);
  w_dashboard1_tabpage_2& p = pagina_2(*this);
  // The months are loaded at once and the graph only after the current event has ended, so the
  // month list already belongs to the new year when the graph is retrieved.
  p.dw_8->TriggerEvent("ue_recuperar");
  p.dw_5->PostEvent("ue_recuperar");
}

TQ5_HANDLERS(w_dashboard1_dw_8, TQ5_ON(ue_recuperar))

void w_dashboard1_dw_8::constructor() { enlazar(*this); }

void w_dashboard1_dw_8::ue_recuperar() {
  DataWindow& anos = *pagina_2(*this).dw_6;
  const int64_t fila = anos.GetRow();
  if (fila == 0) {
    Reset();
    return;
  }
  const Value ano = entero(anos.GetItemNumber(fila, "ano_fiscal"));
  // Retrieve returns the number of rows, or a negative value on failure. Row 1 is highlighted only
  // if it exists; a year without months leaves nothing to mark.
  if (Retrieve(gs_empresa, ano) > 0) resaltar(*this, 1);
}

long w_dashboard1_dw_8::clicked(int, int, int64_t row, std::string) {
  // A click only highlights the row; the graph's filter depends on the flags, not on this
  // highlight.
  resaltar(*this, row);
  return 0;
}

long w_dashboard1_dw_8::itemchanged(int64_t, std::string, std::string) {
  // Posted for the same reason as in the year list of page 1: the changed flag is not in the
  // buffer yet.
  pagina_2(*this).dw_5->PostEvent("ue_filtrar_por_meses");
  return 0;
}

long w_dashboard1_dw_8::buttonclicked(int64_t, long, std::string dwo) {
  // The name of the pressed button, such as b_todos or b_ninguno, tells marcar_todos how to set
  // the flags.
  marcar_todos(*this, dwo);
  return 0;
}

TQ5_HANDLERS(w_dashboard1_dw_7)

void w_dashboard1_dw_7::constructor() {
  insertar_tipos(*this, {{7, "Barras"}, {9, "Barras 3D"}, {12, "Líneas"}, {16, "Lineas 3D"}, {15, "Area 3D"}});
}

void w_dashboard1_dw_7::rowfocuschanged(int64_t currentrow) {
  // Changes only the look of the graph; no data is retrieved.
  aplicar_tipo(*pagina_2(*this).dw_5, *this, currentrow);
  SelectRow(0, false);
  SelectRow(currentrow, true);
}

// --- the drill-down buttons ------------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_pb_detalle)

w_dashboard1_pb_detalle::w_dashboard1_pb_detalle(int pagina, bool cargar_primero, std::string picture)
    : pagina_(pagina), cargar_primero_(cargar_primero) {
  PictureName(std::move(picture));
}

int w_dashboard1_pb_detalle::clicked() {
  w_dashboard1_tab_1& tab = dashboard_de(*this).tab();
  // The expenses page is the default: 3 and 4 pick another page, and any other number, such as the
  // 5 of pb_compras, stays here. A new detail page needs its own branch.
  w_dashboard1_pagina_detalle* pagina = tab.tabpage_gastos_x_cuenta;
  if (pagina_ == 3) pagina = tab.tabpage_3;
  if (pagina_ == 4) pagina = tab.tabpage_proveedor;
  // Pages 1 and 2 stay disabled while a detail page is open, so the year and months it was loaded
  // for cannot be changed from there.
  tab.tabpage_1->Enabled(false);
  tab.tabpage_2->Enabled(false);
  pagina->Enabled(true);
  // Both calls run at once, so the flag decides whether the master list is loaded before or after
  // the tab's selection events. Only pb_compras loads first.
  if (cargar_primero_) {
    pagina->maestra().TriggerEvent("ue_recuperar");
    tab.SelectTab(pagina_);
  } else {
    tab.SelectTab(pagina_);
    pagina->maestra().TriggerEvent("ue_recuperar");
  }
  return 0;
}

// --- the page --------------------------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_tabpage_2)

void w_dashboard1_tabpage_2::create() {
  // The number is used both to choose the page in clicked and as the index for SelectTab, so it
  // must match the tab order.
  pb_proveedor = &add_control<w_dashboard1_pb_detalle>("pb_proveedor", 4, false, "Proveedores.png");
  dw_ia_numeros = &add_control<w_dashboard1_dw_ia_numeros>("dw_ia_numeros");
  dw_ia_numeros->DataObject("d_panel_numeros_mensuales");
  pb_ianumeros = &add_control<w_dashboard1_pb_ianumeros>("pb_ianumeros");
  pb_ventas = &add_control<w_dashboard1_pb_detalle>("pb_ventas", 3, false, "Ventas.png");
  dw_8 = &add_control<w_dashboard1_dw_8>("dw_8");
  dw_8->DataObject("d_panel_meses");
  dw_7 = &add_control<w_dashboard1_dw_7>("dw_7");
  dw_7->DataObject("d_panel_tipos_grafica_mensual");
  dw_6 = &add_control<w_dashboard1_dw_6>("dw_6");
  dw_6->DataObject("d_panel_anos_fiscales_mensual");
  dw_5 = &add_control<w_dashboard1_dw_5>("dw_5");
  dw_5->DataObject("d_panel_grafica_mensual");
  pb_compras = &add_control<w_dashboard1_pb_detalle>("pb_compras", 5, true, "Gastos.png");
}

// The controls go with the page: the runtime destroys them after this, in the order in
// which they were created.
void w_dashboard1_tabpage_2::destroy() {}

}  // namespace tq5
