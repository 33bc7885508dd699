/*
 * Builds the dashboard window and its tab control, and holds the helpers that its pages share.
 * Opening the window fills the year list and then the year graph; the monthly page loads when it
 * is first selected. TriggerEvent runs a load on the spot and PostEvent queues it, and that
 * difference fixes the order in which lists and graphs fill. Controls reach each other through
 * dashboard_de, which climbs from a control to the window.
 */
#include "tq5win02/dashboard/w_dashboard1.h"

#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/registry.h"

namespace tq5 {

namespace dashboard {
Value entero(const Value& numero) {
  return numero.is_null() ? Value::null(ValueType::Long) : Value(numero.as_long());
}
Value texto_con_numero(const char* prefix, const Value& numero) {
  // The prefix has to bring the opening quote: "gr_1.GraphType='" with 7 gives
  // "gr_1.GraphType='7'".
  return Value(prefix) + String(numero) + Value("'");
}

bool excluido(const Value& incluir) { return !incluir.is_null() && incluir.as_string() == "N"; }

void marcar_todos(DataWindow& lista, const std::string& boton) {
  const char* flag = boton == "b_todos" ? "S" : boton == "b_ninguno" ? "N" : nullptr;
  if (!flag) return;
  for (int64_t fila = 1; fila <= lista.RowCount(); ++fila) lista.SetItem(fila, "incluir", Value(flag));
  // Queued once for the whole batch, so the handler runs after the loop and sees every flag
  // already set.
  lista.PostEvent(SystemEvent::ItemChanged);
}

std::string filtro_de_excluidos(const DataWindow& lista, const char* columna, const char* campo) {
  std::string numeros;
  for (int64_t fila = 1; fila <= lista.RowCount(); ++fila) {
    const Value numero = entero(lista.GetItemNumber(fila, columna));
    if (!excluido(lista.GetItemString(fila, "incluir"))) continue;
    // The separator goes before each number except the first: 3 and then 11 give "3", then "3 ,
    // 11".
    if (!numeros.empty()) numeros += " , ";
    numeros += numero.is_null() ? std::string() : numero.to_display();
  }
  return numeros.empty() ? numeros : " " + std::string(campo) + " not in (" + numeros + ")";
}

std::string filtro_de_meses(const DataWindow& meses) {
  return filtro_de_excluidos(meses, "correlativo", "periodos_mensuales_correlativo");
}

void resaltar(DataWindow& lista, int64_t fila) {
  // Row 0 means all rows to SelectRow, so without this guard a click outside the rows would
  // highlight the whole list. The clearing call below must also come first, or it would remove the
  // new highlight.
  if (fila == 0) return;
  lista.SelectRow(0, false);
  lista.SelectRow(fila, true);
}

void insertar_tipos(DataWindow& lista, std::initializer_list<std::pair<int, const char*>> tipos) {
  for (const auto& [graphtype, descripcion] : tipos) {
    // InsertRow(0) appends and returns the new row's number, which the two SetItem calls need.
    const int64_t fila = lista.InsertRow(0);
    lista.SetItem(fila, "graphtype", Value(graphtype));
    lista.SetItem(fila, "descripcion", Value(descripcion));
  }
}

void aplicar_tipo(DataWindow& grafica, const DataWindow& tipos, int64_t fila) {
  grafica.Modify(texto_con_numero("gr_1.GraphType='", entero(tipos.GetItemNumber(fila, "graphtype"))));
}

// Binds to the transaction current at the time of the call; after a change of transaction the
// control has to be bound again.
void enlazar(DataWindow& dw) { dw.SetTransObject(&gnv_transaccion.of_transaccion()); }
}  // namespace dashboard

w_dashboard1& dashboard_de(const PowerObject& control) {
  PowerObject* pagina = control.GetParent();
  PowerObject* tab = pagina ? pagina->GetParent() : nullptr;
  auto* ventana = dynamic_cast<w_dashboard1*>(tab ? tab->GetParent() : nullptr);
  if (!ventana) throw RuntimeError("Referencia a un objeto nulo: la ventana de " + control.name());
  return *ventana;
}

// =====================================================================================
// The tab control
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_tab_1)

