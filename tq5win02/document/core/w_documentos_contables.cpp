/*
 * Runs the window in which one accounting document is edited: a header, its journal lines and two
 * lists of applied documents. open keeps the document id it was given; ue_inicializar, which must
 * run after it, turns that id or the answers to two lookups into a period and a document type and
 * configures the form. Edits stay in the four lists until wf_salvar_documento accepts, checks and
 * writes them in one transaction. wf_hay_cambios reads the lists' row states, and both closequery
 * and the save prompt of ue_nuevo depend on its answer.
 */
#include "tq5win02/document/core/w_documentos_contables.h"

#include <array>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables_barra.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/lines/w_documentos_contables_listas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

namespace {

// The monthly-period lookup of the set-up; it takes "" and answers a period id.
constexpr const char* kLookupPeriodos = "ws_periodos_mensuales";
// Opened with the period id chosen in the first lookup; it answers a document type.
constexpr const char* kLookupTipos = "ws_documentos_periodo";
constexpr const char* kDefinicionAplicaciones = "d_aplicaciones";

// Turns a null amount into 0 so that sums and comparisons always have a number to work with.
Value decimal_o_cero(const Value& v) { return v.is_null() ? Value(Decimal(0)) : v; }

// A stored row (not inserted in this session) waiting in the delete buffer.
bool tiene_borrados_guardados(const DataWindow& dw) {
  for (int64_t fila = 1; fila <= dw.DeletedCount(); ++fila) {
    // Column 0 asks for the status of the row as a whole. Rows are numbered from 1.
    const DWItemStatus estado = dw.GetItemStatus(fila, 0, DWBuffer::Delete);
    // A deleted row that was inserted in this session has the status New or NewModified. The
    // database never had it, so its removal is not a change to save.
    if (estado == DWItemStatus::NotModified || estado == DWItemStatus::DataModified) return true;
  }
  return false;
}

// The four lists of a document in the order in which they are accepted and written:
// header, journal lines, application list 1, application list 2.
std::array<DataWindow*, 4> listas_del_documento(w_documentos_contables& w) {
  return {w.idw_encabezado, w.idw_detalle, w.idw_cxx_1, w.idw_cxx_2};
}

}  // namespace

// --- tab control ---------------------------------------------------------------------

TQ5_HANDLERS(w_documentos_contables_tabpage_cxx_1)
TQ5_HANDLERS(w_documentos_contables_tabpage_cxx_2)
TQ5_HANDLERS(w_documentos_contables_tab_cxx)

void w_documentos_contables_tabpage_cxx_1::create() {
  // Both application lists use the same definition; wf_cargar_documento tells them apart by the
  // list number, 1 or 2, that it passes to Retrieve.
  add_control<w_documentos_contables_dw_cxx_1>("dw_cxx_1").DataObject(kDefinicionAplicaciones);
}

void w_documentos_contables_tabpage_cxx_2::create() {
  add_control<w_documentos_contables_dw_cxx_2>("dw_cxx_2").DataObject(kDefinicionAplicaciones);
}

// Creation is handed down by explicit events: the window triggers create on the tab control, this
// method triggers it on each page, and each page then adds its list.
void w_documentos_contables_tab_cxx::create() {
  add_page<w_documentos_contables_tabpage_cxx_1>("tabpage_cxx_1").TriggerEvent("create");
  add_page<w_documentos_contables_tabpage_cxx_2>("tabpage_cxx_2").TriggerEvent("create");
}

// --- the window ----------------------------------------------------------------------

