/*
 * Runs the lists below a document's header: the journal lines, the two lists of receivable/payable
 * applications and the tab control that holds the latter. A key arrives at ue_tecla, which looks
 * at the current column and either edits the row or sends an event to the window. Amounts end in
 * itemchanged, which derives the other columns of the row. The lists share state through the
 * window: the active list, the keyboard mark in is_operacion and the session stamp. New rows get
 * their values from column initials, which must be set before the row is inserted.
 */
#include "tq5win02/document/lines/w_documentos_contables_listas.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/teclas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::tabular;
using documento::vacio;

namespace {

constexpr const char* kLookupCuentas = "ws_cuentas_contables";
constexpr const char* kLookupCuentasRecomendadas = "ws_cuentas_contables_recomendadas";
constexpr const char* kLookupCuentasPanel = "ws_cuentas_para_panel";
constexpr const char* kLookupDocumentosConSaldo = "ws_documentos_cxx_con_saldo";

constexpr const char* kPorFavorGrabe = "Por favor grabe o elimine para poder agregar una fila";

// The control must already sit in a w_documentos_contables: the cast is to a reference and throws
// std::bad_cast for a window of any other class.
w_documentos_contables& ventana_de(const PowerObject& control) {
  return dynamic_cast<w_documentos_contables&>(*control.owner_window());
}

// A null counts as false here, so a caller to whom "unknown" matters has to test for null first,
// as the summary account check does.
bool verdadero(const Value& v) { return !v.is_null() && v.as_bool(); }

// Lets amounts be added or compared without null tests: callers pass 0 for a missing amount and 1
// for a missing exchange rate.
Decimal decimal_o(const Value& v, Decimal por_defecto) { return v.is_null() ? por_defecto : v.as_decimal(); }

// "columna.initial='valor'" with the value as a literal; a null value leaves the
// initial value the column had.
void fijar_inicial(DataWindow& dw, std::string_view columna, const Value& valor) {
  if (valor.is_null()) return;
  dw.Modify(std::string(columna) + ".initial='" + lit(valor) + "'");
}

// The list's background colour, written as its decimal digits; a null colour leaves
// the definition's own.
void colorear(DataWindow& dw, const Value& color) {
  if (color.is_null()) return;
  dw.Modify("datawindow.color='" + String(color).as_string() + "'");
}

// F4 / gray plus: a new document unless the header's row holds changes.
void pedir_nuevo_documento(w_documentos_contables& w, bool desde_teclado) {
  DataWindow& encabezado = *w.idw_encabezado;
  const int64_t fila = encabezado.GetRow();
  if (fila > 0) {
    // Column 0 asks for the status of the row as a whole and not of one column.
    const DWItemStatus estado = encabezado.GetItemStatus(fila, 0, DWBuffer::Primary);
    // New is an inserted row nobody has filled in and NotModified a retrieved one without edits;
    // either can be left behind. The other two states hold unsaved work, so the user must save or
    // delete first.
    if (estado != DWItemStatus::New && estado != DWItemStatus::NotModified) {
      MessageBox("Error", kPorFavorGrabe);
      return;
    }
  }
  // "T" marks a keyboard operation. The delete handlers read it to choose between gf_pregunta and
  // an ordinary message box.
  if (desde_teclado) w.is_operacion = "T";
  // Posted, so the header gets its new row after the key handler of this list has finished.
  encabezado.PostEvent("ue_agregar_fila");
}

}  // namespace

// --- tab control ---------------------------------------------------------------------

void w_documentos_contables_tab_cxx::selectionchanged(int, int) {
  w_documentos_contables& w = ventana_de(*this);
  // The page is asked of the control and the event's arguments are ignored. Each of the two pages
  // hands the focus to its own list, whose getfocus then records it as active.
  const int pagina = SelectedTab();
  if (pagina == 1) {
    w.idw_cxx_1->SetFocus();
  } else if (pagina == 2) {
    w.idw_cxx_2->SetFocus();
  }
}

// =====================================================================================
// Journal lines
// =====================================================================================

TQ5_HANDLERS(w_documentos_contables_detalle, TQ5_ON(ue_agregar_fila), TQ5_ON(ue_set_cuenta),
             TQ5_ON(ue_eliminar_fila))

w_documentos_contables& w_documentos_contables_detalle::ventana() const { return ventana_de(*this); }

// --- new, edited and deleted lines ------------------------------------------------------

