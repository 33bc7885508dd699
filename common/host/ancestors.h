// The host's ancestor windows: w_documento_base, w_mantenimiento_base and
// w_panel_base, with the control classes they declare.
//
// A descendant extends a handler by overriding it and calling Super:: first. The
// ancestors create their controls through virtual factories (crear_*), so a
// descendant that extends an inherited control class overrides the factory and the
// ancestor's create instantiates the descendant's version. Controls are created in
// declaration order and named as the system reaches them ("idw_encabezado", "tab_1").
//
// Every handler of an ancestor leaves "class.event" in ancestor_trace(), so tests can
// see that the ancestor's part ran and in which order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/window.h"

namespace tq5 {

// The ancestors' handlers that ran, oldest first ("w_documento_base.open").
const std::vector<std::string>& ancestor_trace();
// Empties the trace.
void clear_ancestor_trace();

// Definition names the ancestors give their DataWindows.
inline constexpr std::string_view kDefinicionEncabezado = "d_documentos_contables_encabezado";
inline constexpr std::string_view kDefinicionDetalle = "d_detalles_de_diario";
inline constexpr std::string_view kDefinicionTipos = "dw_tipos";
inline constexpr std::string_view kDefinicionGraficaInteranual = "dw_grafica_interanual";

// =====================================================================================
// w_documento_base
// =====================================================================================

// The header DataWindow (idw_encabezado): at most one row, the document. F2 reaches
// ue_ayuda_en_linea, which fires ue_buscar_valor.
class w_documento_base_encabezado : public DataWindow {
  TQ5_CLASS(w_documento_base_encabezado, DataWindow)

 public:
  void constructor() override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  long itemerror(int64_t row, std::string dwo, std::string data) override;
  void itemfocuschanged(int64_t row, std::string dwo) override;
  void getfocus() override;
  void losefocus() override;
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  void destructor() override;
  virtual void ue_autonumeracion();
  virtual void ue_librado_por_defecto(std::string nombre);
  virtual void ue_buscar_valor();
  // On-line help (F2): triggers ue_buscar_valor on this control.
  virtual void ue_ayuda_en_linea();
  // Declared ahead of ue_tecla; does nothing here.
  virtual void ue_tecla_previa();
  // F2 triggers ue_ayuda_en_linea and answers 1; other keys 0.
  long ue_tecla(int key, int keyflags) override;
};

// The journal-line DataWindow (idw_detalle).
class w_documento_base_detalle : public DataWindow {
  TQ5_CLASS(w_documento_base_detalle, DataWindow)

 public:
  void constructor() override;
  void getfocus() override;
  void losefocus() override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  long itemerror(int64_t row, std::string dwo, std::string data) override;
  void itemfocuschanged(int64_t row, std::string dwo) override;
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  long ue_tecla(int key, int keyflags) override;
};

// The base of the accounting document window. Creates st_fondo (the strip kept as
// wide as the header), idw_detalle and idw_encabezado, in that order, each DataWindow
// with its host definition. Its open posts ue_inicializar, which so runs once after
// the open handler (the descendant's part included) has returned.
class w_documento_base : public Window {
  TQ5_CLASS(w_documento_base, Window)

 public:
  void create() override;
  void destroy() override;
  void open() override;
  void close() override;
  int closequery() override;
  void resize(int sizetype, int newwidth, int newheight) override;
  int key(int key, int keyflags) override;

  // Second-phase set-up; a descendant replaces it.
  virtual void ue_inicializar();
  // Runs after ue_inicializar (posted with it); a descendant may extend it.
  virtual void ue_preparado();
  // Closes the window.
  virtual void ue_cerrar();
  // Opens the on-line help address of the maker (f_abrir_url).
  virtual void ue_ayuda();
  // Triggers ue_plantilla_aplicar_nit on the window.
  virtual void ue_plantilla_aplicar();

