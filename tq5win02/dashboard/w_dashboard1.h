// w_dashboard1: the dashboard. On one tab control, tab_1, it compares the current
// company's income, costs, expenses and profit year over year (tabpage_1) and month by
// month within one fiscal year (tabpage_2), and hands over to three drill-down pages:
// sales by client (tabpage_3), purchases by supplier (tabpage_proveedor) and expenses
// by account (tabpage_gastos_x_cuenta). Pages are selected by index, 1 to 5, in that
// order.
//
// The window extends the host's w_panel_base, which creates tab_1, tabpage_1 and the
// year-over-year graph through its factories; the dashboard returns its own classes
// from them. A control reaches a control of another page through the window: from the
// control to its page, to tab_1, to the window (dashboard_de), then down by name.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/ancestors.h"
#include "common/object.h"
#include "common/value.h"

namespace tq5 {

class w_dashboard1;
class w_dashboard1_tab_1;

// The dashboard that holds `control`: its page's tab control's window. A control that
// is not on a page of the dashboard's tab_1 is a runtime error.
w_dashboard1& dashboard_de(const PowerObject& control);

namespace dashboard {
// A number cut to a whole number (a Long); null stays null.
Value entero(const Value& numero);
// "prefix" + the digits of `numero` + "'": a Modify text; null when `numero` is null.
Value texto_con_numero(const char* prefix, const Value& numero);
// An include flag that leaves its year or month out: exactly "N" (null and any other
// text include it).
bool excluido(const Value& incluir);
// b_todos / b_ninguno of an include list: every flag set to "S" / "N", then the list's
// own item changed posted once. Any other object does nothing.
void marcar_todos(DataWindow& lista, const std::string& boton);
// The filter that leaves out the rows of an include list that it flags "N", by the whole
// number of their `columna`, as the filter's `campo`: " campo not in (3 , 11)"; "" when
// none is.
std::string filtro_de_excluidos(const DataWindow& lista, const char* columna, const char* campo);
// The filter that leaves out the months that a month list (dw_8) flags "N", by their
// "correlativo": " periodos_mensuales_correlativo not in (3 , 11)"; "" when none is.
std::string filtro_de_meses(const DataWindow& meses);
// A click on a row highlights that row alone; a click outside the rows (0) does nothing.
void resaltar(DataWindow& lista, int64_t fila);
// A graph-type chooser's rows: `graphtype` and `descripcion` of each, appended in order.
void insertar_tipos(DataWindow& lista, std::initializer_list<std::pair<int, const char*>> tipos);
// The graph type of row `fila` of a graph-type chooser given to graph gr_1 of `grafica`.
void aplicar_tipo(DataWindow& grafica, const DataWindow& tipos, int64_t fila);
// Binds `dw` to the host's transaction.
void enlazar(DataWindow& dw);
}  // namespace dashboard

// =====================================================================================
// tabpage_1: the year-over-year graph
// =====================================================================================

// dw_grafica_interanual: one figure of the company by fiscal year, graph gr_1.
class w_dashboard1_dw_grafica_interanual : public w_panel_base_grafica {
  TQ5_CLASS(w_dashboard1_dw_grafica_interanual, w_panel_base_grafica)

 public:
  // The ancestor's, then the transaction and the grey background.
  void constructor() override;
  // Applies the graph type of dw_4's current row and retrieves with the company and
  // the figure of the checked radio button.
  virtual void ue_recuperar();
  // Leaves out the years that dw_2 flags "N".
  virtual void ue_filtrar_por_anos();
  // The ancestor's, then a "Dobleclicked" box naming the clicked object.
  long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// dw_2: the company's fiscal years with their include flags.
class w_dashboard1_dw_2 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_2, DataWindow)

 public:
  void constructor() override;
  // Loads the years once, copies them into dw_6 and loads the month list.
  virtual void ue_recuperar();
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  // Opens the monthly page on the year.
  long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// dw_4: graph-type chooser of the year-over-year graph.
class w_dashboard1_dw_4 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_4, DataWindow)

 public:
  void constructor() override;
  void rowfocuschanged(int64_t currentrow) override;
};