TQ5_HANDLERS(w_documentos_contables, TQ5_ON(ue_nuevo), TQ5_ON(ue_seleccionar_documento), TQ5_ON(ue_salvar),
             TQ5_ON(ue_limpiar), TQ5_ON(ue_abrir), TQ5_ON(ue_anular), TQ5_ON(ue_imprimir),
             TQ5_ON(ue_eliminar_detalle), TQ5_ON(ue_eliminar), TQ5_ON(ue_imprimir2),
             TQ5_ON(ue_documento_anterior), TQ5_ON(ue_documento_proximo), TQ5_ON(ue_fel),
             TQ5_ON(ue_otras_opciones), TQ5_ON(wf_estado_es), TQ5_ON(wf_tiene_reversion),
             TQ5_ON(wf_anular_documento), TQ5_ON(wf_navegar),
             TQ5_ON(wf_fijar_periodo), TQ5_ON(wf_llamar_global_1), TQ5_ON(wf_hay_cambios),
             TQ5_ON(wf_preguntar_salvar), TQ5_ON(wf_tipo_documento), TQ5_ON(wf_llamar_global_2),
             TQ5_ON(wf_cargar_documento), TQ5_ON(wf_configurar_tipo_documento),
             TQ5_ON(wf_salvar_documento), TQ5_ON(wf_aplicar_documento_cxx_1),
             TQ5_ON(wf_aplicar_documento_cxx_2), TQ5_ON(wf_validar_serie),
             TQ5_ON(wf_proteger_encabezado), TQ5_ON(wf_proteger_grabado),
             // journal-line generation
             TQ5_ON(wf_agregar_linea), TQ5_ON(wf_agregar_linea_moneda), TQ5_ON(wf_agregar_linea_moneda_2),
             TQ5_ON(wf_agregar_linea_3), TQ5_ON(wf_agregar_linea_fijo), TQ5_ON(wf_descripcion_por_defecto),
             TQ5_ON(wf_aplicar_plantilla), TQ5_ON(ue_plantilla_aplicar_nit),
             TQ5_ON(ue_plantilla_aplicar_tipodocumento), TQ5_ON(ue_plantilla_guardar), TQ5_ON(ue_copiar),
             TQ5_ON(ue_cambio_version_cxx), TQ5_ON(ue_depreciaciones_detallado),
             TQ5_ON(ue_depreciaciones_consolidado))
TQ5_REGISTER_CLASS(w_documentos_contables)

std::unique_ptr<w_documento_base_detalle> w_documentos_contables::crear_idw_detalle() {
  // The caller receives ownership of the new object; the same holds for the header below.
  return std::make_unique<w_documentos_contables_detalle>();
}

std::unique_ptr<w_documento_base_encabezado> w_documentos_contables::crear_idw_encabezado() {
  return std::make_unique<w_documentos_contables_encabezado>();
}

// The members set here are plain pointers to controls that the window owns, so they must not be
// deleted or used after the window is gone.
void w_documentos_contables::create() {
  Super::create();
  uo_botones = &add_control<w_documentos_contables_uo_botones>("uo_botones");
  st_nombre_documento = &add_control<StaticText>("st_nombre_documento");
  st_campo = &add_control<StaticText>("st_campo");
  st_color_documento = &add_control<StaticText>("st_color_documento");
  dw_4 = &add_control<w_documentos_contables_dw_4>("dw_4");
  tab_cxx = &add_control<w_documentos_contables_tab_cxx>("tab_cxx");
  tab_cxx->TriggerEvent("create");
}

// The data store made in open is not a control of the window, so it has to be destroyed
// explicitly.
void w_documentos_contables::destroy() {
  Super::destroy();
  // The controls go with the window; the menu belongs to whoever created it.
  Destroy(ids_archivos_fel);
}

void w_documentos_contables::open() {
  Super::open();
  iw_ventana = this;
  // Copied into a member because Message is global: the lookups in ue_inicializar write their
  // answers to the same StringParm.
  is_documento_inicial = Message().StringParm;
  gf_al_abrir_ventana(*this, "");
  // Without a company the window closes itself and the rest of the set-up, including the data
  // store, is skipped.
  if (vacio(gs_empresa)) {
    Close(*this);
    return;
  }
  Y(0);
  ids_archivos_fel = CreateDataStore("ds_archivos_fel");
  il_ancho_encabezado = idw_encabezado->Width();
  Width(static_cast<int>(il_ancho_encabezado) + 100);
  // Rewrites the account mask as an edit format by replacing each # with @ and keeping the other
  // characters: "###-##" becomes "@@@-@@". A null mask leaves the format empty.
  is_formato_cuenta.clear();
  if (!gs_mascara_cuenta.is_null()) {
    for (char c : gs_mascara_cuenta.as_string()) is_formato_cuenta += c == '#' ? '@' : c;
  }
}

