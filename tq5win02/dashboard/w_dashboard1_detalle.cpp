// The drill-down pages: sales by client (tabpage_3), purchases by supplier
// (tabpage_proveedor) and expenses by account (tabpage_gastos_x_cuenta), their lists,
// overlays, view toggle and back button.
#include <initializer_list>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "tq5win02/dashboard/w_dashboard1.h"

namespace tq5 {

using dashboard::enlazar;
using dashboard::entero;
using dashboard::resaltar;

namespace {

// Where the window's definition puts each control of a page (the three alike): the
// master list and the month list side by side, the journal lines below across both,
// the two buttons at the right. The overlays take their places from the lists.
constexpr w_dashboard1_lugar kMaestra{18, 16, 1646, 820};
// The month column starts at 1682, which is 18 units past the master's right edge (18 + 1646 =
// 1664).
constexpr w_dashboard1_lugar kMeses{1682, 16, 1600, 820};
// The lines start 16 units below the two upper lists (16 + 820 + 16 = 852) and end at x = 3282,
// where the month list ends too (1682 + 1600). Changing one of these places means recalculating
// the others.
constexpr w_dashboard1_lugar kLineas{18, 852, 3264, 700};
// A provisional place: the constructor event of each overlay overwrites all four numbers from the
// lists' actual places, so editing them here does not move an overlay.
constexpr w_dashboard1_lugar kCapa{18, 16, 400, 300};
constexpr w_dashboard1_lugar kVista{3300, 16, 146, 128};
constexpr w_dashboard1_lugar kRegresar{3300, 160, 146, 128};

void colocar(Control& c, const w_dashboard1_lugar& l) {
  c.X(l.x);
  c.Y(l.y);
  c.Width(l.width);
  c.Height(l.height);
}

// The definition of a list: its DataWindow definition and its place.
void definir(DataWindow& dw, const char* dataobject, const w_dashboard1_lugar& l) {
  dw.SetDataObject(dataobject);
  colocar(dw, l);
}

// Looks at the direct parent alone, so a list or button of these classes has to sit immediately on
// a drill-down page. No parent and a parent of another type both end in the same error.
w_dashboard1_pagina_detalle& pagina_de(const PowerObject& control) {
  auto* pagina = dynamic_cast<w_dashboard1_pagina_detalle*>(control.GetParent());
  if (!pagina) throw RuntimeError("Referencia a un objeto nulo: la página de " + control.name());
  return *pagina;
}

// Turns a control pointer that is still null into a RuntimeError naming the control's role, so
// callers can use the reference without checking it.
template <class T>
T& existente(T* control, const char* rol) {
  if (!control) throw RuntimeError(std::string("Referencia a un objeto nulo: ") + rol);
  return *control;
}

// The highlight marks the current row alone.
void resaltar_actual(DataWindow& dw) {
  // With no rows there is no current row to mark. Otherwise row 0 stands for all rows, so the next
  // call clears every highlight before one is set.
  if (dw.RowCount() == 0) return;
  dw.SelectRow(0, false);
  dw.SelectRow(dw.GetRow(), true);
}

// dw_8's "incluir" of rows 1 to 12 into the window's flags, whatever dw_8's row count
// (a row it does not have gives null).
void copiar_meses(w_dashboard1& w, const DataWindow& meses) {
  for (int64_t i = 1; i <= 12; ++i) w.is_meses_incluir[i] = meses.GetItemString(i, "incluir");
}

// The retrieval arguments of a list: `primeros`, then the twelve month flags `meses`.
std::vector<Value> con_meses(std::initializer_list<Value> primeros, const FixedArray<Value, 12>& meses) {
  // The position of each value is what counts: three leading values put the flags at arguments 4
  // to 15, four leading values put them at 5 to 16.
  std::vector<Value> argumentos(primeros);
  for (int64_t i = 1; i <= 12; ++i) argumentos.push_back(meses[i]);
  return argumentos;
}

// dw_6's current fiscal year as a whole number; null when there is none.
Value ano_actual(const w_dashboard1_tabpage_2& p2) {
  return entero(p2.dw_6->GetItemNumber(p2.dw_6->GetRow(), "ano_fiscal"));
}

}  // namespace

// =====================================================================================
// The master lists
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_lista_maestra, TQ5_ON(ue_recuperar))