// The five figure radio buttons share one click: the graph is retrieved again.
class w_dashboard1_rb_figura : public RadioButton {
  TQ5_CLASS(w_dashboard1_rb_figura, RadioButton)

 public:
  explicit w_dashboard1_rb_figura(bool checked = false) { Checked(checked); }
  int clicked() override;
};

class w_dashboard1_tabpage_1 : public w_panel_base_tabpage_1 {
  TQ5_CLASS(w_dashboard1_tabpage_1, w_panel_base_tabpage_1)

 public:
  // The ancestor's (the graph, first in the page's control list), then dw_2, dw_4,
  // rb_ingresos, rb_costosygastos, rb_utilidad, gb_1, rb_costos, rb_gastos.
  void create() override;
  void destroy() override;

  w_dashboard1_dw_grafica_interanual* dw_grafica_interanual = nullptr;
  w_dashboard1_dw_2* dw_2 = nullptr;
  w_dashboard1_dw_4* dw_4 = nullptr;
  RadioButton* rb_ingresos = nullptr;
  RadioButton* rb_costosygastos = nullptr;
  RadioButton* rb_utilidad = nullptr;
  GroupBox* gb_1 = nullptr;
  RadioButton* rb_costos = nullptr;
  RadioButton* rb_gastos = nullptr;
};

// =====================================================================================
// tabpage_2: the monthly graph of one fiscal year
// =====================================================================================

// dw_5: the monthly graph (gr_1) of the year current in dw_6.
class w_dashboard1_dw_5 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_5, DataWindow)

 public:
  w_dashboard1_dw_5();
  void constructor() override;
  // Applies dw_7's graph type, clears both month filters and retrieves the graph and
  // the numbers for the year.
  virtual void ue_recuperar();
  // Leaves out of both the months that dw_8 flags "N".
  virtual void ue_filtrar_por_meses();
};

// dw_6: the fiscal years to choose from (rows copied from dw_2).
class w_dashboard1_dw_6 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_6, DataWindow)

 public:
  void constructor() override;
  // Empties the list and copies into it rows 1 to 9999 of the year list `anos`. The
  // first of them becoming current is no change of year: it loads nothing (the monthly
  // graph loads when its page is first shown), whether or not the copy raises
  // rowfocuschanged.
  void recibir_anos(DataWindow& anos);
  // A change of year: highlight, load the month list now and the graph afterwards.
  void rowfocuschanged(int64_t currentrow) override;

 private:
  bool recibiendo_ = false;
};

// dw_7: graph-type chooser of the monthly graph.
class w_dashboard1_dw_7 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_7, DataWindow)

 public:
  void constructor() override;
  void rowfocuschanged(int64_t currentrow) override;
};

// dw_8: the months of the year current in dw_6 with their include flags.
class w_dashboard1_dw_8 : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_8, DataWindow)

 public:
  void constructor() override;
  virtual void ue_recuperar();
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
};

// dw_ia_numeros: the monthly figures as numbers, an overlay over dw_5, hidden at first.
class w_dashboard1_dw_ia_numeros : public DataWindow {
  TQ5_CLASS(w_dashboard1_dw_ia_numeros, DataWindow)

 public:
  void constructor() override;
};

// pb_ianumeros: shows and hides the numbers overlay.
class w_dashboard1_pb_ianumeros : public PictureButton {
  TQ5_CLASS(w_dashboard1_pb_ianumeros, PictureButton)

 public:
  w_dashboard1_pb_ianumeros();
  int clicked() override;
};

// The three drill-down buttons: each locks the two graph pages, unlocks and selects
// its page (by index) and loads the page's master list.
class w_dashboard1_pb_detalle : public PictureButton {
  TQ5_CLASS(w_dashboard1_pb_detalle, PictureButton)