  StaticText* st_fondo = nullptr;
  w_documento_base_detalle* idw_detalle = nullptr;
  w_documento_base_encabezado* idw_encabezado = nullptr;

 protected:
  // Factories of the declared controls; a descendant returns its extended classes.
  virtual std::unique_ptr<w_documento_base_detalle> crear_idw_detalle();
  virtual std::unique_ptr<w_documento_base_encabezado> crear_idw_encabezado();
};

// =====================================================================================
// w_mantenimiento_base
// =====================================================================================

// The maintenance helper object: takes the descendant's set-up.
class uo_mantenimiento : public UserObject {
  TQ5_CLASS(uo_mantenimiento, UserObject)

 public:
  virtual int of_iniciar();
  virtual int of_configurar(int valor);
  bool iniciado() const { return iniciado_; }
  int configuracion() const { return configuracion_; }

 private:
  bool iniciado_ = false;
  int configuracion_ = 0;
};

// dw_tipos: the maintained list. Its key event is ue_buscar_cuenta.
class w_mantenimiento_base_dw_tipos : public DataWindow {
  TQ5_CLASS(w_mantenimiento_base_dw_tipos, DataWindow)

 public:
  w_mantenimiento_base_dw_tipos();
  void constructor() override;
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // Accepts the pending edit (a refused one stays refused). Answers 0.
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  void scrollvertical(long scrollpos) override;
  // Retrieves the list with gs_empresa; a descendant replaces it.
  virtual void ue_recuperar_tipos();
  // Fired right after each load; does nothing here.
  virtual void ue_mostrar_cuentas();
  // Adds a row at the end (with the definition's initial values), puts a new key
  // (gf_nuevo_id) into the window's id column (wf_set_columna_id), scrolls to it and
  // makes it current.
  virtual void ue_nuevo_tipo();
  // After a load posted by the descendant: the first row becomes current.
  virtual void ue_post_recuperar();
  // The key event; answers 0.
  virtual long ue_buscar_cuenta(int key, int keyflags);
};

class w_mantenimiento_base_tabpage_1 : public TabPage {
  TQ5_CLASS(w_mantenimiento_base_tabpage_1, TabPage)
};

// tab_1: its create creates tabpage_1 (through the window's factories) holding
// dw_tipos and appends the page to the page list.
class w_mantenimiento_base_tab_1 : public Tab {
  TQ5_CLASS(w_mantenimiento_base_tab_1, Tab)

 public:
  void create() override;
  void destroy() override;
  void selectionchanged(int oldindex, int newindex) override;
};

// The base of the maintenance windows. Creates tab_1 (tabpage_1, dw_tipos),
// uo_mantenimiento and the command buttons cb_nuevo, cb_copiar, cb_buscar, cb_grabar.
// Its open posts ue_cargar: dw_tipos is bound to the host's transaction, then
// ue_recuperar_tipos and ue_mostrar_cuentas are fired on it. The commands are window
// functions fired by name or by their buttons.
class w_mantenimiento_base : public Window {
  TQ5_CLASS(w_mantenimiento_base, Window)

 public:
  void create() override;
  void open() override;
  // Lays tab_1 over the window below the command buttons and dw_tipos over its page.
  void resize(int sizetype, int newwidth, int newheight) override;

  // Set-up, called by the descendant's open. Each returns 1.
  virtual int wf_set_bandera(bool valor);
  virtual int wf_set_columna_id(std::string columna);
  virtual int wf_set_datawindow(DataWindow& dw, std::string columna);
  virtual int wf_set_columnas(std::string columna1, std::string columna2);
  virtual int wf_set_descripcion(std::string descripcion, std::string columna);