void w_documentos_contables_detalle::ue_agregar_fila() {
  // Adds a line that starts with the description of the last line or, if there is none, of the
  // header. The values go in as column initials before InsertRow, because a row copies them when
  // it is created; they also leave the row's status at New, so an untouched line can be told from
  // an edited one.
  w_documentos_contables& w = ventana();
  DataWindow& encabezado = *w.idw_encabezado;
  const int64_t n = RowCount();
  Value descripcion = n > 0 ? GetItemString(n, "descripcion") : encabezado.GetItemString(1, "descripcion");
  // The initial outlives the row. Passing a null would keep the text set for an earlier line, so
  // the first line is given an explicit blank.
  if (n == 0 && descripcion.is_null()) descripcion = "";
  fijar_inicial(*this, "descripcion", descripcion);
  const Value documento = encabezado.GetItemString(1, "id_documento_contable");
  // Needs a fresh id at each call, since the initial of the previous line is still set on the
  // column.
  fijar_inicial(*this, "id_detalle_de_diario", gf_nuevo_id());
  fijar_inicial(*this, "idf_documento_contable", documento);
  // Before the window's first new document there is no session stamp.
  if (!w.is_marca_sesion.empty()) fijar_inicial(*this, "marca_de_tiempo", Value(w.is_marca_sesion));
  // Row 0 asks for an insert at the end; the result is the number of the new row.
  const int64_t fila = InsertRow(0);
  SetRow(fila);
  ScrollToRow(fila);
  // Posted so that it runs last: the Enter handlers add a line and then step as Tab does, and the
  // cursor must still finish on cuenta.
  PostEvent("ue_set_cuenta");
}

void w_documentos_contables_detalle::ue_set_cuenta() { SetColumn("cuenta"); }

// Deletes the current line after one or two questions. A line from an earlier session is refused
// if the document is locked and otherwise gets a question of its own first; then the general
// question follows for every line.
void w_documentos_contables_detalle::ue_eliminar_fila() {
  w_documentos_contables& w = ventana();
  const int64_t fila = GetRow();
  if (fila == 0) return;
  const Value marca = GetItemString(fila, "marca_de_tiempo");
  const Value cuenta = GetItemString(fila, "cuenta");
  // The account is shown through the company mask; a null account is treated as blank text, so
  // that the question does not turn null with it.
  const Value codigo = String(LongLong(cuenta.is_null() ? Value("") : cuenta), gs_mascara_cuenta);
  const bool desde_teclado = w.is_operacion == "T";

  const std::string m = marca.is_null() ? std::string() : marca.as_string();
  // A line without a stamp counts as one from an earlier session here. While the window has no
  // stamp of its own, the test is skipped altogether.
  if (!w.is_marca_sesion.empty() && m != w.is_marca_sesion) {
    if (es(w.is_bloqueo_sesion, "1")) {
      MessageBox("Alerta",
                 "Este documento está configurado para que no se modifique el asiento contable de sesiones "
                 "anteriores");
      return;
    }
    const char* previa = "Este detalle contable fue ingresado en una sesión previa.  ¿Está seguro que desea borrarlo?";
    // Both forms of the question answer 2 for No and have No as default, so a plain Enter keeps
    // the line.
    const int respuesta = desde_teclado ? gf_pregunta(previa, "Si", "No", 2)
                                        : MessageBox("Alerta", previa, Icon::Question, Buttons::YesNo, 2);
    if (respuesta == 2) return;
  }
  const Value pregunta = Value("¿Está seguro que desea borrar el detalle contable asociado a la cuenta ") + codigo;
  const int respuesta =
      desde_teclado ? gf_pregunta(pregunta, "Si", "No", 2)
                    : MessageBox("Borrar detalle contable", pregunta.to_display(), Icon::Information, Buttons::YesNo, 2);
  if (respuesta == 2) return;
  // The row moves to the delete buffer; the database row goes when the list is next updated.
  DeleteRow(fila);
}