 public:
  // `pagina`: 3, 4 or 5; `cargar_primero`: the master list loads before the page is
  // selected.
  w_dashboard1_pb_detalle(int pagina, bool cargar_primero, std::string picture);
  int clicked() override;

 private:
  int pagina_;
  bool cargar_primero_;
};

class w_dashboard1_tabpage_2 : public TabPage {
  TQ5_CLASS(w_dashboard1_tabpage_2, TabPage)

 public:
  // pb_proveedor, dw_ia_numeros, pb_ianumeros, pb_ventas, dw_8, dw_7, dw_6, dw_5,
  // pb_compras.
  void create() override;
  void destroy() override;

  w_dashboard1_pb_detalle* pb_proveedor = nullptr;
  w_dashboard1_dw_ia_numeros* dw_ia_numeros = nullptr;
  w_dashboard1_pb_ianumeros* pb_ianumeros = nullptr;
  w_dashboard1_pb_detalle* pb_ventas = nullptr;
  w_dashboard1_dw_8* dw_8 = nullptr;
  w_dashboard1_dw_7* dw_7 = nullptr;
  w_dashboard1_dw_6* dw_6 = nullptr;
  w_dashboard1_dw_5* dw_5 = nullptr;
  w_dashboard1_pb_detalle* pb_compras = nullptr;
};

// =====================================================================================
// The drill-down pages
// =====================================================================================
//
// Each of the three pages (sales by client, purchases by supplier, expenses by
// account) holds seven controls: a master list, a month list, a journal-line list, a
// graph overlay and a crosstab overlay, a view toggle and a back button. Every list is
// told to load by its user event ue_recuperar: the monthly page's button triggers the
// master list's; a new current row of the master list triggers the month list's; the
// month list retrieves itself and both overlays with the same sixteen arguments and
// posts the journal-line list's, and a new current month row triggers it. Each list
// reads the current row of the list above it when it loads. A list highlights its
// current row alone.

class w_dashboard1_pagina_detalle;

// Where the window's definition places a control of a drill-down page.
struct w_dashboard1_lugar {
  int x = 0, y = 0, width = 0, height = 0;
};

// A master list: the clients, suppliers or accounts of the fiscal year current in
// dw_6, loaded with the company, that year, its page's type code and dw_8's twelve
// month flags (fifteen arguments).
class w_dashboard1_lista_maestra : public DataWindow {
  TQ5_CLASS(w_dashboard1_lista_maestra, DataWindow)

 public:
  w_dashboard1_lista_maestra(const char* dataobject, const w_dashboard1_lugar& lugar);
  // Binds the list to the host's transaction.
  void constructor() override;
  virtual void ue_recuperar();
  // The month list loads for the new row first, then the row is highlighted.
  void rowfocuschanged(int64_t currentrow) override;
  // A click on a row makes it current.
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// dw_gastos: the accounts, their codes in the host's account mask; it also filters
// itself by the months that dw_8 leaves out (ue_filtrar_por_meses, which nothing
// raises).
class w_dashboard1_dw_gastos : public w_dashboard1_lista_maestra {
  TQ5_CLASS(w_dashboard1_dw_gastos, w_dashboard1_lista_maestra)

 public:
  using w_dashboard1_lista_maestra::w_dashboard1_lista_maestra;
  // The mask of "cuenta", then the transaction.
  void constructor() override;
  virtual void ue_filtrar_por_meses();
};

// A month list: the month-by-month figures of the master list's current row, loaded
// with the company, dw_6's year, the master key, the type code and dw_8's flags
// (sixteen arguments), which both overlays are retrieved with too.
class w_dashboard1_lista_meses : public DataWindow {
  TQ5_CLASS(w_dashboard1_lista_meses, DataWindow)