w_dashboard1_lista_maestra::w_dashboard1_lista_maestra(const char* dataobject, const w_dashboard1_lugar& lugar) {
  // Definition and place are set here, in the C++ constructor, so they are already in force when
  // the constructor event runs. The accounts list modifies a column of the definition in that
  // event, and the overlays read the lists' places in theirs.
  definir(*this, dataobject, lugar);
}

void w_dashboard1_lista_maestra::constructor() { enlazar(*this); }

// Starts the chain for the whole page. When rows arrive, the retrieval itself raises
// rowfocuschanged, which loads the months, overlays and lines before RetrieveArgs returns; this
// method therefore does not call them itself.
void w_dashboard1_lista_maestra::ue_recuperar() {
  w_dashboard1& w = dashboard_de(*this);
  const w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  const Value ano = ano_actual(p2);
  // The arguments are built from the window's flags and not from dw_8, so the copy has to come
  // first; otherwise the query would use the month choice of an earlier load.
  copiar_meses(w, *p2.dw_8);
  RetrieveArgs(con_meses({gs_empresa, ano, Value(pagina_de(*this).codigo())}, w.is_meses_incluir));
  resaltar_actual(*this);
}

void w_dashboard1_lista_maestra::rowfocuschanged(int64_t currentrow) {
  // Triggered, not posted: the months and overlays are reloaded for the new row before the
  // highlight moves, so while they load the previous row is still the marked one.
  pagina_de(*this).meses().TriggerEvent("ue_recuperar");
  SelectRow(0, false);
  SelectRow(currentrow, true);
}

// A click on a heading or an empty area arrives as row 0 and is ignored. For a real row SetRow
// does the rest through rowfocuschanged; on the row that is already current nothing changes, so
// nothing is queried.
long w_dashboard1_lista_maestra::clicked(int, int, int64_t row, std::string) {
  if (row > 0) SetRow(row);
  return 0;
}

TQ5_HANDLERS(w_dashboard1_dw_gastos, TQ5_ON(ue_filtrar_por_meses))

void w_dashboard1_dw_gastos::constructor() {
  // The mask is placed inside a quoted string of the Modify expression, so it goes through lit
  // first. A mask such as #-#'##~" contains both a quote and a tilde and still has to reach the
  // column unchanged.
  Modify("cuenta.editmask.mask='" + lit(gs_mascara_cuenta) + "'");
  Super::constructor();
}

void w_dashboard1_dw_gastos::ue_filtrar_por_meses() {
  // SetFilter only stores the expression; the rows change with Filter. Sort comes last because
  // rows that return from the filter are not put back in their sorted position.
  SetFilter(dashboard::filtro_de_meses(*dashboard_de(*this).tab().tabpage_2->dw_8));
  Filter();
  Sort();
}

// =====================================================================================
// The month lists
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_lista_meses, TQ5_ON(ue_recuperar))

w_dashboard1_lista_meses::w_dashboard1_lista_meses(const char* dataobject, const w_dashboard1_lugar& lugar) {
  definir(*this, dataobject, lugar);
}

void w_dashboard1_lista_meses::constructor() { enlazar(*this); }

// Loads the month list and both overlays for the master's current row, then queues the journal
// lines. It is raised by the master's row change, so that row must already be current when it
// runs.
void w_dashboard1_lista_meses::ue_recuperar() {
  w_dashboard1_pagina_detalle& pagina = pagina_de(*this);
  const DataWindow& maestra = pagina.maestra();
  // Without a master row there is no key to query by. This list alone is emptied; the overlays and
  // lines keep what they last loaded.
  if (maestra.RowCount() == 0) {
    Reset();
    return;
  }
  // The page names the key column, and the months and lines may use different ones. On the
  // expenses page the months are asked for by account code, such as 5101, and the lines by the
  // account's id, such as C-C.
  const Value clave = maestra.GetItemString(maestra.GetRow(), pagina.clave_meses());
  w_dashboard1& w = dashboard_de(*this);
  const w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  const Value ano = ano_actual(p2);
  copiar_meses(w, *p2.dw_8);
  const std::vector<Value> argumentos = con_meses({gs_empresa, ano, clave, Value(pagina.codigo())}, w.is_meses_incluir);
  // The three get the same sixteen values, so the overlays agree with the list. They are loaded
  // even while hidden, which is why the view toggle needs no query.
  for (DataWindow* dw : {static_cast<DataWindow*>(this), static_cast<DataWindow*>(&pagina.cruce()),
                         static_cast<DataWindow*>(&pagina.grafica())})
    dw->RetrieveArgs(argumentos);
  resaltar_actual(*this);
  // Posted, so it runs after the events in progress, when the current month is settled. The first
  // row's rowfocuschanged may already have loaded the lines during the retrieval, so entering a
  // page can query them twice. If no months came back, this call is what empties the lines.
  pagina.lineas().PostEvent("ue_recuperar");
}

