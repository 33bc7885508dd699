// The host's ancestor windows and their control classes.
#include "common/host/ancestors.h"

#include <algorithm>
#include <functional>

#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/registry.h"
#include "common/services.h"
#include "runtime/datawindow/definition.h"

namespace tq5 {
namespace {

// The list is a function-local static, built on first use, so a call made during the static
// initialisation of another file still finds it ready. It grows with each event noted until
// clear_ancestor_trace empties it.
std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

// An entry joins class and event with a dot: note(kDoc, "open") stores "w_documento_base.open".
// Tests compare these strings exactly, so renaming an event or a k... constant changes what they
// see.
void note(std::string_view cls, std::string_view event) { trace().push_back(std::string(cls) + "." + std::string(event)); }

// The definition is given when the host supplies it; without it the control stays
// without one (a descendant or a test may set its own).
void set_definition(DataWindow& dw, std::string_view name) {
  // The lookup's error text is dropped on purpose: an absent definition is an accepted state here,
  // and DataObject is left untouched.
  std::string error;
  if (dw::DefinitionRegistry::global().find(name, &error)) dw.DataObject(name);
}

// Gives the parent ownership of a child built by a factory method and hands back a reference to
// it. The reference stays good only while the parent keeps the child.
template <class T>
T& adopt_named(PowerObject& parent, std::unique_ptr<T> child, std::string name) {
  // The name is set before adoption, so the parent never holds an unnamed child. The reference has
  // to be taken before the move, because `child` is null afterwards.
  child->set_name(std::move(name));
  T& ref = *child;
  parent.adopt(std::move(child));
  return ref;
}

// The DataWindow controls anywhere on the window, in creation order.
void collect_datawindows(const PowerObject& o, std::vector<DataWindow*>& out) {
  // Depth first, parent before its children: a DataWindow on a tab page is found by descending
  // through the tab and the page, and one holding further controls is listed before they are.
  for (const auto& child : o.children()) {
    if (auto* dw = dynamic_cast<DataWindow*>(child.get())) out.push_back(dw);
    collect_datawindows(*child, out);
  }
}
// The pointers are borrowed from the window's control tree; destroying a control makes its entry
// in an already collected list invalid.
std::vector<DataWindow*> datawindows(const Window& w) {
  std::vector<DataWindow*> out;
  collect_datawindows(w, out);
  return out;
}

// A command button whose click runs a function given at construction, so the maintenance window
// needs no button class for each command.
class BotonComando : public CommandButton {
  TQ5_CLASS(BotonComando, CommandButton)

 public:
  explicit BotonComando(std::function<void()> accion = {}) : accion_(std::move(accion)) {}
  int clicked() override {
    // Calling an empty std::function throws std::bad_function_call, so a button built without an
    // action ignores the click.
    if (accion_) accion_();
    return 0;
  }

