// w_documentos_contables: the window in which the user enters and reviews the
// accounting documents of one monthly period and one document type. A document is one
// header row, its journal lines and two receivable/payable application lists.
//
// The window's handlers live in the folders of the document window: core/ (set-up,
// loading, saving, unsaved-change check), type_rules/, lines/, line_generation/ and
// header/. Members are declared here once for all of them.
#pragma once

#include <memory>
#include <string>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/ancestors.h"
#include "common/host/windows.h"
#include "common/value.h"

namespace tq5 {

// tabpage_cxx_1 and tabpage_cxx_2: each creates its application list.
class w_documentos_contables_tabpage_cxx_1 : public TabPage {
  TQ5_CLASS(w_documentos_contables_tabpage_cxx_1, TabPage)

 public:
  void create() override;
};

class w_documentos_contables_tabpage_cxx_2 : public TabPage {
  TQ5_CLASS(w_documentos_contables_tabpage_cxx_2, TabPage)

 public:
  void create() override;
};

// tab_cxx: creates its two pages.
class w_documentos_contables_tab_cxx : public Tab {
  TQ5_CLASS(w_documentos_contables_tab_cxx, Tab)

 public:
  void create() override;
};

class w_documentos_contables : public w_documento_base {
  TQ5_CLASS(w_documentos_contables, w_documento_base)

 public:
  // --- controls, in creation order (after the ancestor's three)
  uo_barra_botones* uo_botones = nullptr;
  StaticText* st_nombre_documento = nullptr;
  StaticText* st_campo = nullptr;
  StaticText* st_color_documento = nullptr;
  DataWindow* dw_4 = nullptr;
  w_documentos_contables_tab_cxx* tab_cxx = nullptr;

  // --- members
  DataWindow* idw_cxx_1 = nullptr;
  DataWindow* idw_cxx_2 = nullptr;
  DataStoreRef ids_archivos_fel;
  DataStoreRef ids_ultimos_valores;
  Window* iw_ventana = nullptr;
  bool ib_mensaje_por_defecto = true;
  bool ib_preguntar_columna = false;
  Value idt_fecha_periodo = Value::null(ValueType::Date);
  int ii_dw_activo = 0;
  long il_ancho_encabezado = 0;
  Value il_color_rgb = Value::null(ValueType::Long);
  Value is_nombre_tipo = Value::null(ValueType::String);
  Value is_tipo_documento = Value::null(ValueType::String);
  Value is_forma_que_afecta_iva = Value::null(ValueType::String);
  Value is_periodo = Value::null(ValueType::String);
  Value is_serie_por_defecto = Value::null(ValueType::String);
  std::string is_marca_sesion;
  std::string is_formato_cuenta;
  Value is_nombre_periodo = Value::null(ValueType::String);
  // The period's month number and open state: kept with the period, read by nothing.
  Value ii_correlativo_periodo = Value::null(ValueType::Long);
  Value is_periodo_abierto = Value::null(ValueType::String);
  Value is_documento_inicial = Value::null(ValueType::String);
  Value is_bloqueo_sesion = Value::null(ValueType::String);
  Value is_clase_cxx_2 = Value::null(ValueType::String);
  Value is_clase_cxx_1 = Value::null(ValueType::String);
  // "T": the action came from a key of one of the window's DataWindows; "M": from a
  // window event. Chooses the form of the questions asked during the action.
  std::string is_operacion;
  Value is_requiere_nit_cxx = Value::null(ValueType::String);
  std::string is_valor_civa;

  // --- system events
  void create() override;
  void destroy() override;
  void open() override;
  // Replaces the ancestor's: settles the period and the document type (from the
  // document given at open, or from two lookups) and loads the document.
  void ue_inicializar() override;
  // Answers 1 (stay open) when the document holds unsaved changes and the user does
  // not confirm abandoning them.
  int closequery() override;
  void close() override;

  // --- window events
  // Starts a new document after the unsaved-change prompt.
  virtual void ue_nuevo();
  // Saves the document; the result is not read.
  virtual void ue_salvar();
  // Empties the four lists.
  virtual void ue_limpiar();

  // --- window functions
  // Makes the period the working period (members, header initial values). Returns 1.
  virtual int wf_fijar_periodo(Value periodo);
  // The account id of an account code; null when there is no such account.
  virtual Value wf_llamar_global_1(Value codigo);
  // True when any of the four lists holds an unsaved change: a modified or a new and
  // edited row, or a stored row that was deleted.
  virtual bool wf_hay_cambios();
  // Accepts the pending edits and, when there are unsaved changes, asks whether to
  // save them. 1: go on; -1: stop (edit refused, save failed, or declined while
  // `cancelar` is true).
  virtual int wf_preguntar_salvar(bool cancelar);
  // The current document type's id.
  virtual Value wf_tipo_documento();
  // Shows the message with the title. Returns 1.
  virtual int wf_llamar_global_2(Value titulo, Value texto);
  // Loads the stored document into the four lists and configures the form for its
  // type. Returns 1.
  virtual int wf_cargar_documento(Value id);
  // Makes the type the current document type and configures the form for it.
  // Returns 1.
  virtual int wf_configurar_tipo_documento(Value tipo);
  // Checks the document and writes the four lists in one transaction. True when it
  // was written and committed; false when a check refused it, the user declined, or
  // the database failed (then nothing is committed and every row keeps its status).
  virtual bool wf_salvar_documento();
  // Fill the current row of application list 1 or 2 from the applied document with
  // that id. 1, or -1 when the document was not found.
  virtual int wf_aplicar_documento_cxx_1(Value id);
  virtual int wf_aplicar_documento_cxx_2(Value id);

 protected:
  std::unique_ptr<w_documento_base_detalle> crear_idw_detalle() override;
  std::unique_ptr<w_documento_base_encabezado> crear_idw_encabezado() override;

 private:
  int aplicar_documento(DataWindow& lista, const Value& id, bool informar_error);
  bool lista_cuadra(const Value& clase, DataWindow& lista, const Value& total, const char* titulo,
                    const char* nombre_lista);
};

}  // namespace tq5