void w_dashboard1_lista_meses::rowfocuschanged(int64_t currentrow) {
  // Loads the lines at once, ahead of the highlight, as the master does with its months.
  pagina_de(*this).lineas().TriggerEvent("ue_recuperar");
  SelectRow(0, false);
  SelectRow(currentrow, true);
}

long w_dashboard1_lista_meses::clicked(int, int, int64_t row, std::string) {
  if (row > 0) SetRow(row);
  return 0;
}

// =====================================================================================
// The journal-line lists
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_lista_lineas, TQ5_ON(ue_recuperar))

w_dashboard1_lista_lineas::w_dashboard1_lista_lineas(const char* dataobject, const w_dashboard1_lugar& lugar) {
  definir(*this, dataobject, lugar);
}

void w_dashboard1_lista_lineas::constructor() { enlazar(*this); }

void w_dashboard1_lista_lineas::ue_recuperar() {
  w_dashboard1_pagina_detalle& pagina = pagina_de(*this);
  const DataWindow& maestra = pagina.maestra();
  const DataWindow& meses = pagina.meses();
  // The query needs a key from both lists, so either one being empty clears the lines instead of
  // leaving those of an earlier choice.
  if (maestra.RowCount() == 0 || meses.RowCount() == 0) {
    Reset();
    return;
  }
  const Value clave = maestra.GetItemString(maestra.GetRow(), pagina.clave_lineas());
  const Value mes = meses.GetItemString(meses.GetRow(), "id");
  // The month's id goes first and the master's key second, for example PM-2020-3 and NIT-A.
  Retrieve(mes, clave);
  resaltar_actual(*this);
}

// No other list depends on a line, so a row change moves the highlight and queries nothing. Row 0,
// meaning no current row, is skipped.
void w_dashboard1_lista_lineas::rowfocuschanged(int64_t currentrow) {
  if (currentrow > 0) resaltar(*this, currentrow);
}

long w_dashboard1_lista_lineas::clicked(int, int, int64_t row, std::string) {
  if (row > 0) SetRow(row);
  return 0;
}

long w_dashboard1_lista_lineas::doubleclicked(int, int, int64_t row, std::string) {
  if (row <= 0) return 0;
  // The id has to be in the message before the open call, because that is how the document window
  // receives it. The clicked row is used, which need not be the current one, and a null id is
  // passed on as it is.
  Message().StringParm = GetItemString(row, "id_documento_contable");
  const Value abierto = GetItemString(row, "periodo_abierto");
  // Editing requires exactly "S". Null is tested before the text is read and counts as not open,
  // like "s" or an empty text.
  const bool editable = !abierto.is_null() && abierto.as_string() == "S";
  gnv_ventanas.of_abrir_ventana(editable ? kVentanaDocumento : kVentanaDocumentoLectura);
  return 0;
}

// =====================================================================================
// The overlays and the view toggle
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_grafica_detalle)

w_dashboard1_grafica_detalle::w_dashboard1_grafica_detalle(const char* dataobject, const w_dashboard1_lugar& lugar) {
  definir(*this, dataobject, lugar);
}

// Needs the page's lists to exist. The create methods add the graph before the month list, so this
// event can only work once create has finished; earlier, meses() would throw.
void w_dashboard1_grafica_detalle::constructor() {
  enlazar(*this);
  const w_dashboard1_pagina_detalle& pagina = pagina_de(*this);
  const DataWindow& meses = pagina.meses();
  const DataWindow& lineas = pagina.lineas();
  // From the top of the months to the bottom of the lines: with the places above, 852 + 700 - 16 =
  // 1536.
  Height(lineas.Y() + lineas.Height() - meses.Y());
  Y(meses.Y());
  X(meses.X());
  Width(meses.Width());
  Visible(false);
}