 private:
  std::function<void()> accion_;
};
TQ5_HANDLERS(BotonComando)

}  // namespace

// Hands out the live list, not a copy: a caller that keeps the reference sees events noted later,
// and sees it empty after a clear.
const std::vector<std::string>& ancestor_trace() { return trace(); }
void clear_ancestor_trace() { trace().clear(); }

// =====================================================================================
// w_documento_base
// =====================================================================================

TQ5_HANDLERS(w_documento_base_encabezado, TQ5_ON(ue_autonumeracion), TQ5_ON(ue_librado_por_defecto),
             TQ5_ON(ue_buscar_valor), TQ5_ON(ue_ayuda_en_linea), TQ5_ON(ue_tecla_previa))

constexpr std::string_view kEnc = "w_documento_base_encabezado";
// The base handlers from here on mostly just note that they ran and return a neutral result. A
// descendant that calls Super first leaves the ancestor's entry in the trace; one that replaces
// the handler leaves none.
void w_documento_base_encabezado::constructor() { note(kEnc, "constructor"); }
long w_documento_base_encabezado::itemchanged(int64_t, std::string, std::string) {
  note(kEnc, "itemchanged");
  return 0;
}
long w_documento_base_encabezado::itemerror(int64_t, std::string, std::string) {
  note(kEnc, "itemerror");
  return 0;
}
void w_documento_base_encabezado::itemfocuschanged(int64_t, std::string) { note(kEnc, "itemfocuschanged"); }
void w_documento_base_encabezado::getfocus() { note(kEnc, "getfocus"); }
void w_documento_base_encabezado::losefocus() { note(kEnc, "losefocus"); }
long w_documento_base_encabezado::buttonclicked(int64_t, long, std::string) {
  note(kEnc, "buttonclicked");
  return 0;
}
void w_documento_base_encabezado::destructor() { note(kEnc, "destructor"); }
void w_documento_base_encabezado::ue_autonumeracion() { note(kEnc, "ue_autonumeracion"); }
void w_documento_base_encabezado::ue_librado_por_defecto(std::string) { note(kEnc, "ue_librado_por_defecto"); }
void w_documento_base_encabezado::ue_buscar_valor() { note(kEnc, "ue_buscar_valor"); }
// Raises the search event by name, so the handler of the actual class runs. A descendant only has
// to replace ue_buscar_valor to change what on-line help does.
void w_documento_base_encabezado::ue_ayuda_en_linea() {
  note(kEnc, "ue_ayuda_en_linea");
  TriggerEvent("ue_buscar_valor");
}
void w_documento_base_encabezado::ue_tecla_previa() { note(kEnc, "ue_tecla_previa"); }
// F2 starts the chain ue_tecla, ue_ayuda_en_linea, ue_buscar_valor and returns 1. Other keys are
// noted, return 0 and raise nothing.
long w_documento_base_encabezado::ue_tecla(int key, int) {
  note(kEnc, "ue_tecla");
  if (key != vk::F2) return 0;
  TriggerEvent("ue_ayuda_en_linea");
  return 1;
}

TQ5_HANDLERS(w_documento_base_detalle)

constexpr std::string_view kDet = "w_documento_base_detalle";
void w_documento_base_detalle::constructor() { note(kDet, "constructor"); }
void w_documento_base_detalle::getfocus() { note(kDet, "getfocus"); }
void w_documento_base_detalle::losefocus() { note(kDet, "losefocus"); }
long w_documento_base_detalle::itemchanged(int64_t, std::string, std::string) {
  note(kDet, "itemchanged");
  return 0;
}
long w_documento_base_detalle::itemerror(int64_t, std::string, std::string) {
  note(kDet, "itemerror");
  return 0;
}
void w_documento_base_detalle::itemfocuschanged(int64_t, std::string) { note(kDet, "itemfocuschanged"); }
long w_documento_base_detalle::clicked(int, int, int64_t, std::string) {
  note(kDet, "clicked");
  return 0;
}
long w_documento_base_detalle::buttonclicked(int64_t, long, std::string) {
  note(kDet, "buttonclicked");
  return 0;
}
// Unlike the header, the detail returns 0 for every key, F2 included; help on the detail has to
// come from a descendant.
long w_documento_base_detalle::ue_tecla(int, int) {
  note(kDet, "ue_tecla");
  return 0;
}

TQ5_HANDLERS(w_documento_base, TQ5_ON(ue_inicializar), TQ5_ON(ue_preparado), TQ5_ON(ue_cerrar), TQ5_ON(ue_ayuda),
             TQ5_ON(ue_plantilla_aplicar))

constexpr std::string_view kDoc = "w_documento_base";

// Factory methods let a descendant window choose the class of a control without rewriting
// create(). The caller receives ownership, and a replacement must derive from the base control
// class because the window keeps a pointer of that type.
std::unique_ptr<w_documento_base_detalle> w_documento_base::crear_idw_detalle() {
  return std::make_unique<w_documento_base_detalle>();
}
std::unique_ptr<w_documento_base_encabezado> w_documento_base::crear_idw_encabezado() {
  return std::make_unique<w_documento_base_encabezado>();
}

// Builds the controls in the order in which they are later listed: st_fondo, idw_detalle,
// idw_encabezado. Changing the order of these statements changes the order seen by code that walks
// the controls.
void w_documento_base::create() {
  note(kDoc, "create");
  st_fondo = &add_control<StaticText>("st_fondo");
  // The member is a plain pointer to a control that the window itself now owns, so it must not be
  // deleted through it.
  idw_detalle = &adopt_named(*this, crear_idw_detalle(), "idw_detalle");
  set_definition(*idw_detalle, kDefinicionDetalle);
  idw_encabezado = &adopt_named(*this, crear_idw_encabezado(), "idw_encabezado");
  set_definition(*idw_encabezado, kDefinicionEncabezado);
}
void w_documento_base::destroy() { note(kDoc, "destroy"); }
// Both events are posted, not triggered, so they run after the whole open script, including what a
// descendant does after Super::open(). A descendant can therefore set fields there that
// ue_inicializar reads. The posting order puts ue_inicializar before ue_preparado.
void w_documento_base::open() {
  note(kDoc, "open");
  PostEvent("ue_inicializar");
  PostEvent("ue_preparado");
}
void w_documento_base::close() { note(kDoc, "close"); }
int w_documento_base::closequery() {
  note(kDoc, "closequery");
  return 0;
}
void w_documento_base::resize(int, int, int) { note(kDoc, "resize"); }
int w_documento_base::key(int, int) {
  note(kDoc, "key");
  return 0;
}
void w_documento_base::ue_inicializar() { note(kDoc, "ue_inicializar"); }
void w_documento_base::ue_preparado() { note(kDoc, "ue_preparado"); }
void w_documento_base::ue_cerrar() {
  note(kDoc, "ue_cerrar");
  // Closing can destroy the window, so this stays the last statement and no member is touched
  // after it.
  Close(*this);
}
void w_documento_base::ue_ayuda() {
  note(kDoc, "ue_ayuda");
  // A null setting means that no address is configured; the event then ends without opening
  // anything.
  Value web = setting(kDireccionWebFabricante);
  if (!web.is_null()) f_abrir_url(web);
}
void w_documento_base::ue_plantilla_aplicar() {
  note(kDoc, "ue_plantilla_aplicar");
  // The event raised here is not in this class's handler list: the descendant declares and
  // registers it, and this handler only forwards to it.
  TriggerEvent("ue_plantilla_aplicar_nit");
}

// =====================================================================================
// w_mantenimiento_base
// =====================================================================================

TQ5_HANDLERS(uo_mantenimiento)
TQ5_REGISTER_CLASS(uo_mantenimiento)

int uo_mantenimiento::of_iniciar() {
  note("uo_mantenimiento", "of_iniciar");
  iniciado_ = true;
  return 1;
}
int uo_mantenimiento::of_configurar(int valor) {
  note("uo_mantenimiento", "of_configurar");
  // The value is stored as given, without a range check, and the result is 1 whatever it is.
  configuracion_ = valor;
  return 1;
}

TQ5_HANDLERS(w_mantenimiento_base_dw_tipos, TQ5_ON(ue_recuperar_tipos), TQ5_ON(ue_mostrar_cuentas),
             TQ5_ON(ue_nuevo_tipo), TQ5_ON(ue_post_recuperar), TQ5_ON(ue_buscar_cuenta))

constexpr std::string_view kTip = "w_mantenimiento_base_dw_tipos";
// Routes this control's key presses to ue_buscar_cuenta. Being in the C++ constructor, it is in
// force for descendants too, before their constructor event runs.
w_mantenimiento_base_dw_tipos::w_mantenimiento_base_dw_tipos() { KeyEventName("ue_buscar_cuenta"); }
void w_mantenimiento_base_dw_tipos::constructor() { note(kTip, "constructor"); }
long w_mantenimiento_base_dw_tipos::itemchanged(int64_t, std::string, std::string) {
  note(kTip, "itemchanged");
  return 0;
}
// A button of the form takes the edit pending in the form first, as leaving the
// field would: what the button's script does with the row (making it current, for
// one) cannot lose what the user typed.
long w_mantenimiento_base_dw_tipos::buttonclicked(int64_t, long, std::string) {
  note(kTip, "buttonclicked");
  AcceptText();
  return 0;
}
void w_mantenimiento_base_dw_tipos::scrollvertical(long) { note(kTip, "scrollvertical"); }
void w_mantenimiento_base_dw_tipos::ue_recuperar_tipos() {
  note(kTip, "ue_recuperar_tipos");
  // A control without a definition has no query to run, so retrieval is skipped. Otherwise the
  // current company is the retrieval argument.
  if (!DataObject().empty()) Retrieve(gs_empresa);
}
void w_mantenimiento_base_dw_tipos::ue_mostrar_cuentas() { note(kTip, "ue_mostrar_cuentas"); }
void w_mantenimiento_base_dw_tipos::ue_nuevo_tipo() {
  note(kTip, "ue_nuevo_tipo");
  // Row 0 asks for the new row to go at the end; the result is its 1-based number. Anything not
  // above zero is a failed insert, and the steps below would then address no row.
  int64_t row = InsertRow(0);
  if (row <= 0) return;
  // The new row gets its key at once, so that it is stored even when the user
  // changes nothing of what the initial values gave it.
  auto* w = dynamic_cast<w_mantenimiento_base*>(owner_window());
  // The key is filled in only if a column was named through wf_set_columna_id and the control sits
  // on a maintenance window; otherwise the row keeps just its initial values.
  if (w && !w->is_columna_id.empty()) SetItem(row, w->is_columna_id, gf_nuevo_id());
  ScrollToRow(row);
  SetRow(row);
}
void w_mantenimiento_base_dw_tipos::ue_post_recuperar() {
  note(kTip, "ue_post_recuperar");
  // Rows count from 1, so an empty result has no row to make current.
  if (RowCount() > 0) SetRow(1);
}
long w_mantenimiento_base_dw_tipos::ue_buscar_cuenta(int, int) {
  note(kTip, "ue_buscar_cuenta");
  return 0;
}

TQ5_HANDLERS(w_mantenimiento_base_tabpage_1)

TQ5_HANDLERS(w_mantenimiento_base_tab_1)

constexpr std::string_view kMTab = "w_mantenimiento_base_tab_1";
// Asks the owning window for the page and DataWindow classes, so a descendant window can replace
// dw_tipos without deriving a tab class. The tab must already be adopted when this runs, since
// owner_window() has to find that window.
void w_mantenimiento_base_tab_1::create() {
  note(kMTab, "create");
  auto* w = dynamic_cast<w_mantenimiento_base*>(owner_window());
  // Outside a maintenance window there are no factories to ask, and the tab stays without the
  // page.
  if (!w) return;
  auto& page = adopt_named(*this, w->crear_tabpage_1(), "tabpage_1");
  auto& dw = adopt_named(page, w->crear_dw_tipos(), "dw_tipos");
  set_definition(dw, kDefinicionTipos);
  // Adoption alone makes the page a child; the page list is what numbers it. Extending the current
  // list keeps pages that a descendant added earlier.
  std::vector<TabPage*> list = pages();
  list.push_back(&page);
  set_page_list(std::move(list));
}
void w_mantenimiento_base_tab_1::destroy() { note(kMTab, "destroy"); }
void w_mantenimiento_base_tab_1::selectionchanged(int, int) { note(kMTab, "selectionchanged"); }

TQ5_HANDLERS(w_mantenimiento_base, TQ5_ON(wf_set_bandera), TQ5_ON(wf_set_columna_id), TQ5_ON(wf_set_columnas),
             TQ5_ON(wf_set_descripcion), TQ5_ON(ue_cargar), TQ5_ON(wf_nuevo), TQ5_ON(wf_copiar), TQ5_ON(wf_buscar),
             TQ5_ON(wf_grabar))

constexpr std::string_view kMan = "w_mantenimiento_base";

// These three factories are called at different moments: crear_tab_1 by the window's create, the
// other two by the tab's create.
std::unique_ptr<w_mantenimiento_base_tab_1> w_mantenimiento_base::crear_tab_1() {
  return std::make_unique<w_mantenimiento_base_tab_1>();
}
std::unique_ptr<w_mantenimiento_base_tabpage_1> w_mantenimiento_base::crear_tabpage_1() {
  return std::make_unique<w_mantenimiento_base_tabpage_1>();
}
std::unique_ptr<w_mantenimiento_base_dw_tipos> w_mantenimiento_base::crear_dw_tipos() {
  return std::make_unique<w_mantenimiento_base_dw_tipos>();
}

// Looks the control up by name on each call instead of caching it. The result is null when no such
// control exists, for example before the tab's create has run, so callers test it.
DataWindow* w_mantenimiento_base::dw_tipos() const { return control<DataWindow>("dw_tipos"); }

void w_mantenimiento_base::create() {
  note(kMan, "create");
  // The tab is adopted before its create event is raised, because that event looks for its owner
  // window. The reverse order would leave the tab without page and DataWindow.
  tab_1 = &adopt_named(*this, crear_tab_1(), "tab_1");
  tab_1->TriggerEvent("create");
  uo_mant = &add_control<uo_mantenimiento>("uo_mantenimiento");
  // The commands go through TriggerEvent by name, so a click runs the descendant's handler when
  // there is one. The captured `this` is the window that holds the button.
  add_control<BotonComando>("cb_nuevo", [this] { TriggerEvent("wf_nuevo"); });
  add_control<BotonComando>("cb_copiar", [this] { TriggerEvent("wf_copiar"); });
  add_control<BotonComando>("cb_buscar", [this] { TriggerEvent("wf_buscar"); });
  add_control<BotonComando>("cb_grabar", [this] { TriggerEvent("wf_grabar"); });
}

void w_mantenimiento_base::open() {
  note(kMan, "open");
  // Loading waits until open has finished, which gives a descendant time to set its key column and
  // flags after calling Super::open().
  PostEvent("ue_cargar");
}

// The tab control fills the window below the command buttons, and dw_tipos its page.
void w_mantenimiento_base::resize(int, int newwidth, int newheight) {
  // Worked sizes: a window of 800 by 600 gives a tab at Y 100 of 800 by 500 and dw_tipos at 20, 20
  // of 760 by 460. With a height of 90 the tab's height would be -10 and the DataWindow's -40;
  // both are held at 0.
  note(kMan, "resize");
  constexpr int kBarra = 100;
  constexpr int kMargen = 20;
  // Without a tab there is nothing to lay out, for instance when a resize comes before create.
  if (!tab_1) return;
  tab_1->X(0);
  tab_1->Y(kBarra);
  tab_1->Width(std::max(newwidth, 0));
  tab_1->Height(std::max(newheight - kBarra, 0));
  if (DataWindow* dw = dw_tipos()) {
    dw->X(kMargen);
    dw->Y(kMargen);
    // Measured from the tab, so the tab's own size has to be set first.
    dw->Width(std::max(tab_1->Width() - 2 * kMargen, 0));
    dw->Height(std::max(tab_1->Height() - 2 * kMargen, 0));
  }
}

int w_mantenimiento_base::wf_set_bandera(bool valor) {
  note(kMan, "wf_set_bandera");
  ib_bandera = valor;
  return 1;
}
int w_mantenimiento_base::wf_set_columna_id(std::string columna) {
  note(kMan, "wf_set_columna_id");
  is_columna_id = std::move(columna);
  return 1;
}
int w_mantenimiento_base::wf_set_datawindow(DataWindow& dw, std::string columna) {
  note(kMan, "wf_set_datawindow");
  // Only the address is kept, so the DataWindow passed in must outlive its use through
  // idw_principal.
  idw_principal = &dw;
  is_columna_datawindow = std::move(columna);
  return 1;
}
int w_mantenimiento_base::wf_set_columnas(std::string columna1, std::string columna2) {
  note(kMan, "wf_set_columnas");
  is_columnas[0] = std::move(columna1);
  is_columnas[1] = std::move(columna2);
  return 1;
}
int w_mantenimiento_base::wf_set_descripcion(std::string descripcion, std::string columna) {
  note(kMan, "wf_set_descripcion");
  is_descripcion[0] = std::move(descripcion);
  is_descripcion[1] = std::move(columna);
  return 1;
}

// The first load. Either missing piece raises a RuntimeError before anything is retrieved, so the
// later events can count on both the control and the transaction.
void w_mantenimiento_base::ue_cargar() {
  note(kMan, "ue_cargar");
  DataWindow* dw = dw_tipos();
  if (!dw) throw RuntimeError("No existe el control dw_tipos");
  Transaction* t = gnv_transaccion.get();
  if (!t) throw RuntimeError("No hay una transacción conectada");
  // The transaction is bound first because Retrieve, reached through ue_recuperar_tipos, runs on
  // it. Accounts are shown only after the types have been asked for.
  dw->SetTransObject(t);
  dw->TriggerEvent("ue_recuperar_tipos");
  dw->TriggerEvent("ue_mostrar_cuentas");
}

void w_mantenimiento_base::wf_nuevo() {
  note(kMan, "wf_nuevo");
  if (DataWindow* dw = dw_tipos()) dw->TriggerEvent("ue_nuevo_tipo");
}
void w_mantenimiento_base::wf_copiar() { note(kMan, "wf_copiar"); }
void w_mantenimiento_base::wf_buscar() { note(kMan, "wf_buscar"); }

// Stores pending changes and returns 1 only after a successful COMMIT; each other way out returns
// -1.
int w_mantenimiento_base::wf_grabar() {
  note(kMan, "wf_grabar");
  DataWindow* dw = dw_tipos();
  if (!dw) return -1;
  // A descendant may show the rows in more DataWindows (shared data): the edit
  // pending in any of them is part of what is stored.
  for (DataWindow* otro : datawindows(*this))
    if (otro != dw && otro->AcceptText() != 1) return -1;
  // The main control is taken after the others. A rejected edit ends the save here, before the
  // transaction is used, so there is nothing to roll back and no message from this method.
  if (dw->AcceptText() != 1) return -1;
  Transaction& t = gnv_transaccion.of_transaccion();
  // The rows count as stored only once the COMMIT has succeeded: a failed update or
  // COMMIT leaves nothing in the database and every status as it was, so the next
  // save sends the same rows again.
  const bool actualizado = dw->Update(false, false) == 1;
  // The short circuit means COMMIT is attempted only after a good update. Update was told not to
  // reset the row statuses, so ResetUpdate does it here. If Update gives 1 but COMMIT fails, the
  // reset is skipped and the rows still count as changed.
  if (actualizado && t.COMMIT() == 0) {
    dw->ResetUpdate();
    return 1;
  }
  // The text is copied before the ROLLBACK, which may overwrite the transaction's error. It comes
  // from the transaction if COMMIT failed and from the DataWindow if the update did.
  std::string texto = actualizado ? t.SQLErrText : dw->last_error();
  // Rolling back before the message box keeps the database transaction from staying open while the
  // user reads it.
  t.ROLLBACK();
  MessageBox("Error", "No se pudieron grabar los cambios.\n" + texto, Icon::StopSign);
  return -1;
}

// =====================================================================================
// w_panel_base
// =====================================================================================

TQ5_HANDLERS(w_panel_base_grafica)

constexpr std::string_view kGra = "w_panel_base_grafica";
void w_panel_base_grafica::constructor() { note(kGra, "constructor"); }
long w_panel_base_grafica::doubleclicked(int, int, int64_t, std::string) {
  note(kGra, "doubleclicked");
  return 0;
}

TQ5_HANDLERS(w_panel_base_tabpage_1)

constexpr std::string_view kPPage = "w_panel_base_tabpage_1";
// The chart's class comes from the window's factory, as on the maintenance tab, so the page must
// be inside a w_panel_base before this event is raised.
void w_panel_base_tabpage_1::create() {
  note(kPPage, "create");
  auto* w = dynamic_cast<w_panel_base*>(owner_window());
  if (!w) return;
  auto& dw = adopt_named(*this, w->crear_dw_grafica_interanual(), "dw_grafica_interanual");
  set_definition(dw, kDefinicionGraficaInteranual);
}
void w_panel_base_tabpage_1::destroy() { note(kPPage, "destroy"); }

TQ5_HANDLERS(w_panel_base_tab_1)

constexpr std::string_view kPTab = "w_panel_base_tab_1";
void w_panel_base_tab_1::create() {
  note(kPTab, "create");
  auto* w = dynamic_cast<w_panel_base*>(owner_window());
  if (!w) return;
  auto& page = adopt_named(*this, w->crear_tabpage_1(), "tabpage_1");
  // The page goes after those already listed. A descendant that adds tabpage_2 before calling this
  // create gets the order tabpage_2, tabpage_1 and must set the list again if it wants another.
  std::vector<TabPage*> list = pages();
  list.push_back(&page);
  set_page_list(std::move(list));
  // Raised last, once the page is attached, since the page's create reaches the window through its
  // parents.
  page.TriggerEvent("create");
}
void w_panel_base_tab_1::destroy() {
  note(kPTab, "destroy");
  // Destroy travels downward: window, tab, page. The page is looked up by name, so a tab whose
  // create ended early simply has nothing to pass it to.
  if (TabPage* p = find_as<TabPage>("tabpage_1")) p->TriggerEvent("destroy");
}
void w_panel_base_tab_1::selectionchanged(int, int) { note(kPTab, "selectionchanged"); }

TQ5_HANDLERS(w_panel_base, TQ5_ON(wf_agregar_opcion), TQ5_ON(wf_refrescar), TQ5_ON(wf_vacia_1), TQ5_ON(wf_vacia_2),
             TQ5_ON(ue_refrescar), TQ5_ON(ue_interanual), TQ5_ON(ue_gastos_interanual),
             TQ5_ON(ue_ajustar_izquierda))

constexpr std::string_view kPan = "w_panel_base";

std::unique_ptr<w_panel_base_tab_1> w_panel_base::crear_tab_1() { return std::make_unique<w_panel_base_tab_1>(); }
std::unique_ptr<w_panel_base_tabpage_1> w_panel_base::crear_tabpage_1() {
  return std::make_unique<w_panel_base_tabpage_1>();
}
std::unique_ptr<w_panel_base_grafica> w_panel_base::crear_dw_grafica_interanual() {
  return std::make_unique<w_panel_base_grafica>();
}

void w_panel_base::create() {
  note(kPan, "create");
  tab_1 = &adopt_named(*this, crear_tab_1(), "tab_1");
  tab_1->TriggerEvent("create");
}
void w_panel_base::open() { note(kPan, "open"); }
void w_panel_base::destroy() {
  note(kPan, "destroy");
  // tab_1 is set by create, and the test covers a destroy without it.
  if (tab_1) tab_1->TriggerEvent("destroy");
}

// Options are kept in the order added, with caption and event exactly as given. Duplicate captions
// are accepted, but only the first can be selected.
int w_panel_base::wf_agregar_opcion(std::string caption, std::string event) {
  note(kPan, "wf_agregar_opcion");
  opciones_.push_back({std::move(caption), std::move(event)});
  return 1;
}

// Raises the three steps by name and in this order, so a descendant can replace one of them
// without touching the others.
void w_panel_base::ue_refrescar() {
  note(kPan, "ue_refrescar");
  TriggerEvent("wf_refrescar");
  TriggerEvent("wf_vacia_1");
  TriggerEvent("wf_vacia_2");
}
void w_panel_base::ue_interanual() { note(kPan, "ue_interanual"); }
void w_panel_base::ue_gastos_interanual() { note(kPan, "ue_gastos_interanual"); }
void w_panel_base::ue_ajustar_izquierda() { note(kPan, "ue_ajustar_izquierda"); }

// Returns 1 once a matching option's event has been raised, whatever the event returns, and -1
// when no caption matches. An exception from the event passes through to the caller.
int w_panel_base::user_select_opcion(std::string_view caption) {
  for (const OpcionPanel& o : opciones_) {
    // The comparison is exact, blanks included: "Gastos" does not select an option stored as
    // "Gastos ".
    if (o.caption != caption) continue;
    // Adding an option can reallocate the vector and leave `o` dangling while the event's name is
    // still in use. The copy survives that, and returning right after the event keeps the loop
    // from going on with an invalid iterator.
    std::string evento = o.event;  // the handler may add options
    TriggerEvent(evento);
    return 1;
  }
  return -1;
}

}  // namespace tq5