// Checks the value just typed and fills the columns that depend on it. A return of 1 rejects the
// value and keeps the cursor in the cell, 0 accepts it.
long w_documentos_contables_detalle::itemchanged(int64_t row, std::string dwo, std::string data) {
  Super::itemchanged(row, dwo, data);
  w_documentos_contables& w = ventana();
  // Column and row come from the control and not from the arguments, so the handler also works
  // when the amount helpers fire the event themselves.
  const std::string columna = GetColumnName();
  const int64_t fila = GetRow();
  const Value marca = GetItemString(fila, "marca_de_tiempo");

  if (columna == "debe" || columna == "haber") {
    // Unlike in the delete, a line without a stamp does not count as belonging to another session
    // and stays editable.
    const bool otra_sesion = !marca.is_null() && !w.is_marca_sesion.empty() && marca.as_string() != w.is_marca_sesion;
    if (es(w.is_bloqueo_sesion, "1") && otra_sesion) {
      // The row still holds the old amount while the cell shows the new one, so the text can be
      // put back: 120.5 returns as "120.50".
      const Value antes = GetItemDecimal(fila, columna);
      // A null amount shows as an empty edit.
      SetText(antes.is_null() ? std::string() : String(antes, "0.00").as_string());
      MessageBox("Error",
                 "La configuración de este documento no permite modificaciones una vez que se grabó en una sesión "
                 "anterior");
      return 1;
    }
  }
  if (columna == "haber") {
    const Value monto = Dec(Value(GetText()));
    // cantidad is the signed amount of the line and only one side may be filled: a credit of 250
    // gives cantidad -250 and a null debe, a debit of 250 gives cantidad 250 and a null haber.
    SetItem(fila, "cantidad", monto * Value(-1));
    SetItem(fila, "debe", Value::null(ValueType::Decimal));
  }
  if (columna == "debe") {
    const Value monto = Dec(Value(GetText()));
    SetItem(fila, "cantidad", monto);
    SetItem(fila, "haber", Value::null(ValueType::Decimal));
  }
  if (columna == "cuenta") {
    const Value codigo = Trim(Value(GetText()));
    // Turns the typed code into the account's id; a null means that no such account was found, and
    // the value is rejected.
    const Value id = w.wf_llamar_global_1(codigo);
    if (id.is_null()) {
      w.wf_llamar_global_2("Cuenta contable",
                           Value("No encuentro la cuenta ") + String(codigo, Value(w.is_formato_cuenta)));
      return 1;
    }
    const Value totalizadora = gf_cuenta_totalizadora(gs_empresa, codigo, gs_mascara_cuenta);
    // Whether it is a summary account is unknown when the read failed: not taken.
    if (totalizadora.is_null()) {
      w.wf_llamar_global_2("Error", Value(gnv_transaccion.of_transaccion().SQLErrText));
      return 1;
    }
    if (verdadero(totalizadora)) {
      w.wf_llamar_global_2("Cuenta contable", Value("La cuenta contable ") + gf_formato_cuenta(codigo, gs_mascara_cuenta) +
                                                  Value(" es totalizadora. No se puede utilizar en detalles contables"));
      return 1;
    }
    // cuenta keeps the code the user typed and cuenta_contable the id. It is set only after all
    // the checks, so a rejected code leaves the earlier id in place.
    SetItem(fila, "cuenta_contable", id);
  }
  return 0;
}

long w_documentos_contables_detalle::itemerror(int64_t row, std::string dwo, std::string data) {
  Super::itemerror(row, dwo, data);
  // Rejects the value without the control's own error box, as itemchanged has already told the
  // user why.
  return 1;
}

// --- set-up, focus and linked windows ------------------------------------------------------

void w_documentos_contables_detalle::constructor() {
  Super::constructor();
  SetTransObject(&gnv_transaccion.of_transaccion());
  colorear(*this, gl_color_fondo);
  // The mask of the current company shapes the cell, so codes are typed in the same form in which
  // the messages show them.
  Modify("cuenta.editmask.mask='" + lit(gs_mascara_cuenta) + "'");
  ventana().wf_proteger_existentes_3(*this, "cuenta");
}

void w_documentos_contables_detalle::itemfocuschanged(int64_t row, std::string dwo) {
  Super::itemfocuschanged(row, dwo);
  if (row == 0) return;
  ventana().st_campo->Text("det." + dwo);
}

