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
#include <string_view>

#include "common/object.h"
#include "common/window.h"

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
  // The selected page gives the focus to its application list.
  void selectionchanged(int oldindex, int newindex) override;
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
  // False from a refusal that the header's validation reported itself until the item
  // error that follows it, which then shows no message of its own.
  bool ib_mensaje_por_defecto = true;
  // True: the next amount typed into `valor` asks whether the total is goods, services
  // or fuel.
  bool ib_preguntar_columna = true;
  Value idt_fecha_periodo = Value::null(ValueType::Date);
  // Document-type settings: signs and modes (integers).
  Value ii_signo_contable = Value::null(ValueType::Long);
  Value ii_signo_isr_contrapartida = Value::null(ValueType::Long);
  Value ii_signo_isr = Value::null(ValueType::Long);
  Value ii_modo_compra = Value::null(ValueType::Long);
  Value ii_modo_valor = Value::null(ValueType::Long);
  int ii_dw_activo = 0;
  long il_ancho_encabezado = 0;
  Value il_color_rgb = Value::null(ValueType::Long);
  Value is_nombre_tipo = Value::null(ValueType::String);
  Value is_tipo_documento = Value::null(ValueType::String);
  // Document-type settings: the accounts of the generated lines.
  Value is_cuenta_linea_moneda = Value::null(ValueType::String);
  Value is_cuenta_isr_contrapartida = Value::null(ValueType::String);
  Value is_cuenta_linea = Value::null(ValueType::String);
  Value is_forma_que_afecta_iva = Value::null(ValueType::String);
  // Document-type settings: usage modes of header fields ("0", "1", "2").
  Value is_usa_librado = Value::null(ValueType::String);
  Value is_usa_valor = Value::null(ValueType::String);
  Value is_usa_tasa_de_cambio = Value::null(ValueType::String);
  Value is_usa_nit = Value::null(ValueType::String);
  Value is_usa_serie = Value::null(ValueType::String);
  Value is_usa_referencia = Value::null(ValueType::String);
  Value is_usa_comentario = Value::null(ValueType::String);
  Value is_usa_descripcion = Value::null(ValueType::String);
  Value is_usa_isr = Value::null(ValueType::String);
  Value is_periodo = Value::null(ValueType::String);
  Value is_serie_por_defecto = Value::null(ValueType::String);
  Value is_cuenta_linea_fijo = Value::null(ValueType::String);
  Value is_cuenta_isr = Value::null(ValueType::String);
  std::string is_marca_sesion;
  std::string is_formato_cuenta;
  Value is_inicial_tipo_fiscal = Value::null(ValueType::String);
  Value is_nombre_periodo = Value::null(ValueType::String);
  // The period's month number and open state: kept with the period, read by nothing.
  Value ii_correlativo_periodo = Value::null(ValueType::Long);
  Value is_periodo_abierto = Value::null(ValueType::String);
  Value is_usa_nombre = Value::null(ValueType::String);
  Value is_usa_sucursal = Value::null(ValueType::String);
  Value is_usa_tipo_fiscal = Value::null(ValueType::String);
  Value is_usa_fecha = Value::null(ValueType::String);
  Value is_usa_numero = Value::null(ValueType::String);
  Value is_usa_idf_moneda = Value::null(ValueType::String);
  Value is_usa_nit_cxx = Value::null(ValueType::String);
  Value is_usa_nit2_cxx = Value::null(ValueType::String);
  Value is_usa_cuenta_cuadratica = Value::null(ValueType::String);
  Value is_usa_retencion_iva = Value::null(ValueType::String);
  Value is_documento_inicial = Value::null(ValueType::String);
  Value is_bloqueo_sesion = Value::null(ValueType::String);
  Value is_idf_cuentabancaria = Value::null(ValueType::String);
  Value is_moneda_alterna = Value::null(ValueType::String);
  Value is_idf_moneda = Value::null(ValueType::String);
  Value is_cuenta_linea_moneda_2 = Value::null(ValueType::String);
  Value is_clase_cxx_2 = Value::null(ValueType::String);
  Value is_clase_cxx_1 = Value::null(ValueType::String);
  // "T": the action came from a key of one of the window's DataWindows; "M": from a
  // window event. Chooses the form of the questions asked during the action.
  std::string is_operacion;
  Value is_requiere_nit_cxx = Value::null(ValueType::String);
  // Document-type settings: required flags kept after the configuration ("S").
  Value is_nit_requerido = Value::null(ValueType::String);
  Value is_requiere_nit2_cxx = Value::null(ValueType::String);
  Value is_requiere_cuenta_cuadratica = Value::null(ValueType::String);
  Value is_requiere_retencion_iva = Value::null(ValueType::String);
  std::string is_valor_civa;
  // The header's Enter stop column: Enter there goes back to the header's first column
  // instead of moving on as Tab. Empty: Enter moves on as Tab in every column, and goes
  // to the first column only when the header has no current column.
  std::string is_ultima_columna;
  // The `numero` text last taken by the header's validation or proposed by its
  // automatic numbering; null when the host had no last number.
  Value is_numero_documento = Value::null(ValueType::String);
  // The options menu shown last by ue_otras_opciones; replaced at each showing.
  std::unique_ptr<Menu> im_opciones;

  // --- class-wide variables
  struct VariablesDeClase {
    // The one-time hint of ue_fel about putting the amount into `valor`.
    bool sb_mostrar_aviso_asignado = true;
    // The last answer to the goods/services/fuel question ("1", "2" or "3"): the
    // default button of the next one, in every document window.
    Value ss_columna_total = Value::null(ValueType::String);
  };
  static inline ClassWide<VariablesDeClase> compartidas;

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
  // Places the lists, labels, hint strip and tab control for the window's size.
  void resize(int sizetype, int newwidth, int newheight) override;
  // The window's shortcuts, after the ancestor's: each posts its event. Returns 0.
  int key(int key, int keyflags) override;

  // --- window events
  // Starts a new document after the unsaved-change prompt.
  virtual void ue_nuevo();
  // Picks another document type of the period and reconfigures the window for it.
  virtual void ue_seleccionar_documento();
  // Saves the document; the result is not read.
  virtual void ue_salvar();
  // Empties the four lists.
  virtual void ue_limpiar();
  // Picks a document of the period and type in the lookup and loads it.
  virtual void ue_abrir();
  // Voids the document by reduction to zero: wf_anular_documento(true).
  virtual void ue_anular();
  // Opens the document's printout in the alternate format as a sheet of the frame.
  virtual void ue_imprimir();
  // Deletes the current row of the list that had the focus last (ii_dw_activo).
  virtual void ue_eliminar_detalle();
  // Deletes the document through the header's own delete event.
  virtual void ue_eliminar();
  // Opens the document's printout as a sheet of the frame.
  virtual void ue_imprimir2();
  // Previous and next document of the period and type (after the unsaved-change
  // question).
  virtual void ue_documento_anterior();
  virtual void ue_documento_proximo();
  // Starts a new document from an electronic invoice chosen in ws_documentos_fel.
  virtual void ue_fel();
  // Pops the options menu up at the pointer.
  virtual void ue_otras_opciones();

  // --- window functions
  // Makes the period the working period (members, header initial values). Returns 1.
  virtual int wf_fijar_periodo(Value periodo);
  // The account id of an account code; null when there is no such account.
  virtual Value wf_llamar_global_1(Value codigo);
  // Fixed protection rules of one column, as conditional protect and background values
  // over isrownew(); each returns 1. Editable and white on new rows only:
  virtual int wf_proteger_existentes(DataWindow& dw, Value columna);
  // Protected on every row, in the DataWindow's colour:
  virtual int wf_proteger_siempre(DataWindow& dw, Value columna);
  // As wf_proteger_existentes, with "1" as the protect default:
  virtual int wf_proteger_existentes_2(DataWindow& dw, Value columna);
  // True when any of the four lists holds an unsaved change: a modified or a new and
  // edited row, or a stored row that was deleted.
  virtual bool wf_hay_cambios();
  // Accepts the pending edits and, when there are unsaved changes, asks whether to
  // save them. 1: go on; -1: stop (edit refused, save failed, or declined while
  // `cancelar` is true).
  virtual int wf_preguntar_salvar(bool cancelar);
  // Makes the column required ("S") or optional under the edit style its type implies.
  // Returns 1.
  virtual int wf_requerido(DataWindow& dw, Value columna, Value requerido);
  // Editable and cyan on new rows only; protected in the DataWindow's colour on others.
  virtual int wf_proteger_existentes_3(DataWindow& dw, Value columna);
  // Applies a usage mode ("0", "1", "2"; any other leaves the column as it is) with
  // the two colours. Returns 1.
  virtual int wf_proteger_columna(DataWindow& dw, Value columna, Value modo, Value color_editable,
                                  Value color_protegido);
  // True when another stored document of the company already has the header's series
  // and this number (compared by type, VAT form or NIT).
  virtual bool wf_validar_serie(Value numero);
  // The current document type's id.
  virtual Value wf_tipo_documento();
  // True when the header's current row is in state `estado`; false without a current
  // row or when either value is null.
  virtual bool wf_estado_es(Value estado);
  // Protects and colours each header field by the type's usage modes. Returns 1.
  virtual int wf_proteger_encabezado();
  // Makes ten header fields read-only, as for a saved document. Returns 1.
  virtual int wf_proteger_grabado();
  // Shows the message with the title. Returns 1.
  virtual int wf_llamar_global_2(Value titulo, Value texto);
  // True when the header's current row names a reversal document (an empty id
  // counts); false without a current row or when it is null.
  virtual bool wf_tiene_reversion();
  // The void with its checks and confirmation; `mensaje_estandar` false asks through
  // the host's question window.
  virtual void wf_anular_documento(bool mensaje_estandar);
  // Moves by `desplazamiento` through the period's documents of the type and loads the
  // one reached. 1, or -1 when the list is empty or the current document is not in it.
  virtual int wf_navegar(long desplazamiento);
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
  // Opens `ventana` as a sheet of the window's parent (of gw_marco without one), given
  // the key of the header's first row; nothing without a header row or with a null key.
  void abrir_hoja_del_documento(std::string_view ventana);

  // --- journal-line generation (line_generation/)
  // Each writes `monto` on the line of one account: the line that already carries the
  // account (its amount is replaced, never added to), else the free last line, else a
  // new one, which then gets the account, its code and `descripcion`. A positive amount
  // is a debit, any other a credit; the other side is cleared.
  // The document line (is_cuenta_linea). 1, or 0 when the account has no code.
  virtual int wf_agregar_linea(Value monto, Value descripcion);
  // The VAT line (is_cuenta_linea_moneda), in local currency: `monto` times the header's
  // rate when the document is in another currency. 1 (also when the converted amount is
  // at most 0.01 and nothing is written); -1 when the account has no code.
  virtual int wf_agregar_linea_moneda(Value no_usado, Value monto, Value descripcion);
  // The exchange-difference line (is_cuenta_linea_moneda_2): `monto` × (rate − 1).
  // 1 (also when the document's currency is null or is_moneda_alterna); -1 without the
  // account or without a rate; 0 when the account has no code.
  virtual int wf_agregar_linea_moneda_2(Value monto, Value descripcion);
  // The line of `cuenta`. 1; 0 when the account has no code or Abs(monto) < 0.01.
  virtual int wf_agregar_linea_3(Value cuenta, Value monto, Value descripcion);
  // The complement line (is_cuenta_linea_fijo): with `modo` "FIJO" its amount less
  // what the entry lacks to balance, otherwise `monto`. 1; 0 when the account is the
  // document line's, is missing or has no code.
  virtual int wf_agregar_linea_fijo(Value monto, Value modo, Value descripcion);
  // The description of generated lines, from the header's current row. Mode 2: the
  // payee and the header description, or "[extra] (reference series-number)
  // description"; mode 1: "payee. (reference series-number)"; any other: the header
  // description.
  virtual Value wf_descripcion_por_defecto(Value extra, Value modo);
  // Adds, scaled to the document's amount, a line for each template account the
  // document does not carry yet; "NIT" takes the NIT's template, any other kind offers
  // the document type's templates. 1 when every template line was seen; -1 when it
  // stopped before (refused, cancelled, nothing to apply).
  virtual int wf_aplicar_plantilla(Value tipo);
  virtual void ue_plantilla_aplicar_nit();
  virtual void ue_plantilla_aplicar_tipodocumento();
  // Makes the stored document the template of its NIT for the company (after a
  // question when the NIT has one already) and commits it.
  virtual void ue_plantilla_guardar();
  // Appends the lines of a stored document of the type, scaled to this document's
  // amount, after copying its header when the user asks for it.
  virtual void ue_copiar();
  // Switches the header's receivable/payable version between 1 and 2, after asking.
  virtual void ue_cambio_version_cxx();
  // Fill an empty entry with the period's fixed-asset depreciation: per asset, or one
  // line per account.
  virtual void ue_depreciaciones_detallado();
  virtual void ue_depreciaciones_consolidado();

 protected:
  std::unique_ptr<w_documento_base_detalle> crear_idw_detalle() override;
  std::unique_ptr<w_documento_base_encabezado> crear_idw_encabezado() override;

 private:
  int aplicar_documento(DataWindow& lista, const Value& id, bool informar_error);
  bool lista_cuadra(const Value& clase, DataWindow& lista, const Value& total, const char* titulo,
                    const char* nombre_lista);
};

}  // namespace tq5
