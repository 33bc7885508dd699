/*
 * Drives the electronic-invoice window from the caller's DataStore to an accepted or cancelled
 * answer. open() takes the parameter structure and wf_recuperar() copies the kept rows into dw_1,
 * where wf_marcar_estados() sets their status from the booked count. Marking a row copies it into
 * istr_fel, which ue_seleccionar() turns into the answer before moving the list back to the
 * caller. Listing rows enter through agregar_del_listado(), which picks the list and the
 * counterpart. Choices that outlive one opening sit in the class-wide `compartidas`, and a failed
 * count waits in is_error_conteo until informar_conteo() shows it.
 */
#include "tq5ws01/fel/ws_documentos_fel.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"
#include "tq5ws01/fel/fel_comun.h"

namespace tq5::fel {

namespace {

constexpr const char* kListaDefinicion = "dw_documentos_fel";
constexpr const char* kApartadosDefinicion = "dw_documentos_fel_aparte";
const std::string kCarpetaPng = "C:\\Programacion\\Fuentes\\KorvanPCv2\\Graficas\\PNG\\";

// The last document accepted is looked for among the first rows only.
constexpr int64_t kFilasBuscadas = 1000;

}  // namespace

// --- controls ---------------------------------------------------------------------------

TQ5_HANDLERS(ws_documentos_fel_rb_solopendientes)
int ws_documentos_fel_rb_solopendientes::clicked() {
  w_.rb_solopendientes_clicked();
  return 0;
}

TQ5_HANDLERS(ws_documentos_fel_rb_todos)
int ws_documentos_fel_rb_todos::clicked() {
  w_.rb_todos_clicked();
  return 0;
}

// --- the window -----------------------------------------------------------------------------

TQ5_HANDLERS(ws_documentos_fel, TQ5_ON(wf_marcar_estados), TQ5_ON(ue_xml), TQ5_ON(ue_csv), TQ5_ON(ue_xls),
             TQ5_ON(wf_importar_xml), TQ5_ON(wf_importar_csv), TQ5_ON(wf_importar_xls), TQ5_ON(wf_importar_xls_2),
             TQ5_ON(wf_importar_xls_3))
TQ5_REGISTER_CLASS(ws_documentos_fel)

void ws_documentos_fel::create() {
  // The ancestor goes first: dw_1 is its control, and the next line already uses it.
  Super::create();
  dw_1->DataObject(kListaDefinicion);
  st_path = &add_control<StaticText>("st_path");
  dw_2 = &add_control<DataWindow>("dw_2");
  st_1 = &add_control<StaticText>("st_1");
  st_archivo = &add_control<StaticText>("st_archivo");
  rb_solopendientes = &add_control<ws_documentos_fel_rb_solopendientes>("rb_solopendientes", *this);
  rb_todos = &add_control<ws_documentos_fel_rb_todos>("rb_todos", *this);
  rb_comentario = &add_control<RadioButton>("rb_comentario");
  rb_descripcion = &add_control<RadioButton>("rb_descripcion");
  gb_1 = &add_control<GroupBox>("gb_1");
  gb_productos = &add_control<GroupBox>("gb_productos");

  // The window's definition: each option pair lies in its group box, which makes it a
  // group of its own.
  Title("Documentos electrónicos (FEL)");
  dw_2->DataObject(kApartadosDefinicion);
  st_1->Text("Ya operados o con error");
  gb_1->Text("Mostrar");
  // The frame spans X 20 to 440 and Y 520 to 600, so the buttons at X 40 to 220 and 240 to 420, Y
  // 550 to 580, fall inside it. Moving a button out of its frame would break the grouping that
  // makes the pair exclude each other.
  gb_1->X(20), gb_1->Y(520), gb_1->Width(420), gb_1->Height(80);
  rb_solopendientes->Text("Solo pendientes");
  rb_solopendientes->X(40), rb_solopendientes->Y(550), rb_solopendientes->Width(180), rb_solopendientes->Height(30);
  rb_todos->Text("Todos");
  rb_todos->X(240), rb_todos->Y(550), rb_todos->Width(180), rb_todos->Height(30);
  gb_productos->Text("Texto de los productos en");
  gb_productos->X(460), gb_productos->Y(520), gb_productos->Width(420), gb_productos->Height(80);
  rb_comentario->Text("Comentario");
  rb_comentario->X(480), rb_comentario->Y(550), rb_comentario->Width(180), rb_comentario->Height(30);
  rb_comentario->Checked(true);
  rb_descripcion->Text("Descripción");
  rb_descripcion->X(680), rb_descripcion->Y(550), rb_descripcion->Width(180), rb_descripcion->Height(30);
}

void ws_documentos_fel::open() {
  // The last choice is restored before the load, because wf_marcar_estados() drops or keeps booked
  // rows by the same flag.
  rb_solopendientes->Checked(compartidas->sb_solo_pendientes);
  rb_todos->Checked(!compartidas->sb_solo_pendientes);
  const auto* parametro = Message().PowerObjectParm.structure<str_parametro_fel>();
  if (!parametro) throw RuntimeError("Referencia a un objeto que no existe: str_parametro_fel");
  istr_parametro = *parametro;
  // Only the first character counts here: "6|PM-FEL|TD-FEL" gives mode "6".
  is_modo = Left(istr_parametro.parametros, Value(1)).to_display();
  wf_recuperar(istr_parametro.parametros);
  fijar_indicador_fila();
  sle_buscar->SetFocus();
}

void ws_documentos_fel::close() {
  Super::close();
  // Saved for the next opening: kept rows come back without a new import, so wf_recuperar() has to
  // know whether the option group belonged to them.
  compartidas->sb_productos_visible = gb_productos->Visible();
  compartidas->sb_comentario_visible = rb_comentario->Visible();
  compartidas->sb_descripcion_visible = rb_descripcion->Visible();
}

void ws_documentos_fel::wf_recuperar(Value) {
  DataStore& guardados = *istr_parametro.ds_documentos;
  // With nothing kept there is no text to place, so the options are hidden whatever the last
  // opening left, and marking row 0 nulls the key fields of istr_fel.
  if (guardados.RowCount() == 0) {
    mostrar_opciones(false);
    wf_marcar_fila(0);
    return;
  }
  // Copied, not moved: the caller's rows must still be there if the window is cancelled.
  guardados.RowsCopy(1, guardados.RowCount(), DWBuffer::Primary, *dw_1, 1, DWBuffer::Primary);
  dw_1->Sort();
  dw_1->SetRow(guardados.GetRow());
  dw_1->ScrollToRow(guardados.GetRow());
  // Has to run before the search below, since it may delete booked rows and so shift the row
  // numbers that Find returns.
  wf_marcar_estados();

  // The remembered series comes from outside files: it goes into the expression as a
  // quoted literal.
  const Value numero = String(compartidas->sll_ultimo_numero);
  int64_t encontrada = -1;
  if (!numero.is_null()) {
    encontrada = dw_1->Find("serie='" + lit(compartidas->ss_ultima_serie) + "' and numero=" + numero.as_string(), 1,
                            kFilasBuscadas);
  }
  const int64_t filas = dw_1->RowCount();
  if (encontrada > 0) {
    // Work goes on with the document after the last accepted one: found at row 3 of 5, row 4 is
    // marked; found at row 5 of 5, row 5 stays marked. If it was booked meanwhile and only pending
    // ones are shown, it has left the list and row 1 is marked.
    wf_marcar_fila(encontrada == filas ? encontrada : encontrada + 1);
  } else if (filas > 0) {
    wf_marcar_fila(1);
  }
  gb_productos->Visible(compartidas->sb_productos_visible);
  rb_comentario->Visible(compartidas->sb_comentario_visible);
  rb_descripcion->Visible(compartidas->sb_descripcion_visible);
}

void ws_documentos_fel::wf_marcar_fila(int64_t row) {
  if (row >= 1) dw_1->SetRow(row);
  // Row 0 means all rows here, so the old selection is cleared before the single new one is set.
  dw_1->SelectRow(0, false);
  if (row >= 1) dw_1->SelectRow(row, true);
  wf_cambiar_Retorno(row);
}

void ws_documentos_fel::wf_cambiar_Retorno(int64_t row) {
  const int64_t filas = dw_1->RowCount();
  // An empty list nulls only the type and the fields that identify a document; the remaining
  // fields keep their former values, so istr_fel alone does not tell whether a document is marked.
  if (filas == 0) {
    istr_fel.tipo = Value::null(ValueType::String);
    istr_fel.serie = Value::null(ValueType::String);
    istr_fel.numero = Value::null(ValueType::Long);
    istr_fel.nit = Value::null(ValueType::String);
    return;
  }
  // A row outside the list falls back on the current one: in a list of 5, both 0 and 7 read
  // GetRow(). If there is no current row either, istr_fel stays as it was.
  if (row < 1 || row > filas) row = dw_1->GetRow();
  if (row < 1) return;
  istr_fel.fecha = dw_1->GetItemDate(row, "fecha");
  istr_fel.tipo = dw_1->GetItemString(row, "tipo");
  istr_fel.serie = dw_1->GetItemString(row, "serie");
  istr_fel.numero = comun::entero(dw_1->GetItemNumber(row, "numero"));
  istr_fel.nit = dw_1->GetItemString(row, "nit");
  istr_fel.nombre = dw_1->GetItemString(row, "nombre");
  istr_fel.total = dw_1->GetItemDecimal(row, "total");
  istr_fel.iva = dw_1->GetItemDecimal(row, "iva");
  istr_fel.comentario = dw_1->GetItemString(row, "comentario");
  istr_fel.moneda = dw_1->GetItemString(row, "moneda");
  const Value tasa = dw_1->GetItemNumber(row, "tasa_de_cambio");
  istr_fel.tasa_de_cambio = tasa.is_null() ? Value::null(ValueType::Decimal) : Value(tasa.as_decimal());
  istr_fel.procesamiento = dw_1->GetItemString(row, "procesamiento");
  // Only a sale carries an establishment code; for other rows an empty text replaces the code of
  // the row marked before.
  if (comun::es(istr_fel.procesamiento, "V")) {
    istr_fel.sucursal = dw_1->GetItemString(row, "sucursal");
  } else {
    istr_fel.sucursal = Value("");
  }
}

void ws_documentos_fel::ue_cerrar() {
  str_documento_fel cancelado;
  cancelado.elegido = false;
  CloseWithReturn(*this, cancelado);
}

Value ws_documentos_fel::conteo_operados(const Value& serie, const Value& numero) {
  const Value cuenta = gf_documentos_operados(gs_empresa, serie, String(numero));
  // The error text is taken right after the count, before another statement can replace it, and
  // only the first failure is kept, so a list of failing rows leads to one message.
  if (cuenta.is_null() && !is_error_conteo) is_error_conteo = gnv_transaccion.of_transaccion().SQLErrText;
  return cuenta;
}

void ws_documentos_fel::informar_conteo() {
  if (!is_error_conteo) return;
  const std::string error = *is_error_conteo;
  // Cleared before the box opens, so that anything running while it is shown cannot report the
  // same error again.
  is_error_conteo.reset();
  MessageBox("Error", error);
}

// A document whose count failed is neither booked nor pending: it stays in the list,
// marked "ERROR", until a count succeeds.
int ws_documentos_fel::wf_marcar_estados() {
  // Runs from the last row to the first: deleting row r shifts only the rows after it, which are
  // already done.
  for (int64_t r = dw_1->RowCount(); r >= 1; --r) {
    const Value serie = dw_1->GetItemString(r, "serie");
    const Value numero = comun::entero(dw_1->GetItemNumber(r, "numero"));
    const Value cuenta = conteo_operados(serie, numero);
    if (cuenta.is_null()) {
      dw_1->SetItem(r, "estado", "ERROR");
    } else if (comun::operado(cuenta)) {
      if (compartidas->sb_solo_pendientes) {
        dw_1->DeleteRow(r);
      } else {
        dw_1->SetItem(r, "estado", "OPERADO");
      }
    } else {
      dw_1->SetItem(r, "estado", "PENDIENTE");
    }
  }
  informar_conteo();
  return 1;
}

void ws_documentos_fel::ue_seleccionar() {
  // Without a count the duplicate question cannot be skipped: nothing is accepted.
  const Value cuenta = conteo_operados(istr_fel.serie, istr_fel.numero);
  // The list and the window stay as they are, so the user can try again once the count works.
  if (cuenta.is_null()) return informar_conteo();
  if (comun::operado(cuenta) &&
      MessageBox("Duplicado", "¿Está seguro que desea operar este documento aunque esté duplicado?", Icon::Question,
                 Buttons::YesNo, 2) == 2) {
    return;
  }
  str_documento_fel elegido;
  // Taken while the search filter still applies: if it hides all 5 documents, the answer says none
  // was chosen, although the 5 rows return below and go back to the caller.
  elegido.elegido = dw_1->RowCount() != 0;
  elegido.comentario = Value("");
  elegido.descripcion = Value("");
  elegido.fecha = istr_fel.fecha;
  elegido.tipo = istr_fel.tipo;
  elegido.serie = istr_fel.serie;
  elegido.numero = istr_fel.numero;
  elegido.nombre = istr_fel.nombre;
  elegido.nit = istr_fel.nit;
  elegido.total = istr_fel.total;
  elegido.iva = istr_fel.iva;
  elegido.sucursal = istr_fel.sucursal;
  elegido.moneda = istr_fel.moneda;
  elegido.tasa_de_cambio = istr_fel.tasa_de_cambio;
  // The text goes to exactly one of the two fields. With the option group hidden it goes to the
  // comment, whatever the buttons hold.
  if (gb_productos->Visible() && !rb_comentario->Checked()) {
    elegido.descripcion = istr_fel.comentario;
  } else {
    elegido.comentario = istr_fel.comentario;
  }

  // The current row's document is read before the filter is cleared: the rows that
  // come back take places before it, and its number then names another document.
  const int64_t actual = dw_1->GetRow();
  Value serie = Value::null(ValueType::String);
  Value numero = Value::null(ValueType::Long);
  if (actual >= 1 && actual <= dw_1->RowCount()) {
    serie = dw_1->GetItemString(actual, "serie");
    numero = comun::entero(dw_1->GetItemNumber(actual, "numero"));
  }
  // The filter is cleared first, so that a search that hides every row loses none of
  // the documents of this opening.
  dw_1->SetFilter("");
  // SetFilter only stores the expression; the hidden rows return to the primary buffer, the one
  // moved below, when Filter runs.
  dw_1->Filter();
  if (dw_1->RowCount() > 0) {
    DataStore& guardados = *istr_parametro.ds_documentos;
    // Emptied only when there are rows to put in, so accepting with an empty dw_1 leaves the
    // caller's DataStore untouched. Rows of dw_2 are not written back.
    guardados.Reset();
    dw_1->RowsMove(1, dw_1->RowCount(), DWBuffer::Primary, guardados, 1, DWBuffer::Primary);
    if (elegido.elegido) {
      compartidas->ss_ultima_serie = serie;
      compartidas->sll_ultimo_numero = numero;
    }
  }
  CloseWithReturn(*this, elegido);
}

// --- imports: the events of the toolbar's buttons ---------------------------------------------

void ws_documentos_fel::mostrar_opciones(bool visible) {
  gb_productos->Visible(visible);
  rb_comentario->Visible(visible);
  rb_descripcion->Visible(visible);
}

void ws_documentos_fel::ue_xml() {
  const int r = wf_importar_xml();
  informar_conteo();
  if (r == -1) return;
  mostrar_opciones(true);
  // The list was replaced: the marked document is the new list's first one, or none.
  wf_marcar_fila(dw_1->RowCount() > 0 ? 1 : 0);
}

void ws_documentos_fel::ue_csv() {
  const int r = wf_importar_csv();
  informar_conteo();
  if (r == -1) return;
  // Listing rows are inserted without a `comentario`, so there is no product text to place.
  mostrar_opciones(false);
  wf_marcar_fila(dw_1->RowCount() > 0 ? 1 : 0);
}

void ws_documentos_fel::ue_xls() {
  const int r = wf_importar_xls();
  // Comes before the test for -1, because an import that stops halfway may already have asked for
  // counts that failed.
  informar_conteo();
  if (r == -1) return;
  mostrar_opciones(false);
}

// --- toolbar, list and options ------------------------------------------------------------

void ws_documentos_fel::uo_1_constructor() {
  Super::uo_1_constructor();
  uo_1->of_reiniciar_botones(false);
  // The event is given by name as text, so renaming ue_xml, ue_csv or ue_xls means changing it
  // here and in the handler table too.
  uo_1->of_agregar_boton(3, kCarpetaPng + "xml32e.png", "", "ue_xml", "Leer archivos XML");
  uo_1->of_agregar_boton(4, kCarpetaPng + "csv_v3_32e.png", "", "ue_csv", "Leer archivo CSV");
  uo_1->of_agregar_boton(5, kCarpetaPng + "importfromexcel-32e.png", "", "ue_xls", "Leer archivo Excel (XLS)");
}

void ws_documentos_fel::dw_1_constructor() {
  Super::dw_1_constructor();
  // Search columns are expressions that yield text, so dates and amounts are matched as formatted:
  // 5 March 2026 as "05/03/2026", a total of 116 as "116.00".
  wf_agregar_columna_busqueda("string(fecha,'dd/mm/yyyy')");
  wf_agregar_columna_busqueda("serie");
  wf_agregar_columna_busqueda("string(numero)");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("string(total,'0.00')");
  dw_1->SetRowFocusIndicator(1);
}

// Only the flag changes; rows already listed stay until wf_marcar_estados() next runs.
void ws_documentos_fel::rb_solopendientes_clicked() { compartidas->sb_solo_pendientes = rb_solopendientes->Checked(); }

// Reads the other button on purpose: the two exclude each other, so choosing this one leaves that
// one unchecked and the flag false.
void ws_documentos_fel::rb_todos_clicked() { compartidas->sb_solo_pendientes = rb_solopendientes->Checked(); }

// --- listings -----------------------------------------------------------------------------

void ws_documentos_fel::agregar_del_listado(const DocumentoListado& d, const Value& nit_empresa,
                                            ContraparteListado& contraparte) {
  // In mode "0" the issuer decides: for company NIT "4500123K", a document issued by "4500123-k"
  // is a sale and one by "9988776" a purchase. `nit_empresa` must already be in the cleaned form,
  // since only the document's side is cleaned here.
  const bool venta = is_modo == "0" ? comun::es_de_la_empresa(d.nit_emisor, nit_empresa)
                                     : is_modo == "1" || is_modo == "2" || is_modo == "3";
  const bool compra = is_modo == "0" ? !venta : is_modo == "6" || is_modo == "7" || is_modo == "8";
  if (venta) {
    // The counterpart is the other party: the receiver of a sale, the issuer of a purchase. In a
    // mode such as "4" neither branch runs, and the values of the previous call are used again, so
    // the caller must pass the same object for the whole listing.
    contraparte = {d.nit_receptor, d.nombre_receptor, "V"};
  } else if (compra) {
    contraparte = {d.nit_emisor, d.nombre_emisor, "C"};
  }
  const bool es_compra = contraparte.procesamiento == "C";

  const Value cuenta = conteo_operados(d.serie, d.numero);
  // Only a count of exactly 0 leads to dw_1; booked, failed and negative counts go to dw_2. The
  // cast gives both branches one reference type, so the row is inserted into the control itself.
  DataWindow& destino = comun::sin_operar(cuenta) ? static_cast<DataWindow&>(*dw_1) : *dw_2;
  const int64_t fila = destino.InsertRow(0);
  destino.SetItem(fila, "fecha", d.fecha);
  destino.SetItem(fila, "tipo", d.tipo);
  destino.SetItem(fila, "serie", d.serie);
  destino.SetItem(fila, "numero", d.numero);
  destino.SetItem(fila, "total", d.total);
  destino.SetItem(fila, "moneda", d.moneda);
  destino.SetItem(fila, "nit", contraparte.nit);
  destino.SetItem(fila, "nombre", contraparte.nombre);
  destino.SetItem(fila, "iva", d.iva);
  destino.SetItem(fila, "procesamiento", contraparte.procesamiento);
  destino.SetItem(fila, "sucursal",
                  es_compra ? Value::null(ValueType::String) : comun::establecimiento_numerico(d.establecimiento));
  if (comun::operado(cuenta)) destino.SetItem(fila, "estado", "OPERADO");
  // A negative count matches neither status line, so its row stands in dw_2 with no status set
  // here.
  if (cuenta.is_null()) destino.SetItem(fila, "estado", "ERROR");
  if (comun::es(Upper(d.anulado), "SI")) destino.SetItem(fila, "anulado", "SI");
}

}  // namespace tq5::fel