void w_documentos_contables_detalle::getfocus() {
  Super::getfocus();
  w_documentos_contables& w = ventana();
  // 2 marks the journal lines as the active list; the application lists write 3 and 4 in the same
  // field.
  w.ii_dw_activo = 2;
  if (w.wf_tiene_reversion()) {
    Modify("descripcion.protect='1'");
    // The part after the tab is evaluated for each row. In a reversal a line with debe 100 and a
    // null haber leaves debe open and protects haber: the amount may change, but not the side.
    Modify("debe.protect='1'\tif (isnull(haber),0,1)");
    Modify("haber.protect='1'\tif (isnull(debe),0,1)");
  } else {
    // Protection set for a reversal stays on the control, so it has to be lifted when another
    // document is shown.
    Modify("descripcion.protect='0'");
    Modify("debe.protect='0'");
    Modify("haber.protect='0'");
  }
  if (GetRow() == 0) {
    // An empty list gets its first line on entry, but only under a header row, in state "1" and
    // outside a reversal.
    if (w.idw_encabezado->GetRow() == 1 && w.wf_estado_es("1") && !w.wf_tiene_reversion()) {
      TriggerEvent("ue_agregar_fila");
    }
    return;
  }
  DataWindow& detalle = *w.idw_detalle;
  const int64_t n = detalle.RowCount();
  // The balance still open is read on the last row. Null or zero means that there is nothing left
  // to distribute, so no line is offered.
  const Value pendiente = detalle.GetItemDecimal(n, "por_aplicar_cargos");
  if (pendiente.is_null() || pendiente.as_decimal().is_zero()) return;
  const Decimal debe = decimal_o(detalle.GetItemDecimal(n, "debe"), 0);
  const Decimal haber = decimal_o(detalle.GetItemDecimal(n, "haber"), 0);
  // A last line without an amount is still waiting to be filled, so no second one is added. With a
  // single line of debe 100, the balance is open and the line is used, so a new line follows.
  if (!(debe + haber).is_zero() && !w.wf_tiene_reversion()) PostEvent("ue_agregar_fila");
}

void w_documentos_contables_detalle::losefocus() {
  Super::losefocus();
  // Moves the text still in the cell to the row, through itemchanged, so that whatever takes the
  // focus works with the typed value.
  AcceptText();
}

long w_documentos_contables_detalle::clicked(int xpos, int ypos, int64_t row, std::string dwo) {
  Super::clicked(xpos, ypos, row, dwo);
  if (row <= 0) return 0;
  // The clicked row becomes current first, so the panel opened below finds the list on that row.
  SetRow(row);
  if (KeyDown(Key::Shift) && (dwo == "compute_izq" || dwo == "compute_der")) {
    // Clears the text of an earlier exchange before the list itself is passed to the panel as
    // parameter.
    Message().StringParm = "";
    OpenWithParm(kLookupCuentasPanel, *this);
  }
  return 0;
}

long w_documentos_contables_detalle::buttonclicked(int64_t row, long actionreturncode, std::string dwo) {
  Super::buttonclicked(row, actionreturncode, dwo);
  if (row == 0 || dwo != "b_relacionados") return 0;
  const Value id = GetItemString(row, "id_detalle_de_diario");
  // The related detail opens as a sheet, which needs a frame around the document window; without a
  // frame, or for a line without id, the button does nothing.
  Window* marco = ventana().ParentWindow();
  if (id.is_null() || marco == nullptr) return 0;
  OpenSheetWithParm(kVentanaDetalleRelacionado, id, *marco);
  return 0;
}

// --- keyboard map ------------------------------------------------------------------------

void w_documentos_contables_detalle::paso_tab() { tabular(*this); }

long w_documentos_contables_detalle::enter_en_haber() {
  if (GetRow() == RowCount()) {
    // The new line becomes the current row, which would drop the typed amount: it is
    // accepted first, as the Tab would have.
    if (AcceptText() == -1) return 1;
    TriggerEvent("ue_agregar_fila");
  }
  paso_tab();
  return 1;
}

// Enter on an empty debe clears the stored debit, if there is one, and steps on towards haber.
// With an amount it completes the line and, on the last row, opens the next one.
long w_documentos_contables_detalle::enter_en_debe(int64_t fila) {
  if (GetText().empty()) {
    if (!GetItemNumber(fila, "debe").is_null()) SetItem(fila, "debe", Value::null(ValueType::Decimal));
    paso_tab();
    return 1;
  }
  const Value monto = Dec(Value(GetText()));
  const Decimal cantidad = decimal_o(GetItemDecimal(GetRow(), "cantidad"), 0);
  // A line that already carries an amount is rewritten at once. Typing 50 over haber 80, with
  // cantidad -80, gives debe 50, cantidad 50 and a null haber. On a line without an amount yet,
  // itemchanged does this when the text is accepted.
  if (cantidad.abs() >= *Decimal::parse("0.01")) {
    SetItem(fila, "debe", monto);
    SetItem(fila, "cantidad", monto);
    SetItem(fila, "haber", Value::null(ValueType::Decimal));
  }
  // The text must be accepted before the new row becomes current, as in haber, or the amount would
  // be lost.
  if (fila == RowCount()) {
    if (AcceptText() == -1) return 1;
    TriggerEvent("ue_agregar_fila");
  }
  paso_tab();
  return 1;
}