// Finds the period and type in one of two ways. A given document id is looked up and, if both
// values are found, the document is loaded. Otherwise, also when the id yields only one of them,
// the user chooses a period and then a type valid as input to the rest of the set-up; an empty
// answer to either lookup closes the window.
void w_documentos_contables::ue_inicializar() {
  Menu* menu = MenuID();
  gw_marco->wf_ventana_abierta(*this);
  Value periodo("");
  Value tipo("");
  if (!vacio(is_documento_inicial)) {
    gf_periodo_tipo_documento(gs_empresa, is_documento_inicial, periodo, tipo);
  } else {
    is_periodo = "";
  }
  if (vacio(periodo) || vacio(tipo)) {
    // The period must be chosen first because it is the argument of the type lookup.
    OpenWithParm(kLookupPeriodos, "");
    periodo = Message().StringParm.is_null() ? Value("") : Message().StringParm;
    if (vacio(periodo)) {
      Close(*this);
      return;
    }
    OpenWithParm(kLookupTipos, periodo);
    tipo = Message().StringParm;
    if (vacio(tipo)) {
      Close(*this);
      return;
    }
  } else {
    wf_cargar_documento(is_documento_inicial);
  }
  is_periodo = periodo;
  is_tipo_documento = tipo;
  wf_fijar_periodo(periodo);
  wf_configurar_tipo_documento(tipo);
  // Builds a caption such as "Name 03/2024 (Period)" from the type name, the period's date and the
  // period name.
  Title((is_nombre_tipo + Value(" ") + String(idt_fecha_periodo, "mm/yyyy") + Value(" (") +
         is_nombre_periodo + Value(")"))
            .to_display());
  gw_marco->wf_menu_de_ventana(menu);
}

// Returning 0 lets the window close and 1 keeps it open. The question appears only when there are
// pending changes, and No is the default button, so pressing Enter does not discard them.
int w_documentos_contables::closequery() {
  Super::closequery();
  if (!wf_hay_cambios()) return 0;
  const int respuesta = MessageBox("Confirmación", "¿Está seguro que desea abandonar y perder los cambios?",
                                   Icon::Question, Buttons::YesNo, 2);
  return respuesta == 1 ? 0 : 1;
}

void w_documentos_contables::close() { Super::close(); }

// --- loading, clearing and starting a document ------------------------------------------

void w_documentos_contables::ue_nuevo() {
  if (wf_preguntar_salvar(false) == -1) return;
  // With neither a header row nor a document type there is nothing to base a new document on, so
  // the user is asked for one. If the type is still empty afterwards, no row is added.
  if (idw_encabezado->RowCount() == 0 && es(is_tipo_documento, "")) {
    TriggerEvent("ue_seleccionar_documento");
    if (es(is_tipo_documento, "")) return;
  }
  is_operacion = "M";
  idw_encabezado->TriggerEvent("ue_agregar_fila");
}

void w_documentos_contables::ue_salvar() { wf_salvar_documento(); }

// Reset drops the rows without moving them to the delete buffer, so clearing the form does not
// delete the stored document at the next save.
void w_documentos_contables::ue_limpiar() {
  idw_encabezado->Reset();
  idw_detalle->Reset();
  idw_cxx_1->Reset();
  idw_cxx_2->Reset();
}

Value w_documentos_contables::wf_llamar_global_1(Value codigo) { return gf_cuenta_contable(codigo); }

// --- unsaved-change check and save prompt ------------------------------------------------

bool w_documentos_contables::wf_hay_cambios() {
  for (DataWindow* lista : listas_del_documento(*this)) {
    // ModifiedCount does not cover the delete buffer, hence the second test: a document whose only
    // change is a removed stored line still counts as changed. A list pointer that is not set is
    // skipped.
    if (lista && (lista->ModifiedCount() > 0 || tiene_borrados_guardados(*lista))) return true;
  }
  return false;
}

// Answers 1 when the caller may go on and -1 when it must stop. Yes goes on only if the save
// succeeds. No depends on cancelar: with false, as ue_nuevo passes, the caller goes on without
// saving; with true it stops.
int w_documentos_contables::wf_preguntar_salvar(bool cancelar) {
  // Text still in an edit field is not yet in the buffer, so it is accepted before looking for
  // changes. A rejected entry stops the caller.
  for (DataWindow* lista : listas_del_documento(*this)) {
    if (lista->AcceptText() == -1) return -1;
  }
  if (!wf_hay_cambios()) return 1;
  const char* pregunta = "Hay cambios que no se han salvado. ¿Desea salvar los cambios en el documento actual?";
  const int respuesta = is_operacion == "M"
                            ? MessageBox("Confirmación", pregunta, Icon::Question, Buttons::YesNo, 1)
                            : gf_pregunta(pregunta, "Si", "No", 1);
  if (respuesta == 1) {
    if (wf_salvar_documento()) return 1;
    MessageBox("Error", "No se pudo salvar el documento actual");
    return -1;
  }
  return cancelar ? -1 : 1;
}

Value w_documentos_contables::wf_tipo_documento() { return is_tipo_documento; }