TQ5_HANDLERS(w_dashboard1_cruce_detalle)

w_dashboard1_cruce_detalle::w_dashboard1_cruce_detalle(const char* dataobject, const w_dashboard1_lugar& lugar) {
  definir(*this, dataobject, lugar);
}

// Takes its column from the master and its band from the lines, here x 18, y 852, 1646 wide and
// 700 high, so it also depends on create having finished.
void w_dashboard1_cruce_detalle::constructor() {
  enlazar(*this);
  const w_dashboard1_pagina_detalle& pagina = pagina_de(*this);
  const DataWindow& maestra = pagina.maestra();
  const DataWindow& lineas = pagina.lineas();
  X(maestra.X());
  Y(lineas.Y());
  Height(lineas.Height());
  Width(maestra.Width());
  Visible(false);
}

TQ5_HANDLERS(w_dashboard1_pb_vista)

w_dashboard1_pb_vista::w_dashboard1_pb_vista(const w_dashboard1_lugar& lugar) {
  colocar(*this, lugar);
  PictureName("Grafica.png");
  DisabledName("Listas.png");
}

int w_dashboard1_pb_vista::clicked() {
  const w_dashboard1_pagina_detalle& pagina = pagina_de(*this);
  DataWindow& grafica = pagina.grafica();
  DataWindow& lineas = pagina.lineas();
  DataWindow& cruce = pagina.cruce();
  // The graph alone is inverted; the lines are then set to its opposite and the crosstab to the
  // opposite of the lines. The order matters, since each step reads the flag just written, and it
  // brings the three into agreement even if they started out of step.
  grafica.Visible(!grafica.Visible());
  lineas.Visible(!grafica.Visible());
  cruce.Visible(!lineas.Visible());
  // DisabledName serves as storage for the picture not in use. The two names are exchanged on each
  // click, so two clicks restore both.
  const std::string imagen = PictureName();
  PictureName(DisabledName());
  DisabledName(imagen);
  return 0;
}

// =====================================================================================
// The back buttons
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_pb_regresar)

w_dashboard1_pb_regresar::w_dashboard1_pb_regresar(const w_dashboard1_lugar& lugar) {
  colocar(*this, lugar);
  PictureName("Regresar.png");
}

int w_dashboard1_pb_regresar::clicked() {
  w_dashboard1_tab_1& tab = dashboard_de(*this).tab();
  // The two main pages are enabled before the tab moves to one of them, and this page is disabled
  // again as it was at the start. Its rows and view state are not reset.
  tab.tabpage_1->Enabled(true);
  tab.tabpage_2->Enabled(true);
  pagina_de(*this).Enabled(false);
  tab.SelectTab(2);
  return 0;
}

// =====================================================================================
// The pages
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_pagina_detalle)
TQ5_HANDLERS(w_dashboard1_tabpage_3)
TQ5_HANDLERS(w_dashboard1_tabpage_proveedor)
TQ5_HANDLERS(w_dashboard1_tabpage_gastos_x_cuenta)

w_dashboard1_pagina_detalle::w_dashboard1_pagina_detalle(std::string codigo, std::string clave_meses,
                                                         std::string clave_lineas)
    : codigo_(std::move(codigo)), clave_meses_(std::move(clave_meses)), clave_lineas_(std::move(clave_lineas)) {
  // A page starts disabled, the same state in which the back button leaves it.
  Enabled(false);
}

// The controls go with the page: the runtime destroys them after this, in the order
// in which they were created.
void w_dashboard1_pagina_detalle::destroy() {}