void w_documentos_contables_detalle::buscar_cuenta(bool recomendada, const Value& nit) {
  w_documentos_contables& w = ventana();
  // The lookups read the message object's text as their parameter: nothing of an
  // earlier exchange may reach them.
  Message().StringParm = "";
  if (recomendada) {
    str_cuenta_recomendada parametro;
    parametro.id_tipo_documento = w.is_tipo_documento;
    parametro.nit_documento = nit;
    OpenWithParm(kLookupCuentasRecomendadas, parametro);
  } else {
    Open(kLookupCuentas);
  }
  // The lookup hands its choice back through the message object's text; a blank one leaves the
  // line as it was.
  const Value cuenta = Message().StringParm;
  if (vacio(cuenta)) return;
  SetItem(GetRow(), "cuenta", cuenta);
  // SetItem does not run itemchanged. Posting the event makes the chosen code pass the same checks
  // as a typed one and fills cuenta_contable.
  PostEvent(SystemEvent::ItemChanged);
}

// Fills the current line with the amount that balances the entry, on the side that needs it. An
// open balance of 40 goes to haber as 40.00, and one of -25 goes to debe as 25.00.
void w_documentos_contables_detalle::monto_de_cuadre() {
  const Value pendiente = GetItemDecimal(RowCount(), "por_aplicar_cargos");
  const bool a_haber = !pendiente.is_null() && pendiente.as_decimal() > Decimal(0);
  const std::string destino = a_haber ? "haber" : "debe";
  const Value monto = Abs(pendiente);
  // The column has to change first, because SetText writes to the current cell and itemchanged
  // reads that cell to set cantidad and clear the other side.
  SetColumn(destino);
  SetText(monto.is_null() ? std::string() : String(monto, "0.00").as_string());
  SetItem(GetRow(), destino, monto);
  TriggerEvent(SystemEvent::ItemChanged);
}

// Writes the header's amount, without its sign, in the given side of the current line. A null
// amount becomes 0.00, and itemchanged then derives cantidad as for a typed value.
void w_documentos_contables_detalle::monto_del_documento(const std::string& columna) {
  DataWindow& encabezado = *ventana().idw_encabezado;
  const Value valor = encabezado.GetItemDecimal(encabezado.GetRow(), "valor");
  const Value monto(decimal_o(valor, 0).abs());
  SetColumn(columna);
  SetText(String(monto, "0.00").as_string());
  SetItem(GetRow(), columna, monto);
  TriggerEvent(SystemEvent::ItemChanged);
}

long w_documentos_contables_detalle::ue_tecla(int key, int keyflags) {
  w_documentos_contables& w = ventana();
  const int64_t fila = GetRow();
  const std::string columna = GetColumnName();
  const Value nit = w.idw_encabezado->GetItemString(1, "nit");
  const bool en_monto = columna == "debe" || columna == "haber";

  // The flags are compared as a whole, so a combination such as Ctrl+Shift falls through all the
  // branches and does nothing here.
  if (keyflags == keyflags::None) {
    if (key == vk::Enter) {
      if (columna == "haber") return enter_en_haber();
      if (columna == "debe") return enter_en_debe(fila);
      // In the other columns Enter steps like Tab; only the two amount columns may add a line.
      paso_tab();
      return 1;
    }
    if (key == vk::F2 && columna == "cuenta") buscar_cuenta(false, nit);
    if (key == vk::F4 || key == vk::Add) pedir_nuevo_documento(w, true);
    // Plain F5 proposes the balancing amount; with Shift it takes the amount of the document.
    if (KeyDown(Key::F5) && en_monto) monto_de_cuadre();
    // Posted events run after this handler has returned, triggered ones inside it. Closing with
    // Ctrl+Q is posted for that reason: the window must not go while its list is still handling
    // the key.
    if (key == vk::F6) w.PostEvent("ue_anular");
    if (key == vk::F7) w.TriggerEvent("ue_plantilla_aplicar");
    if (KeyDown(Key::F9)) w.TriggerEvent("ue_seleccionar_documento");
    if (key == vk::F11) w.PostEvent("ue_Salvar");
    if (key == vk::F12) w.PostEvent("ue_imprimir");
  } else if (keyflags == keyflags::Shift) {
    if (key == vk::F5 && en_monto) monto_del_documento(columna);
    if (key == vk::F7) w.TriggerEvent("ue_plantilla_guardar");
  } else if (keyflags == keyflags::Control) {
    if (key == vk::F2 && columna == "cuenta") buscar_cuenta(true, nit);
    documento::presionar_boton_del_digito(*w.uo_botones, key);
    if (key == vk::Subtract) {
      // Must be set before the event, which reads it to ask through gf_pregunta instead of a
      // message box.
      w.is_operacion = "T";
      TriggerEvent("ue_eliminar_fila");
    }
    if (key == vk::B) {
      w.TriggerEvent("ue_cambio_version_cxx");
      return 0;
    }
    if (key == vk::PageDown) {
      w.TriggerEvent("ue_documento_proximo");
      return 0;
    }
    if (key == vk::PageUp) {
      w.TriggerEvent("ue_documento_anterior");
      return 0;
    }
    if (key == vk::Q) w.PostEvent("ue_cerrar");
    if (key == vk::S) {
      w.PostEvent("ue_Salvar");
      return 0;
    }
    if (key == vk::F) {
      w.TriggerEvent("ue_fel");
      return 0;
    }
    if (key == vk::F1 && fila != 0) {
      // Shows the line's integration reference, if it has one; a null gives no box.
      const Value referencia = GetItemString(fila, "idf_master_integracion");
      if (!referencia.is_null()) MessageBox("Master Integracion", referencia.as_string());
    }
  }
  return 0;
}

