// tabpage_1: the year-over-year graph, its year list, graph-type chooser and figure
// radio buttons.
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/services.h"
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

// Walks from the control up to its window and down to page 1 at each call, so the handlers keep no
// page pointer of their own. It dereferences tabpage_1 unchecked, so the page must exist before a
// handler uses it.
w_dashboard1_tabpage_1& pagina_1(const PowerObject& control) { return *dashboard_de(control).tab().tabpage_1; }

bool marcado(const RadioButton* rb) { return rb->Checked(); }
}  // namespace

// --- the graph -------------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_grafica_interanual, TQ5_ON(ue_recuperar), TQ5_ON(ue_filtrar_por_anos))

void w_dashboard1_dw_grafica_interanual::constructor() {
  Super::constructor();
  enlazar(*this);
  // RGB packs the three channels into one number: 210 + 256 * 210 + 65536 * 210 = 13816530, a
  // light grey.
  Modify(texto_con_numero("datawindow.color='", RGB(210, 210, 210)));
}

void w_dashboard1_dw_grafica_interanual::ue_recuperar() {
  w_dashboard1_tabpage_1& p = pagina_1(*this);
  // The graph takes its type from the chooser's current row on each retrieval as well as on a
  // change of row there, so both paths must go through aplicar_tipo.
  aplicar_tipo(*this, *p.dw_4, p.dw_4->GetRow());
  std::string figura;
  // The buttons are tested in turn and a later match overwrites an earlier one. With rb_costos
  // checked figura ends as "C"; with none checked it stays empty and goes to Retrieve like that.
  if (marcado(p.rb_ingresos)) figura = "I";
  if (marcado(p.rb_costos)) figura = "C";
  if (marcado(p.rb_gastos)) figura = "G";
  if (marcado(p.rb_utilidad)) figura = "U";
  if (marcado(p.rb_costosygastos)) figura = "CG";
  Retrieve(gs_empresa, Value(figura));
}

void w_dashboard1_dw_grafica_interanual::ue_filtrar_por_anos() {
  // The filter is built from the flags in the year list and works on rows already retrieved, so
  // putting a year back needs no new query.
  SetFilter(dashboard::filtro_de_excluidos(*pagina_1(*this).dw_2, "ano_fiscal", "ano_fiscal"));
  Filter();
  // Rows that Filter brings back can land out of order, so the sort has to come after it.
  Sort();
}

long w_dashboard1_dw_grafica_interanual::doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) {
  Super::doubleclicked(xpos, ypos, row, dwo);
  MessageBox("Dobleclicked", dwo);
  return 0;
}

// --- the year list -----------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_2, TQ5_ON(ue_recuperar))

void w_dashboard1_dw_2::constructor() { enlazar(*this); }

void w_dashboard1_dw_2::ue_recuperar() {
  // The list is loaded once: with rows present the event does nothing, which also keeps the user's
  // flags.
  if (RowCount() != 0) return;
  w_dashboard1_tabpage_2& p2 = *dashboard_de(*this).tab().tabpage_2;
  Retrieve(gs_empresa);
  // Page 2 gets a copy of the years instead of a second query. dw_6 ignores row changes during the
  // copy, so the highlight of row 1 and the loading of its months are done by hand below.
  p2.dw_6->recibir_anos(*this);
  if (RowCount() == 0) return;
  p2.dw_6->SelectRow(1, true);
  p2.dw_8->TriggerEvent("ue_recuperar");
}

long w_dashboard1_dw_2::clicked(int, int, int64_t row, std::string) {
  resaltar(*this, row);
  return 0;
}

long w_dashboard1_dw_2::itemchanged(int64_t, std::string, std::string) {
  // itemchanged runs before the new value reaches the buffer. Posting delays the filter until the
  // flag can be read; a direct trigger would still see the old one.
  pagina_1(*this).dw_grafica_interanual->PostEvent("ue_filtrar_por_anos");
  return 0;
}