 public:
  w_dashboard1_lista_meses(const char* dataobject, const w_dashboard1_lugar& lugar);
  void constructor() override;
  virtual void ue_recuperar();
  // The journal lines load for the new row first, then the row is highlighted.
  void rowfocuschanged(int64_t currentrow) override;
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// A journal-line list: the lines of the month list's current row (its "id") for the
// master list's current row (its key). A double-click opens the line's document.
class w_dashboard1_lista_lineas : public DataWindow {
  TQ5_CLASS(w_dashboard1_lista_lineas, DataWindow)

 public:
  w_dashboard1_lista_lineas(const char* dataobject, const w_dashboard1_lugar& lugar);
  void constructor() override;
  virtual void ue_recuperar();
  void rowfocuschanged(int64_t currentrow) override;
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  // The row's id_documento_contable into StringParm, then w_documentos_contables when
  // its periodo_abierto is "S", wr_documento_contable otherwise.
  long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// The graph overlay: over the month list's column, from its top down to the journal
// lines' bottom; hidden at first.
class w_dashboard1_grafica_detalle : public DataWindow {
  TQ5_CLASS(w_dashboard1_grafica_detalle, DataWindow)

 public:
  w_dashboard1_grafica_detalle(const char* dataobject, const w_dashboard1_lugar& lugar);
  void constructor() override;
};

// The crosstab overlay: in the master list's column, across the journal lines' band;
// hidden at first.
class w_dashboard1_cruce_detalle : public DataWindow {
  TQ5_CLASS(w_dashboard1_cruce_detalle, DataWindow)

 public:
  w_dashboard1_cruce_detalle(const char* dataobject, const w_dashboard1_lugar& lugar);
  void constructor() override;
};

// The view toggle: the overlays over the lists, or the lists again; its two pictures
// change places at each click.
class w_dashboard1_pb_vista : public PictureButton {
  TQ5_CLASS(w_dashboard1_pb_vista, PictureButton)

 public:
  explicit w_dashboard1_pb_vista(const w_dashboard1_lugar& lugar);
  int clicked() override;
};

// A back button: enables the graph pages, disables its own page and selects page 2.
class w_dashboard1_pb_regresar : public PictureButton {
  TQ5_CLASS(w_dashboard1_pb_regresar, PictureButton)

 public:
  explicit w_dashboard1_pb_regresar(const w_dashboard1_lugar& lugar);
  int clicked() override;
};

// A drill-down page: its seven controls, created in the order the page lists them,
// and what sets its pages apart. Disabled until its button on tabpage_2 enables it.
class w_dashboard1_pagina_detalle : public TabPage {
  TQ5_CLASS(w_dashboard1_pagina_detalle, TabPage)

 public:
  // `codigo`: the type code of its lists; `clave_meses` / `clave_lineas`: the master
  // column that the month list and the journal-line list read as the key.
  w_dashboard1_pagina_detalle(std::string codigo, std::string clave_meses, std::string clave_lineas);
  void destroy() override;

  const std::string& codigo() const { return codigo_; }
  const std::string& clave_meses() const { return clave_meses_; }
  const std::string& clave_lineas() const { return clave_lineas_; }

  // The controls by role, set by create. Each accessor is a runtime error while its
  // control does not exist.
  w_dashboard1_lista_maestra& maestra() const;
  w_dashboard1_lista_meses& meses() const;
  w_dashboard1_lista_lineas& lineas() const;
  w_dashboard1_grafica_detalle& grafica() const;
  w_dashboard1_cruce_detalle& cruce() const;
  w_dashboard1_pb_vista& vista() const;

  w_dashboard1_lista_maestra* lista_maestra = nullptr;
  w_dashboard1_lista_meses* lista_meses = nullptr;
  w_dashboard1_lista_lineas* lista_lineas = nullptr;
  w_dashboard1_grafica_detalle* dw_grafica = nullptr;
  w_dashboard1_cruce_detalle* dw_cruce = nullptr;
  w_dashboard1_pb_vista* pb_vista = nullptr;
  w_dashboard1_pb_regresar* pb_regresar = nullptr;