// =====================================================================================
// Receivable/payable application lists
// =====================================================================================

TQ5_HANDLERS(w_documentos_contables_cxx, TQ5_ON(ue_agregar_fila), TQ5_ON(ue_set_documento),
             TQ5_ON(ue_eliminar_fila))
TQ5_HANDLERS(w_documentos_contables_dw_cxx_1)
TQ5_HANDLERS(w_documentos_contables_dw_cxx_2)

w_documentos_contables& w_documentos_contables_cxx::ventana() const { return ventana_de(*this); }

void w_documentos_contables_cxx::constructor() {
  w_documentos_contables& w = ventana();
  (lista_ == 1 ? w.idw_cxx_1 : w.idw_cxx_2) = this;
  SetTransObject(&gnv_transaccion.of_transaccion());
  colorear(*this, gl_color_cxx);
  // Each new row carries the number of its list in cxx, which keeps the rows of the two lists
  // apart.
  Modify(lista_ == 1 ? "cxx.initial='1'" : "cxx.initial='2'");
}

void w_documentos_contables_cxx::getfocus() {
  w_documentos_contables& w = ventana();
  // 3 is list 1 and 4 is list 2. As with the journal lines, an empty list opens its first row by
  // itself, under the same conditions.
  w.ii_dw_activo = lista_ == 1 ? 3 : 4;
  if (GetRow() == 0 && w.idw_encabezado->GetRow() == 1 && w.wf_estado_es("1") && !w.wf_tiene_reversion()) {
    TriggerEvent("ue_agregar_fila");
  }
}

// Works like the journal's version, with initials first and then the insert, but the rows carry no
// session stamp. The document that applies the amount goes to idf_documento_aplicacion.
void w_documentos_contables_cxx::ue_agregar_fila() {
  DataWindow& encabezado = *ventana().idw_encabezado;
  const int64_t n = RowCount();
  Value descripcion = n > 0 ? GetItemString(n, "descripcion") : encabezado.GetItemString(1, "descripcion");
  if (n == 0 && descripcion.is_null()) descripcion = "";
  fijar_inicial(*this, "descripcion", descripcion);
  const Value documento = encabezado.GetItemString(1, "id_documento_contable");
  fijar_inicial(*this, "id_aplicacion", gf_nuevo_id());
  fijar_inicial(*this, "idf_documento_aplicacion", documento);
  const int64_t fila = InsertRow(0);
  SetRow(fila);
  ScrollToRow(fila);
  PostEvent("ue_set_documento");
}

void w_documentos_contables_cxx::ue_set_documento() { SetColumn("serie_y_numero"); }

void w_documentos_contables_cxx::ue_eliminar_fila() {
  const int64_t fila = GetRow();
  if (fila == 0) return;
  const Decimal valor = decimal_o(GetItemDecimal(fila, "valor"), 0);
  // A row without a positive amount goes without a question. Otherwise the amount is named in it:
  // 1234.5 reads "1,234.50".
  if (valor > Decimal(0)) {
    const std::string pregunta = "¿Está seguro que desea borrar el detalle de aplicación por " +
                                 String(Value(valor), "###,###,##0.00").as_string();
    const int respuesta = ventana().is_operacion == "T" ? gf_pregunta(pregunta, "Si", "No", 2)
                                                        : MessageBox("Borrar detalle de aplicación", pregunta,
                                                                     Icon::Exclamation, Buttons::YesNo, 2);
    if (respuesta == 2) return;
  }
  DeleteRow(fila);
}

