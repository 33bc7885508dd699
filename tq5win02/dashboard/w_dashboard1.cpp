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
  return Value(prefix) + String(numero) + Value("'");
}

bool excluido(const Value& incluir) { return !incluir.is_null() && incluir.as_string() == "N"; }

void marcar_todos(DataWindow& lista, const std::string& boton) {
  const char* flag = boton == "b_todos" ? "S" : boton == "b_ninguno" ? "N" : nullptr;
  if (!flag) return;
  for (int64_t fila = 1; fila <= lista.RowCount(); ++fila) lista.SetItem(fila, "incluir", Value(flag));
  lista.PostEvent(SystemEvent::ItemChanged);
}

void resaltar(DataWindow& lista, int64_t fila) {
  if (fila == 0) return;
  lista.SelectRow(0, false);
  lista.SelectRow(fila, true);
}

void insertar_tipos(DataWindow& lista, std::initializer_list<std::pair<int, const char*>> tipos) {
  for (const auto& [graphtype, descripcion] : tipos) {
    const int64_t fila = lista.InsertRow(0);
    lista.SetItem(fila, "graphtype", Value(graphtype));
    lista.SetItem(fila, "descripcion", Value(descripcion));
  }
}
}  // namespace dashboard

w_dashboard1& dashboard_de(const PowerObject& control) {
  PowerObject* pagina = control.GetParent();
  PowerObject* tab = pagina ? pagina->GetParent() : nullptr;
  auto* ventana = dynamic_cast<w_dashboard1*>(tab ? tab->GetParent() : nullptr);
  if (!ventana) throw RuntimeError("Referencia a un objeto nulo: la ventana de " + control.name());
  return *ventana;
}

// =====================================================================================
// The drill-down pages
// =====================================================================================

TQ5_HANDLERS(w_dashboard1_lista_maestra, TQ5_ON(ue_recuperar))

void w_dashboard1_lista_maestra::constructor() { SetTransObject(&gnv_transaccion.of_transaccion()); }

void w_dashboard1_lista_maestra::ue_recuperar() {
  w_dashboard1& w = dashboard_de(*this);
  w_dashboard1_tabpage_2& p2 = *w.tab().tabpage_2;
  const Value ano = dashboard::entero(p2.dw_6->GetItemNumber(p2.dw_6->GetRow(), "ano_fiscal"));
  for (int64_t i = 1; i <= 12; ++i) w.is_meses_incluir[i] = p2.dw_8->GetItemString(i, "incluir");
  const auto& m = w.is_meses_incluir;
  Retrieve(gs_empresa, ano, Value(codigo_), m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10],
           m[11], m[12]);
  if (RowCount() > 0) {
    SelectRow(0, false);
    SelectRow(GetRow(), true);
  }
}

TQ5_HANDLERS(w_dashboard1_pb_regresar)

w_dashboard1_pb_regresar::w_dashboard1_pb_regresar() { PictureName("Regresar.png"); }

int w_dashboard1_pb_regresar::clicked() {
  w_dashboard1_tab_1& tab = dashboard_de(*this).tab();
  tab.tabpage_1->Enabled(true);
  tab.tabpage_2->Enabled(true);
  if (auto* pagina = dynamic_cast<Control*>(GetParent())) pagina->Enabled(false);
  tab.SelectTab(2);
  return 0;
}

TQ5_HANDLERS(w_dashboard1_pagina_detalle)
TQ5_HANDLERS(w_dashboard1_tabpage_3)
TQ5_HANDLERS(w_dashboard1_tabpage_proveedor)
TQ5_HANDLERS(w_dashboard1_tabpage_gastos_x_cuenta)

// The controls go with the page: the runtime destroys them after this, in the order
// in which they were created.
void w_dashboard1_pagina_detalle::destroy() {}

void w_dashboard1_tabpage_3::create() {
  add_control<PictureButton>("pb_3");
  add_control<DataWindow>("dw_grafica_venta_ano");
  add_control<DataWindow>("dw_cross_ventas_interanuales");
  add_control<DataWindow>("dw_detalle_contable_ventas");
  add_control<DataWindow>("dw_detalle_mes_ventas");
  add_control<w_dashboard1_pb_regresar>("pb_regresar_3");
  lista_maestra = &add_control<w_dashboard1_lista_maestra>("dw_clientes", "I");
  lista_maestra->DataObject("d_panel_ventas_por_cliente");
}

void w_dashboard1_tabpage_proveedor::create() {
  add_control<PictureButton>("pb_6");
  add_control<w_dashboard1_pb_regresar>("pb_5");
  add_control<DataWindow>("dw_grafica_compras_ano");
  add_control<DataWindow>("dw_cross_compras_interanuales");
  add_control<DataWindow>("dw_detalle_contable_compras");
  add_control<DataWindow>("dw_detalle_mes_compras");
  lista_maestra = &add_control<w_dashboard1_lista_maestra>("dw_proveedores", "I");
  lista_maestra->DataObject("d_panel_compras_por_proveedor");
}

void w_dashboard1_tabpage_gastos_x_cuenta::create() {
  add_control<DataWindow>("dw_crosstab_compara_anos");
  add_control<PictureButton>("pb_1");
  add_control<DataWindow>("dw_grafica_cuenta_ano");
  add_control<DataWindow>("dw_detalle_contable");
  lista_maestra = &add_control<w_dashboard1_lista_maestra>("dw_gastos", "CG");
  lista_maestra->DataObject("d_panel_gastos_por_cuenta");
  add_control<w_dashboard1_pb_regresar>("pb_2");
  add_control<DataWindow>("dw_detalle_mes_gastos");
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
  Super::create();
  tabpage_1 = find_as<w_dashboard1_tabpage_1>("tabpage_1");
  set_page_list({tabpage_1, tabpage_2, tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta});
}

void w_dashboard1_tab_1::destroy() {
  Super::destroy();
  for (TabPage* p : std::vector<TabPage*>{tabpage_2, tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta})
    if (p) p->TriggerEvent("destroy");
}

void w_dashboard1_tab_1::selectionchanged(int oldindex, int newindex) {
  Super::selectionchanged(oldindex, newindex);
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
  p1.dw_grafica_interanual->SetTransObject(&gnv_transaccion.of_transaccion());
  p1.dw_2->TriggerEvent("ue_recuperar");
  p1.dw_grafica_interanual->PostEvent("ue_recuperar");
}

void w_dashboard1::wf_vacia_1() {}
void w_dashboard1::wf_vacia_2() {}

}  // namespace tq5