int w_documentos_contables::wf_llamar_global_2(Value titulo, Value texto) {
  MessageBox(titulo.to_display(), texto.to_display());
  return 1;
}

// Fills the four lists from one document id, then configures the form by the type in the header
// row, which is why the header has to be retrieved first. The result is 1 even when no document
// was found.
int w_documentos_contables::wf_cargar_documento(Value id) {
  idw_encabezado->Retrieve(id);
  idw_detalle->Retrieve(id);
  idw_cxx_1->Retrieve(id, 1);
  idw_cxx_2->Retrieve(id, 2);
  // Without a header row the form keeps the configuration it has.
  if (idw_encabezado->RowCount() >= 1) {
    wf_configurar_tipo_documento(idw_encabezado->GetItemString(1, "idf_documento"));
  }
  dw_4->TriggerEvent("ue_change_hint");
  return 1;
}

// --- saving a document -------------------------------------------------------------------

bool w_documentos_contables::lista_cuadra(const Value& clase, DataWindow& lista, const Value& total,
                                          const char* titulo, const char* nombre_lista) {
  // Only a class whose second character is "A" requires the applied sum to match the document; for
  // other classes the check passes at once.
  if (!es(Mid(clase, 2, 1), "A")) return true;
  Value aplicado(Decimal(0));
  // The sum is read from the last row; an empty list or a null sum counts as 0. With a total of
  // 100 and 80 applied, the difference of 20 leads to the question.
  if (lista.RowCount() > 0) aplicado = decimal_o_cero(lista.GetItemDecimal(lista.RowCount(), "suma_aplicaciones"));
  if (Abs(total - aplicado).as_decimal().is_zero()) return true;
  const std::string texto = "El total del documento (" + String(total, "0.00").as_string() +
                            ") no coincide con el total abonado " + nombre_lista + " (" +
                            String(aplicado, "0.00").as_string() + ") ¿Está seguro que desea grabar la información?";
  // A mismatch is a warning, not a refusal: the save goes on unless the user answers No, which is
  // the default button.
  return MessageBox(titulo, texto, Icon::Question, Buttons::YesNo, 2) != 2;
}