// The pointers are filled in by the create method of each concrete page, so these accessors throw
// if they are used before it has run.
w_dashboard1_lista_maestra& w_dashboard1_pagina_detalle::maestra() const {
  return existente(lista_maestra, "lista maestra");
}
w_dashboard1_lista_meses& w_dashboard1_pagina_detalle::meses() const {
  return existente(lista_meses, "lista de meses");
}
w_dashboard1_lista_lineas& w_dashboard1_pagina_detalle::lineas() const {
  return existente(lista_lineas, "lista de partidas");
}
w_dashboard1_grafica_detalle& w_dashboard1_pagina_detalle::grafica() const { return existente(dw_grafica, "gráfica"); }
w_dashboard1_cruce_detalle& w_dashboard1_pagina_detalle::cruce() const { return existente(dw_cruce, "tabla cruzada"); }
w_dashboard1_pb_vista& w_dashboard1_pagina_detalle::vista() const { return existente(pb_vista, "cambio de vista"); }

// Each create must assign all the pointers the accessors read. The creation order differs between
// the pages and is also the order of destruction, so it should not be rearranged casually.
void w_dashboard1_tabpage_3::create() {
  pb_vista = &add_control<w_dashboard1_pb_vista>("pb_3", kVista);
  dw_grafica =
      &add_control<w_dashboard1_grafica_detalle>("dw_grafica_venta_ano", "d_panel_grafica_ventas_cliente_ano", kCapa);
  dw_cruce = &add_control<w_dashboard1_cruce_detalle>("dw_cross_ventas_interanuales",
                                                      "d_panel_cruce_ventas_cliente_anos", kCapa);
  lista_lineas =
      &add_control<w_dashboard1_lista_lineas>("dw_detalle_contable_ventas", "d_panel_detalle_ventas_cliente", kLineas);
  lista_meses =
      &add_control<w_dashboard1_lista_meses>("dw_detalle_mes_ventas", "d_panel_ventas_cliente_por_mes", kMeses);
  pb_regresar = &add_control<w_dashboard1_pb_regresar>("pb_regresar_3", kRegresar);
  lista_maestra = &add_control<w_dashboard1_lista_maestra>("dw_clientes", "d_panel_ventas_por_cliente", kMaestra);
}

void w_dashboard1_tabpage_proveedor::create() {
  pb_vista = &add_control<w_dashboard1_pb_vista>("pb_6", kVista);
  pb_regresar = &add_control<w_dashboard1_pb_regresar>("pb_5", kRegresar);
  dw_grafica = &add_control<w_dashboard1_grafica_detalle>("dw_grafica_compras_ano",
                                                          "d_panel_grafica_compras_proveedor_ano", kCapa);
  dw_cruce = &add_control<w_dashboard1_cruce_detalle>("dw_cross_compras_interanuales",
                                                      "d_panel_cruce_compras_proveedor_anos", kCapa);
  lista_lineas = &add_control<w_dashboard1_lista_lineas>("dw_detalle_contable_compras",
                                                         "d_panel_detalle_compras_proveedor", kLineas);
  lista_meses =
      &add_control<w_dashboard1_lista_meses>("dw_detalle_mes_compras", "d_panel_compras_proveedor_por_mes", kMeses);
  lista_maestra = &add_control<w_dashboard1_lista_maestra>("dw_proveedores", "d_panel_compras_por_proveedor", kMaestra);
}

void w_dashboard1_tabpage_gastos_x_cuenta::create() {
  dw_cruce =
      &add_control<w_dashboard1_cruce_detalle>("dw_crosstab_compara_anos", "d_panel_cruce_gastos_cuenta_anos", kCapa);
  pb_vista = &add_control<w_dashboard1_pb_vista>("pb_1", kVista);
  dw_grafica =
      &add_control<w_dashboard1_grafica_detalle>("dw_grafica_cuenta_ano", "d_panel_grafica_gastos_cuenta_ano", kCapa);
  lista_lineas =
      &add_control<w_dashboard1_lista_lineas>("dw_detalle_contable", "d_panel_detalle_gastos_cuenta", kLineas);
  // The accounts list is a kind of master list, held through the same pointer, so the months and
  // lines treat it like the others while it adds its mask and month filter.
  lista_maestra = &add_control<w_dashboard1_dw_gastos>("dw_gastos", "d_panel_gastos_por_cuenta", kMaestra);
  pb_regresar = &add_control<w_dashboard1_pb_regresar>("pb_2", kRegresar);
  lista_meses =
      &add_control<w_dashboard1_lista_meses>("dw_detalle_mes_gastos", "d_panel_gastos_cuenta_por_mes", kMeses);
}

}  // namespace tq5