 private:
  std::string codigo_, clave_meses_, clave_lineas_;
};

// Sales by client: "I", the clients' "nit" (read as "NIT" by the journal lines).
class w_dashboard1_tabpage_3 : public w_dashboard1_pagina_detalle {
  TQ5_CLASS(w_dashboard1_tabpage_3, w_dashboard1_pagina_detalle)

 public:
  w_dashboard1_tabpage_3() : w_dashboard1_pagina_detalle("I", "nit", "NIT") {}
  // pb_3, dw_grafica_venta_ano, dw_cross_ventas_interanuales, dw_detalle_contable_ventas,
  // dw_detalle_mes_ventas, pb_regresar_3, dw_clientes.
  void create() override;
};

// Purchases by supplier: "I" as on the sales page, the suppliers' "nit".
class w_dashboard1_tabpage_proveedor : public w_dashboard1_pagina_detalle {
  TQ5_CLASS(w_dashboard1_tabpage_proveedor, w_dashboard1_pagina_detalle)

 public:
  w_dashboard1_tabpage_proveedor() : w_dashboard1_pagina_detalle("I", "nit", "NIT") {}
  // pb_6, pb_5, dw_grafica_compras_ano, dw_cross_compras_interanuales,
  // dw_detalle_contable_compras, dw_detalle_mes_compras, dw_proveedores.
  void create() override;
};

// Expenses by account: "CG", the account's code ("cuenta") for the month list and its
// "id" for the journal lines.
class w_dashboard1_tabpage_gastos_x_cuenta : public w_dashboard1_pagina_detalle {
  TQ5_CLASS(w_dashboard1_tabpage_gastos_x_cuenta, w_dashboard1_pagina_detalle)

 public:
  w_dashboard1_tabpage_gastos_x_cuenta() : w_dashboard1_pagina_detalle("CG", "cuenta", "id") {}
  // dw_crosstab_compara_anos, pb_1, dw_grafica_cuenta_ano, dw_detalle_contable,
  // dw_gastos, pb_2, dw_detalle_mes_gastos.
  void create() override;
};

// =====================================================================================
// The tab control and the window
// =====================================================================================

class w_dashboard1_tab_1 : public w_panel_base_tab_1 {
  TQ5_CLASS(w_dashboard1_tab_1, w_panel_base_tab_1)

 public:
  // tabpage_2, tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta, then the
  // ancestor's (tabpage_1); the page list 1 to 5.
  void create() override;
  void destroy() override;
  // The ancestor's, then page 2's first view: its month list and graph load while the
  // graph shows no rows.
  void selectionchanged(int oldindex, int newindex) override;

  w_dashboard1_tabpage_1* tabpage_1 = nullptr;
  w_dashboard1_tabpage_2* tabpage_2 = nullptr;
  w_dashboard1_tabpage_3* tabpage_3 = nullptr;
  w_dashboard1_tabpage_proveedor* tabpage_proveedor = nullptr;
  w_dashboard1_tabpage_gastos_x_cuenta* tabpage_gastos_x_cuenta = nullptr;
};

class w_dashboard1 : public w_panel_base {
  TQ5_CLASS(w_dashboard1, w_panel_base)

 public:
  // The ancestor's open, the two options, the year list and the graph; then
  // ue_ajustar_izquierda is posted.
  void open() override;
  // Reloads the year list (only while empty) and, afterwards, the graph.
  void wf_refrescar() override;
  void wf_vacia_1() override;
  void wf_vacia_2() override;

  // tab_1 as the dashboard's class.
  w_dashboard1_tab_1& tab() const;

  // The include flags ("S" / "N") of the twelve months, copied from dw_8 by the
  // drill-down lists just before they retrieve.
  FixedArray<Value, 12> is_meses_incluir;

 protected:
  std::unique_ptr<w_panel_base_tab_1> crear_tab_1() override;
  std::unique_ptr<w_panel_base_tabpage_1> crear_tabpage_1() override;
  std::unique_ptr<w_panel_base_grafica> crear_dw_grafica_interanual() override;
};

}  // namespace tq5