// Checks first and writes afterwards. False means that nothing was committed, whether because of a
// rejected entry, a failed check, a No from the user or a database error.
bool w_documentos_contables::wf_salvar_documento() {
  for (DataWindow* lista : listas_del_documento(*this)) {
    if (lista->AcceptText() == -1) return false;
  }
  Transaction& transaccion = gnv_transaccion.of_transaccion();
  // A statement of the save that failed outside the DataWindows' updates: nothing stays
  // in the database and the user sees the database's reason.
  auto fallar = [&transaccion] {
    // The message is copied before the ROLLBACK, since that statement reports its own outcome in
    // the same transaction object.
    const std::string error = transaccion.SQLErrText;
    transaccion.ROLLBACK();
    MessageBox("Error", error);
    return false;
  };

  // Stays 0 when there is no header row or its valor is null; the application lists are then
  // compared with 0.
  Value total(Decimal(0));
  if (idw_encabezado->RowCount() == 1) {
    // The status New means that the row was inserted but no value has been set in it.
    if (idw_encabezado->GetItemStatus(1, 0, DWBuffer::Primary) == DWItemStatus::New) {
      MessageBox("Alerta", "No puedo continuar.  El registro del documento está vacío");
      return false;
    }
    total = decimal_o_cero(idw_encabezado->GetItemDecimal(1, "valor"));
  }

  if (idw_encabezado->RowCount() >= 1) {
    // Removes blank journal lines that were never filled in. The loop runs from the end because
    // DeleteRow moves the later rows up, which would make a forward loop skip a line.
    for (int64_t fila = idw_detalle->RowCount(); fila >= 1; --fila) {
      if (idw_detalle->GetItemStatus(fila, 0, DWBuffer::Primary) == DWItemStatus::New) idw_detalle->DeleteRow(fila);
    }
    if (idw_detalle->RowCount() >= 1) {
      // Rounding to two decimals comes before the test: a difference of 0.004 becomes 0.00 and
      // passes, while 0.006 becomes 0.01 and stops the save. A null difference passes.
      const Value diferencia = Round(idw_detalle->GetItemDecimal(idw_detalle->RowCount(), "por_aplicar_cargos"), 2);
      if (!diferencia.is_null() && diferencia.as_decimal().abs() >= *Decimal::parse("0.01")) {
        MessageBox("Error", "El asiento contable no cuadra. No se han salvado los cambios");
        return false;
      }
    }
    // Only a header without a number draws one, so saving a stored document again keeps its
    // secuencia.
    if (idw_encabezado->GetItemNumber(1, "secuencia").is_null()) {
      // The document is not stored without its number: a failed read fails the save.
      const Value secuencia = gf_siguiente_secuencia(is_periodo, transaccion);
      if (secuencia.is_null()) return fallar();
      idw_encabezado->SetItem(1, "secuencia", secuencia);
    }
  }

  // cantidad must be debe - haber, nulls counted as 0; a line without any amount is
  // left alone.
  for (int64_t fila = 1; fila <= idw_detalle->RowCount(); ++fila) {
    const Value debe = idw_detalle->GetItemDecimal(fila, "debe");
    const Value haber = idw_detalle->GetItemDecimal(fila, "haber");
    const Value cantidad = idw_detalle->GetItemDecimal(fila, "cantidad");
    if (debe.is_null() && haber.is_null() && cantidad.is_null()) continue;
    // For example, debe 100 and haber 30 require 70, and a null debe with haber 30 requires -30. A
    // null cantidad is accepted when the expected value is 0.
    const Value esperada = decimal_o_cero(debe) - decimal_o_cero(haber);
    if (compare(decimal_o_cero(cantidad), esperada) == 0) continue;
    idw_detalle->SetItem(fila, "cantidad", esperada);
    MessageBox("Alerta", std::string("He tenido que hacer una corrección que implica que hay que hacer una revisión "
                                     "del programa.\r\n\r\nPor favor reporte a Vantor al correo ") +
                             setting(kCorreoSoporteFabricante).to_display() + " el mensaje");
  }

  // A No here returns before the first Update, but the corrected cantidad and the drawn secuencia
  // stay in the lists.
  if (!lista_cuadra(is_clase_cxx_1, *idw_cxx_1, total, "Alerta CxP/C 1", "CxP/C 1")) return false;
  if (!lista_cuadra(is_clase_cxx_2, *idw_cxx_2, total, "Alerta CxP/C 2", "CxP/C 2")) return false;

  for (DataWindow* lista : listas_del_documento(*this)) {
    // The first false skips another AcceptText, already done above; the second keeps the status
    // flags. A failure in any list rolls back the lists written before it.
    if (lista->Update(false, false) == -1) {
      transaccion.ROLLBACK();
      return false;
    }
  }
  // The status flags stay until the COMMIT has succeeded, so a failed save can be
  // repeated and sends the same rows again.
  if (transaccion.COMMIT() != 0) return fallar();
  // Only now do the rows count as stored; without this wf_hay_cambios would still report changes
  // and the next save would send them again.
  for (DataWindow* lista : listas_del_documento(*this)) {
    lista->ResetUpdate();
  }
  return true;
}

// --- applied-document columns of the application lists -------------------------------------

int w_documentos_contables::aplicar_documento(DataWindow& lista, const Value& id, bool informar_error) {
  std::vector<Value> salida;
  const Value entrada[] = {id};
  gnv_transaccion.of_transaccion().run("documento_aplicado", entrada, &salida);
  const Transaction& transaccion = gnv_transaccion.of_transaccion();
  // This test must come before salida is read, as only a successful query is sure to have filled
  // it. No row found also gives a nonzero code.
  if (transaccion.SQLCode != 0) {
    if (informar_error) MessageBox("Error", transaccion.SQLErrText);
    return -1;
  }
  const int64_t fila = lista.GetRow();
  const Value serie = salida[0].is_null() ? Value("") : salida[0];
  const Value& numero = salida[1];
  // Series "A" and number 15 show as "A-15"; an empty or null series leaves just the number,
  // without a dash.
  const Value texto = es(serie, "") ? numero : serie + Value("-") + numero;
  lista.SetItem(fila, "serie_y_numero", texto);
  lista.SetItem(fila, "aplicado_valor", salida[4]);
  lista.SetItem(fila, "aplicado_descripcion", salida[2]);
  lista.SetItem(fila, "idf_documento_aplicado", id);
  return 1;
}

// A failed lookup in list 1 gives only the -1, whereas list 2 also shows the database's message.
int w_documentos_contables::wf_aplicar_documento_cxx_1(Value id) { return aplicar_documento(*idw_cxx_1, id, false); }

int w_documentos_contables::wf_aplicar_documento_cxx_2(Value id) { return aplicar_documento(*idw_cxx_2, id, true); }

}  // namespace tq5