void w_dashboard1_tab_1::create() {
  tabpage_2 = &add_control<w_dashboard1_tabpage_2>("tabpage_2");
  tabpage_2->TriggerEvent("create");
  tabpage_3 = &add_control<w_dashboard1_tabpage_3>("tabpage_3");
  tabpage_3->TriggerEvent("create");
  tabpage_proveedor = &add_control<w_dashboard1_tabpage_proveedor>("tabpage_proveedor");
  tabpage_proveedor->TriggerEvent("create");
  tabpage_gastos_x_cuenta = &add_control<w_dashboard1_tabpage_gastos_x_cuenta>("tabpage_gastos_x_cuenta");
  tabpage_gastos_x_cuenta->TriggerEvent("create");
  // The ancestor's create makes tabpage_1, so that page can only be looked up by name after this
  // call.
  Super::create();
  tabpage_1 = find_as<w_dashboard1_tabpage_1>("tabpage_1");
  // This order, not the order of creation, gives the page indexes; selectionchanged relies on
  // tabpage_2 being 2.
  set_page_list({tabpage_1, tabpage_2, tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta});
}

void w_dashboard1_tab_1::destroy() {
  Super::destroy();
  for (TabPage* p : std::vector<TabPage*>{tabpage_2, tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta})
    if (p) p->TriggerEvent("destroy");
}

void w_dashboard1_tab_1::selectionchanged(int oldindex, int newindex) {
  Super::selectionchanged(oldindex, newindex);
  // An empty graph serves as the mark for "not loaded yet": coming back to a filled page reloads
  // nothing, while a year without rows is retrieved at each visit. The months load first, and the
  // graph follows from the queue.
  if (newindex == 2 && tabpage_2->dw_5->RowCount() == 0) {
    tabpage_2->dw_8->TriggerEvent("ue_recuperar");
    tabpage_2->dw_5->PostEvent("ue_recuperar");
  }
}

// =====================================================================================
// The window
// =====================================================================================

TQ5_HANDLERS(w_dashboard1)
TQ5_REGISTER_CLASS(w_dashboard1)

std::unique_ptr<w_panel_base_tab_1> w_dashboard1::crear_tab_1() { return std::make_unique<w_dashboard1_tab_1>(); }
std::unique_ptr<w_panel_base_tabpage_1> w_dashboard1::crear_tabpage_1() {
  return std::make_unique<w_dashboard1_tabpage_1>();
}
std::unique_ptr<w_panel_base_grafica> w_dashboard1::crear_dw_grafica_interanual() {
  return std::make_unique<w_dashboard1_dw_grafica_interanual>();
}

w_dashboard1_tab_1& w_dashboard1::tab() const {
  auto* t = dynamic_cast<w_dashboard1_tab_1*>(tab_1);
  if (!t) throw RuntimeError("Referencia a un objeto nulo: tab_1");
  return *t;
}

void w_dashboard1::open() {
  Super::open();
  wf_agregar_opcion("Ingresos y gastos interanual", "ue_interanual");
  wf_agregar_opcion("Gastos ", "ue_gastos_interanual");
  tab().tabpage_1->dw_2->TriggerEvent("ue_recuperar");
  tab().tabpage_1->dw_grafica_interanual->TriggerEvent("ue_recuperar");
  PostEvent("ue_ajustar_izquierda");
}

void w_dashboard1::wf_refrescar() {
  w_dashboard1_tabpage_1& p1 = *tab().tabpage_1;
  // The graph is bound again before its retrieval is queued, so that it reads through the current
  // transaction.
  dashboard::enlazar(*p1.dw_grafica_interanual);
  p1.dw_2->TriggerEvent("ue_recuperar");
  p1.dw_grafica_interanual->PostEvent("ue_recuperar");
}

void w_dashboard1::wf_vacia_1() {}
void w_dashboard1::wf_vacia_2() {}

}  // namespace tq5