long w_dashboard1_dw_2::buttonclicked(int64_t, long, std::string dwo) {
  marcar_todos(*this, dwo);
  return 0;
}

long w_dashboard1_dw_2::doubleclicked(int, int, int64_t row, std::string) {
  // Row 0 is a double-click outside the rows, where there is no year to read.
  if (row == 0) return 0;
  w_dashboard1_tab_1& tab = dashboard_de(*this).tab();
  DataWindow& anos = *tab.tabpage_2->dw_6;
  const Value ano = entero(GetItemNumber(row, "ano_fiscal"));
  // The search text for 2021 is "ano_fiscal=2021". The end row only has to lie beyond the last
  // row, and a result of 0 means the year is not in page 2's list.
  const Value encontrada = anos.Find(Value("ano_fiscal=") + String(ano), 1, 99999);
  if (encontrada.is_null() || encontrada.as_long() == 0) return 0;
  anos.SetRow(encontrada.as_long());
  // The posted event runs after this handler, when page 2 is already selected. Posting it by hand
  // reloads the page even if the year was already the current row and SetRow changed nothing.
  anos.PostEvent(SystemEvent::RowFocusChanged);
  tab.SelectTab(2);
  return 0;
}

// --- the graph-type chooser ------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_dw_4)

void w_dashboard1_dw_4::constructor() {
  insertar_tipos(*this, {{16, "Líneas 3D"}, {12, "Líneas"}, {7, "Barras"}, {8, "Barras 3D"}});
}

void w_dashboard1_dw_4::rowfocuschanged(int64_t currentrow) {
  aplicar_tipo(*pagina_1(*this).dw_grafica_interanual, *this, currentrow);
  // Row 0 stands for all rows, so this clears the old highlight before the new row gets its own.
  SelectRow(0, false);
  SelectRow(currentrow, true);
}

// --- the figure radio buttons ------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_rb_figura)

int w_dashboard1_rb_figura::clicked() {
  // Triggered, not posted: the graph is retrieved for the newly checked figure before this handler
  // returns.
  pagina_1(*this).dw_grafica_interanual->TriggerEvent("ue_recuperar");
  return 0;
}

// --- the page ----------------------------------------------------------------------------------

TQ5_HANDLERS(w_dashboard1_tabpage_1)

void w_dashboard1_tabpage_1::create() {
  Super::create();
  // The graph is looked up by name, as it already exists once the ancestor's create has run; the
  // other controls are added here.
  dw_grafica_interanual = find_as<w_dashboard1_dw_grafica_interanual>("dw_grafica_interanual");
  dw_2 = &add_control<w_dashboard1_dw_2>("dw_2");
  dw_2->DataObject("d_panel_anos_fiscales");
  dw_4 = &add_control<w_dashboard1_dw_4>("dw_4");
  dw_4->DataObject("d_panel_tipos_grafica_interanual");
  rb_ingresos = &add_control<w_dashboard1_rb_figura>("rb_ingresos", true);
  rb_ingresos->Text("Ingresos");
  rb_costosygastos = &add_control<w_dashboard1_rb_figura>("rb_costosygastos");
  rb_costosygastos->Text("Costos y gastos");
  rb_utilidad = &add_control<w_dashboard1_rb_figura>("rb_utilidad");
  rb_utilidad->Text("Utilidad");
  gb_1 = &add_control<GroupBox>("gb_1");
  gb_1->Text("Cifra");
  rb_costos = &add_control<w_dashboard1_rb_figura>("rb_costos");
  rb_costos->Text("Costos");
  rb_gastos = &add_control<w_dashboard1_rb_figura>("rb_gastos");
  rb_gastos->Text("Gastos");
}

// The page's controls go with it: the runtime destroys them after the ancestor's
// destroy, in the order in which they were created.
void w_dashboard1_tabpage_1::destroy() { Super::destroy(); }

}  // namespace tq5