  // Loads (or reloads) the list: binds dw_tipos (a missing transaction is a runtime
  // error), fires ue_recuperar_tipos, then ue_mostrar_cuentas.
  virtual void ue_cargar();
  // Commands.
  virtual void wf_nuevo();  // fires ue_nuevo_tipo on dw_tipos
  virtual void wf_copiar();
  virtual void wf_buscar();
  // Accepts the pending edit of every DataWindow of the window (dw_tipos last; a
  // refused edit stores nothing), then stores dw_tipos: INSERT for new rows, UPDATE for
  // changed ones, also those changed through a DataWindow that shares its rows. COMMIT
  // on success, and only then the rows count as stored (ResetUpdate). A failed update
  // or COMMIT: ROLLBACK, the box "Error" with the database's text, every row status
  // kept, so the next save sends the same rows. Returns 1 or -1.
  virtual int wf_grabar();

  int ii_modo_redimension = 0;
  bool ib_bandera = false;
  std::string is_columna_id;
  std::string is_columna_datawindow;
  std::string is_columnas[2];
  std::string is_descripcion[2];
  DataWindow* idw_principal = nullptr;

  w_mantenimiento_base_tab_1* tab_1 = nullptr;
  uo_mantenimiento* uo_mant = nullptr;  // the control "uo_mantenimiento"
  DataWindow* dw_tipos() const;

 protected:
  friend class w_mantenimiento_base_tab_1;
  virtual std::unique_ptr<w_mantenimiento_base_tab_1> crear_tab_1();
  virtual std::unique_ptr<w_mantenimiento_base_tabpage_1> crear_tabpage_1();
  virtual std::unique_ptr<w_mantenimiento_base_dw_tipos> crear_dw_tipos();
};

// =====================================================================================
// w_panel_base
// =====================================================================================

// The graph DataWindow dw_grafica_interanual on tabpage_1.
class w_panel_base_grafica : public DataWindow {
  TQ5_CLASS(w_panel_base_grafica, DataWindow)

 public:
  void constructor() override;
  long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) override;
};

// tabpage_1: its create creates the graph DataWindow (through the window's factory).
class w_panel_base_tabpage_1 : public TabPage {
  TQ5_CLASS(w_panel_base_tabpage_1, TabPage)

 public:
  void create() override;
  void destroy() override;
};

// tab_1: its create creates tabpage_1 and appends it to the page list.
class w_panel_base_tab_1 : public Tab {
  TQ5_CLASS(w_panel_base_tab_1, Tab)

 public:
  void create() override;
  void destroy() override;
  void selectionchanged(int oldindex, int newindex) override;
};

struct OpcionPanel {
  std::string caption;
  std::string event;
};

// The base of the dashboard. Its create creates tab_1 (and so tabpage_1 and the graph)
// through the factories; destroy runs tab_1's destroy.
class w_panel_base : public Window {
  TQ5_CLASS(w_panel_base, Window)

 public:
  void create() override;
  void open() override;
  void destroy() override;

  // Adds an option (caption, event fired on the window). Returns 1.
  virtual int wf_agregar_opcion(std::string caption, std::string event);
  virtual void wf_refrescar() {}
  virtual void wf_vacia_1() {}
  virtual void wf_vacia_2() {}
  // The refresh command: wf_refrescar, wf_vacia_1, wf_vacia_2.
  virtual void ue_refrescar();
  virtual void ue_interanual();
  virtual void ue_gastos_interanual();
  virtual void ue_ajustar_izquierda();

  const std::vector<OpcionPanel>& opciones() const { return opciones_; }
  // The user choosing an option: triggers its event. Returns 1, -1 when unknown.
  int user_select_opcion(std::string_view caption);

  w_panel_base_tab_1* tab_1 = nullptr;

 protected:
  friend class w_panel_base_tab_1;
  friend class w_panel_base_tabpage_1;
  virtual std::unique_ptr<w_panel_base_tab_1> crear_tab_1();
  virtual std::unique_ptr<w_panel_base_tabpage_1> crear_tabpage_1();
  virtual std::unique_ptr<w_panel_base_grafica> crear_dw_grafica_interanual();

 private:
  std::vector<OpcionPanel> opciones_;
};

}  // namespace tq5