long w_documentos_contables_cxx::itemchanged(int64_t, std::string, std::string) {
  const std::string columna = GetColumnName();
  const int64_t fila = GetRow();
  if (fila == 0) return 0;
  Decimal cantidad;
  Decimal tasa;
  if (columna == "tasa_de_cambio") {
    cantidad = decimal_o(GetItemDecimal(fila, "cantidad_aplicacion"), 0);
    tasa = Dec(Value(GetText())).as_decimal();
  } else if (columna == "cantidad_aplicacion") {
    tasa = decimal_o(GetItemDecimal(fila, "tasa_de_cambio"), 1);
    // A null or near-zero rate counts as 1, so a quantity of 50 without a rate gives a valor of
    // 50.00 and not zero.
    if (tasa.abs() < *Decimal::parse("0.01")) tasa = 1;
    cantidad = Dec(Value(GetText())).as_decimal();
  } else {
    return 0;
  }
  SetItem(fila, "valor", Value((cantidad * tasa).round(2)));
  return 0;
}

void w_documentos_contables_cxx::itemfocuschanged(int64_t row, std::string dwo) {
  if (row == 0) return;
  ventana().st_campo->Text("abonos." + dwo);
}

// --- keyboard rules of both lists ----------------------------------------------------------

void w_documentos_contables_cxx::paso_tab() { tabular(*this); }

long w_documentos_contables_cxx::enter(const std::string& columna) {
  if (columna != "cantidad_aplicacion") {
    paso_tab();
    return 1;
  }
  // Must come before the status test. It writes valor to the row, which then is no longer New, so
  // a New row below is one without a typed quantity.
  if (!GetText().empty()) TriggerEvent(SystemEvent::ItemChanged);
  if (GetItemStatus(GetRow(), 0, DWBuffer::Primary) == DWItemStatus::New) {
    // Enter on an untouched row means that the list is finished, and the focus goes back to the
    // header.
    ventana().idw_encabezado->PostEvent("ue_enfocar");
  } else if (GetRow() == RowCount()) {
    // The new row becomes current, which would drop the typed quantity: it is
    // accepted first.
    if (AcceptText() == -1) return 1;
    TriggerEvent("ue_agregar_fila");
  } else {
    paso_tab();
  }
  return 1;
}

void w_documentos_contables_cxx::buscar_documento() {
  w_documentos_contables& w = ventana();
  DataWindow& encabezado = *w.idw_encabezado;
  const Value clase = Left(lista_ == 1 ? w.is_clase_cxx_1 : w.is_clase_cxx_2, 1);
  Value fecha = encabezado.GetItemDate(1, "fecha");
  // A null part would turn the whole parameter null, so a missing date is replaced by a far one
  // and a missing NIT by blank text.
  if (fecha.is_null()) fecha = Value(*Date::make(2099, 12, 31));
  Value nit = encabezado.GetItemString(1, lista_ == 1 ? "nit_cxx" : "nit2_cxx");
  if (nit.is_null()) nit = "";
  // One string by position: list number, first letter of the class, ten characters of date, then
  // the NIT. List 1 with class letter P, 2 March 2031 and NIT 555 gives "1P02/03/2031555".
  const Value parametro = Value(lista_ == 1 ? "1" : "2") + clase + String(fecha, "dd/mm/yyyy") + nit;
  OpenWithParm(kLookupDocumentosConSaldo, parametro);
  const Value elegido = Message().StringParm;
  if (vacio(elegido)) return;
  // The choice goes to the window, which has a separate routine for each list; this list does not
  // write the row itself.
  if (lista_ == 1) {
    w.wf_aplicar_documento_cxx_1(elegido);
  } else {
    w.wf_aplicar_documento_cxx_2(elegido);
  }
}

void w_documentos_contables_cxx::nuevo_documento() { pedir_nuevo_documento(ventana(), false); }

// Proposes the quantity for the current row without letting the applied total pass the header's
// amount. With a header of 1000, a sum of 700 and 500 to apply, 1200 is too much, so 300 is left;
// at a rate of 7.5 the quantity is 40.00.
void w_documentos_contables_cxx::monto_pendiente() {
  DataWindow& encabezado = *ventana().idw_encabezado;
  const Value valor(decimal_o(encabezado.GetItemDecimal(encabezado.GetRow(), "valor"), 0));
  const int64_t n = RowCount();
  Value aplicado = GetItemDecimal(n, "aplicado_valor");
  const Value suma = GetItemDecimal(n, "suma_valor");
  Decimal tasa = decimal_o(GetItemDecimal(n, "tasa_de_cambio"), 1);
  if (tasa.abs() < *Decimal::parse("0.01")) tasa = 1;
  // A null sum or amount makes the comparison fail and leaves the amount as it is.
  if (compare(suma + aplicado, valor).value_or(0) > 0) aplicado = valor - suma;
  // The amount is divided by the rate because cantidad_aplicacion is in the other document's
  // currency; itemchanged multiplies it back, 40 x 7.5 = 300.00.
  const Value monto = aplicado / Value(tasa);
  SetColumn("cantidad_aplicacion");
  SetText(monto.is_null() ? std::string() : String(monto, "0.00").as_string());
  SetItem(GetRow(), "cantidad_aplicacion", monto);
  TriggerEvent(SystemEvent::ItemChanged);
}

// --- list 1 ------------------------------------------------------------------------------

long w_documentos_contables_dw_cxx_1::ue_tecla(int key, int keyflags) {
  w_documentos_contables& w = ventana();
  const std::string columna = GetColumnName();
  // Function keys count only without modifiers here, and the Control combinations only with
  // Control alone.
  if (keyflags == keyflags::None) {
    if (key == vk::Enter) return enter(columna);
    if (key == vk::F2 && columna == "serie_y_numero") buscar_documento();
    if (key == vk::F4 || key == vk::Add) nuevo_documento();
    if (KeyDown(Key::F5) && columna == "cantidad_aplicacion") monto_pendiente();
    if (key == vk::F6) w.PostEvent("ue_anular");
    if (key == vk::F7) {
      w.TriggerEvent("ue_plantilla_aplicar");
      return 0;
    }
    if (KeyDown(Key::F9)) w.TriggerEvent("ue_seleccionar_documento");
    if (key == vk::F11) w.PostEvent("ue_Salvar");
    if (key == vk::F12) w.PostEvent("ue_imprimir");
  } else if (keyflags == keyflags::Control) {
    documento::presionar_boton_del_digito(*w.uo_botones, key);
    if (key == vk::Subtract) {
      w.is_operacion = "T";
      TriggerEvent("ue_eliminar_fila");
    }
    if (key == vk::PageDown) {
      w.TriggerEvent("ue_documento_proximo");
      return 0;
    }
    if (key == vk::PageUp) {
      w.TriggerEvent("ue_documento_anterior");
      return 0;
    }
    if (key == vk::Q) w.PostEvent("ue_cerrar");
    // In this list the template is kept with Ctrl+F7; the journal lines and list 2 use Shift+F7.
    if (key == vk::F7) w.TriggerEvent("ue_plantilla_guardar");
    // Saves as F11 does.
    if (key == vk::S) w.PostEvent("ue_Salvar");
  }
  return 0;
}

// --- list 2 ------------------------------------------------------------------------------

long w_documentos_contables_dw_cxx_2::ue_tecla(int key, int keyflags) {
  w_documentos_contables& w = ventana();
  const std::string columna = GetColumnName();
  // Control is read from the keyboard's state and not from keyflags. The tests are not grouped by
  // modifier, so apart from F7 the function keys act here with Shift or Control held too.
  const bool ctrl = KeyDown(Key::Control);
  if (ctrl && key == vk::Subtract) {
    w.is_operacion = "T";
    TriggerEvent("ue_eliminar_fila");
  }
  if (ctrl && key == vk::PageDown) {
    w.TriggerEvent("ue_documento_proximo");
    return 0;
  }
  if (ctrl && key == vk::PageUp) {
    w.TriggerEvent("ue_documento_anterior");
    return 0;
  }
  if (ctrl && key == vk::Q) w.PostEvent("ue_cerrar");
  if (key == vk::Enter) return enter(columna);
  if (key == vk::F2 && columna == "serie_y_numero") buscar_documento();
  if (key == vk::F4 || key == vk::Add) nuevo_documento();
  if (KeyDown(Key::F5) && columna == "cantidad_aplicacion") monto_pendiente();
  if (key == vk::F6) w.PostEvent("ue_anular");
  // F7 is the one key that looks at keyflags, because its two meanings, applying and keeping a
  // template, differ only by Shift.
  if (key == vk::F7 && keyflags == keyflags::None) w.TriggerEvent("ue_plantilla_aplicar");
  if (key == vk::F7 && keyflags == keyflags::Shift) w.TriggerEvent("ue_plantilla_guardar");
  if (KeyDown(Key::F9)) w.TriggerEvent("ue_seleccionar_documento");
  if (key == vk::F11) w.PostEvent("ue_Salvar");
  if (key == vk::F12) w.PostEvent("ue_imprimir");
  return 0;
}

}  // namespace tq5
