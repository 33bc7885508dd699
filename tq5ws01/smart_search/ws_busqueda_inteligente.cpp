/*
 * Runs a typed text through up to three database searches, gathers the hits in one list and opens
 * the customer or document of a clicked row. wf_recuperar passes the text to wf_busqueda_maestra,
 * which picks the searches by its first character and turns the rest into a pattern. Each search
 * retrieves into the hidden dw_consultas and appends its rows to dw_1, with "origen" telling the
 * click handlers what a row is. While a search runs, ib_detener carries the request to stop and
 * ib_puede_cerrar blocks closing until terminar_busqueda.
 */
#include "tq5ws01/smart_search/ws_busqueda_inteligente.h"

#include <string_view>
#include <utility>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::smart_search {

namespace {

constexpr const char* kLista = "d_busqueda_inteligente";
constexpr const char* kClientes = "d_busqueda_er_clientes_y_proveedores";
constexpr const char* kDocumentos = "d_busqueda_er_documentos";
constexpr const char* kDetalles = "d_busqueda_er_detalles";
constexpr const char* kTitulo = "Búsqueda inteligente";
constexpr const char* kFormatoFecha = "dd/mm/yyyy";
constexpr const char* kFormatoValor = "###,###,##0.00";

// open puts these names into is_columnas, in this order.
constexpr const char* kColumnas[] = {"origen", "nit",   "tipo",    "documento", "razon_social",
                                     "descripcion", "periodo", "fecha", "valor", "usuario"};

// The characters that SIMILAR TO reads as operators and the pattern escapes.
bool es_operador(std::string_view c) {
  // The size test keeps multi-byte UTF-8 characters such as "Á" from being judged by their first
  // byte.
  return c.size() == 1 && std::string_view("[]()|^-+*%_?{\\").find(c[0]) != std::string_view::npos;
}

// a + b, null when either is.
Value unir(const Value& a, const Value& b) {
  if (a.is_null() || b.is_null()) return Value::null(ValueType::String);
  return Value(a.as_string() + b.as_string());
}

// The document's number as the list shows it: "serie-numero", or the number alone when
// there is no series (null, empty or blanks).
Value documento(const Value& serie, const Value& numero) {
  if (serie.is_null() || Trim(serie).as_string().empty()) return numero;
  // "A" and "12" give "A-12". A series without a number gives null, since unir passes nulls on.
  return unir(unir(serie, Value("-")), numero);
}

void colocar(Control& c, int x, int y, int ancho, int alto) {
  c.X(x);
  c.Y(y);
  c.Width(ancho);
  c.Height(alto);
}

}  // namespace

// --- controls --------------------------------------------------------------------------

TQ5_HANDLERS(ws_busqueda_inteligente_pb_stop)
int ws_busqueda_inteligente_pb_stop::clicked() {
  w_.pb_stop_clicked();
  return 0;
}

TQ5_HANDLERS(ws_busqueda_inteligente_dw_consultas)
void ws_busqueda_inteligente_dw_consultas::constructor() { Visible(false); }
long ws_busqueda_inteligente_dw_consultas::retrievestart() { return w_.dw_consultas_retrievestart(); }
long ws_busqueda_inteligente_dw_consultas::retrieverow(int64_t row) { return w_.dw_consultas_retrieverow(row); }
void ws_busqueda_inteligente_dw_consultas::retrieveend(int64_t rowcount) { w_.dw_consultas_retrieveend(rowcount); }
// The loader reports a failed retrieval itself, once for the whole search.
long ws_busqueda_inteligente_dw_consultas::dberror(long, std::string, std::string, long, int64_t) { return 1; }

TQ5_HANDLERS(ws_busqueda_inteligente_st_buscando)
void ws_busqueda_inteligente_st_buscando::constructor() { Visible(false); }

TQ5_HANDLERS(ws_busqueda_inteligente_pb_export)
int ws_busqueda_inteligente_pb_export::clicked() {
  w_.pb_export_clicked();
  return 0;
}

// --- the window ----------------------------------------------------------------------------

TQ5_HANDLERS(ws_busqueda_inteligente, TQ5_ON(wf_buscar_clientes_proveedores), TQ5_ON(wf_buscar_detalles),
             TQ5_ON(wf_busqueda_maestra), TQ5_ON(wf_patron_sql), TQ5_ON(wf_buscar_documentos))
TQ5_REGISTER_CLASS(ws_busqueda_inteligente)

// A sheet of the frame, with the host's sheet menu.
ws_busqueda_inteligente::ws_busqueda_inteligente() {
  Type(WindowType::Main);
  MenuName(std::string(kMenuSheet));
  Title(kTitulo);
  X(0);
  Y(0);
  Width(3600);
  Height(1800);
}

ws_busqueda_inteligente::~ws_busqueda_inteligente() = default;

void ws_busqueda_inteligente::create() {
  Super::create();
  dw_1->DataObject(kLista);
  // If MenuName was changed before create, no menu is made and destroy has nothing to release.
  if (MenuName() == kMenuSheet) {
    menu_ = CreateMenu(kMenuSheet);
    MenuID(menu_.get());
  }
  pb_stop = &add_control<ws_busqueda_inteligente_pb_stop>("pb_stop", *this);
  dw_consultas = &add_control<ws_busqueda_inteligente_dw_consultas>("dw_consultas", *this);
  st_buscando = &add_control<ws_busqueda_inteligente_st_buscando>("st_buscando");
  pb_export = &add_control<ws_busqueda_inteligente_pb_export>("pb_export", *this);

  // The window's designed layout: dw_1 and sle_buscar as the resize rule gives them.
  colocar(*uo_1, 14, 8, 900, 112);
  colocar(*sle_buscar, 14, 132, 3490, 84);
  // 3490 is 3600 - 110 and 1392 is 1800 - 228 - 180, what resize computes for the constructor's
  // size. A change to one of these numbers needs the other place changed too.
  colocar(*dw_1, 14, 228, 3490, 1392);
  colocar(*pb_stop, 3394, 8, 110, 100);
  pb_stop->PictureName("Stop!");
  pb_stop->Text("Detener");
  colocar(*pb_export, 3270, 8, 110, 100);
  pb_export->PictureName("Save!");
  pb_export->Text("Exportar");
  colocar(*st_buscando, 1400, 24, 800, 72);
  st_buscando->Text("Buscando...");
  // This shares dw_1's top left corner; the control's constructor hides it, and it serves as a
  // buffer for query results.
  colocar(*dw_consultas, 14, 228, 800, 400);
}

void ws_busqueda_inteligente::destroy() {
  Super::destroy();
  // The menu is detached before it is released, so the window holds no pointer to a destroyed
  // menu.
  if (menu_) {
    MenuID(nullptr);
    menu_.reset();
  }
}

void ws_busqueda_inteligente::open() {
  Super::open();
  // Both read first: the resize that a new height raises remembers the width as it is.
  const int alto = compartidas->si_alto, ancho = compartidas->si_ancho;
  // The window can only grow here. With 2000 remembered and a height of 1800 it becomes 2000; a
  // smaller remembered value changes nothing.
  if (alto > Height()) Height(alto);
  if (ancho > Width()) Width(ancho);
  is_columnas.assign(std::begin(kColumnas), std::end(kColumnas));
}

// Stores the size for the next open to read, then fits the controls. sle_buscar copies the list's
// width, so the list is sized first.
void ws_busqueda_inteligente::resize(int, int, int) {
  compartidas->si_alto = Height();
  compartidas->si_ancho = Width();
  dw_1->Width(Width() - 110);
  sle_buscar->Width(dw_1->Width());
  dw_1->Height(Height() - dw_1->Y() - 180);
}

// Ticks come every 0.5 seconds during a search and the label flips on even ones, so it changes
// once a second.
void ws_busqueda_inteligente::timer() {
  ++il_parpadeo;
  if (il_parpadeo % 2 == 0) st_buscando->Visible(!st_buscando->Visible());
}

// Returning 1 refuses the close. This holds from the start of the searches until
// terminar_busqueda.
int ws_busqueda_inteligente::closequery() { return ib_puede_cerrar ? 0 : 1; }

void ws_busqueda_inteligente::dw_1_constructor() {
  Super::dw_1_constructor();
  // As the column's initial value, the current company goes into each row inserted later without a
  // SetItem.
  dw_1->Modify("empresa.initial='" + lit(gs_empresa) + "'");
}

// During a search closequery refuses this Close, and the flag alone has effect. Between searches
// the window closes.
void ws_busqueda_inteligente::pb_stop_clicked() {
  ib_detener = true;
  Close(*this);
}

long ws_busqueda_inteligente::dw_consultas_retrievestart() {
  pb_stop->Visible(true);
  return 0;
}

long ws_busqueda_inteligente::dw_consultas_retrieverow(int64_t) {
  // Yield lets waiting messages in, such as a click on pb_stop, so ib_detener can change between
  // two rows of a running retrieval.
  Yield();
  return ib_detener ? -1 : 0;
}

void ws_busqueda_inteligente::dw_consultas_retrieveend(int64_t) { pb_stop->Visible(false); }

void ws_busqueda_inteligente::pb_export_clicked() {
  // SaveAs without arguments asks the user for file and format; an empty list skips the dialog.
  if (dw_1->RowCount() > 0) dw_1->SaveAs();
}

// --- the search --------------------------------------------------------------------------------

void ws_busqueda_inteligente::wf_recuperar(Value parameter) { wf_busqueda_maestra(parameter.to_display()); }

// The first character chooses the search: "/" for customers and suppliers, "*" for the current
// company's documents, "@" for documents of all companies, "-" for details. Any other text runs
// the first, second and last of these. "/ACERO" thus looks for "ACERO" among customers and
// suppliers. A list still empty at the end closes the window.
void ws_busqueda_inteligente::wf_busqueda_maestra(std::string as_texto) {
  const std::string titulo = kTitulo;
  Timer(0.5);
  st_buscando->Visible(true);
  Title(titulo + ": [" + as_texto + "]");

  std::string prefijo;
  const Value primero = Left(Value(as_texto), Value(1));
  const int64_t posicion = Pos(Value("/*-@"), primero).as_long();
  if (posicion >= 1 && posicion <= 4) {
    prefijo = primero.as_string();
    // The prefix is removed before the pattern is built; otherwise it would be searched as text.
    // At most 255 characters follow it.
    as_texto = Mid(Value(as_texto), Value(2), Value(255)).as_string();
  }
  const std::string patron = wf_patron_sql(as_texto);

  // The searches yield to other events, so a close could arrive while rows are being added. It is
  // refused from here on.
  ib_puede_cerrar = false;
  try {
    if (prefijo == "/") {
      wf_buscar_clientes_proveedores(patron);
      Title(titulo + " (Clientes y proveedores) [" + as_texto + "]");
    } else if (prefijo == "*") {
      wf_buscar_documentos(patron, "EMPRESA");
      Title(titulo + " (Documentos) [" + as_texto + "]");
    } else if (prefijo == "@") {
      wf_buscar_documentos(patron, "GLOBAL");
      Title(titulo + " (GLOBAL) [" + as_texto + "]");
    } else if (prefijo == "-") {
      Title(titulo + " (Detalles) [" + as_texto + "]");
      wf_buscar_detalles(patron);
    } else {
      Title(titulo + " (Clientes y proveedores + documentos + detalles) [" + as_texto + "]");
      // The flag is tested before each search, so a stop during one also skips those after it.
      // Rows already found stay in the list.
      if (!ib_detener) wf_buscar_clientes_proveedores(patron);
      if (!ib_detener) wf_buscar_documentos(patron, "EMPRESA");
      if (!ib_detener) wf_buscar_detalles(patron);
    }
  } catch (...) {
    // A runtime error ends the search, but never leaves the window unclosable.
    terminar_busqueda();
    throw;
  }
  terminar_busqueda();
  pb_stop->Visible(true);
  // Shown after the searches, so one failure neither interrupts the others nor discards their
  // rows.
  if (ib_fallo_busqueda) MessageBox("Error", "No pude completar la búsqueda: " + is_error_busqueda);
  if (dw_1->RowCount() == 0) {
    // The event is posted, so the frame handles it after this script and not in the middle of it.
    // Close works here because terminar_busqueda has already allowed it.
    gw_marco->PostEvent("ue_mastersearch");
    Close(*this);
  }
}

// Called on both the normal and the error path. The label is hidden after the timer stops, as the
// blinking may have ended in its visible phase.
void ws_busqueda_inteligente::terminar_busqueda() {
  ib_puede_cerrar = true;
  Timer(0);
  st_buscando->Visible(false);
}

// Builds the SIMILAR TO pattern: vowels become classes that accept both spellings, and operators
// are escaped. "IVA*" becomes "[IÍ]V[AÁ]\*" before the words are joined.
std::string ws_busqueda_inteligente::wf_patron_sql(std::string as_texto) {
  SetPointer(Pointer::HourGlass);
  const std::string t = Trim(Value(as_texto)).as_string();
  std::string escapado;
  for (size_t i = 0; i < t.size();) {
    // The text is read by whole UTF-8 characters. An accented vowel takes two bytes, and a byte
    // loop would neither recognise it nor copy it as one unit.
    const std::string_view c = selection::utf8_char_at(t, i);
    i += c.size();
    if (c == "A" || c == "Á") {
      escapado += "[AÁ]";
    } else if (c == "E" || c == "É") {
      escapado += "[EÉ]";
    } else if (c == "I" || c == "Í") {
      escapado += "[IÍ]";
    } else if (c == "O" || c == "Ó") {
      escapado += "[OÓ]";
    } else if (c == "U" || c == "Ú") {
      escapado += "[Uú]";  // upper-cased with the rest below
    } else if (es_operador(c)) {
      // With the backslash, a typed "50%" looks for a percent sign instead of any ending.
      escapado += "\\";
      escapado += c;
    } else {
      escapado += c;
    }
  }

  // Words: runs of blanks separate them like one blank.
  const std::string unido = selection::prefixed_words(escapado, "_*");
  // In SIMILAR TO, "_*" matches any run of characters, even none, so the text may stand anywhere
  // in the searched value.
  return "_*" + Upper(Value(unido)).as_string() + "_*";
}

// Loads one of the query definitions into dw_consultas and retrieves it, replacing the previous
// result. A negative count means failure; it is noted here, and the callers' loops from 1 to n
// then do not run.
template <class... A>
int64_t ws_busqueda_inteligente::consultar(const char* definicion, const A&... args) {
  dw_consultas->DataObject(definicion);
  // Changing the DataObject drops the transaction, so it must be set again before each retrieval.
  dw_consultas->SetTransObject(&gnv_transaccion.of_transaccion());
  const int64_t n = dw_consultas->Retrieve(args...);
  if (n < 0) anotar_fallo();
  return n;
}

void ws_busqueda_inteligente::anotar_fallo() {
  // The first failure is kept. Its text is copied at once, because a later statement on the same
  // transaction can overwrite SQLErrText.
  if (ib_fallo_busqueda) return;
  ib_fallo_busqueda = true;
  is_error_busqueda = gnv_transaccion.of_transaccion().SQLErrText;
}

// Copies the fields that document and detail rows share, from query row i to list row r. Date and
// amount are stored as formatted text: 1234.5 becomes "1,234.50".
void ws_busqueda_inteligente::copiar_documento(int64_t r, int64_t i) {
  DataWindow& c = *dw_consultas;
  dw_1->SetItem(r, "tipo", c.GetItemString(i, "tipo"));
  dw_1->SetItem(r, "id_documento_contable", c.GetItemString(i, "id_documento_contable"));
  dw_1->SetItem(r, "documento", documento(c.GetItemString(i, "serie"), c.GetItemString(i, "numero")));
  dw_1->SetItem(r, "fecha", String(c.GetItemDate(i, "fecha"), Value(kFormatoFecha)));
  dw_1->SetItem(r, "valor", String(c.GetItemDecimal(i, "valor"), Value(kFormatoValor)));
  dw_1->SetItem(r, "periodo", c.GetItemString(i, "periodo"));
}

void ws_busqueda_inteligente::wf_buscar_clientes_proveedores(std::string as_patron) {
  const int64_t n = consultar(kClientes, as_patron);
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t r = dw_1->InsertRow(0);
    dw_1->SetItem(r, "nit", dw_consultas->GetItemString(i, "nit"));
    dw_1->SetItem(r, "origen", Value("CLI/PRO"));
    dw_1->SetItem(r, "razon_social", dw_consultas->GetItemString(i, "razon_social"));
    // InsertRow(0) appends, so the numbers continue across the searches and record the order in
    // which rows were found.
    dw_1->SetItem(r, "orden_basico", Value(r));
  }
}

void ws_busqueda_inteligente::wf_buscar_documentos(std::string as_patron, std::string as_alcance) {
  // "GLOBAL" sends "*" in place of a company code; any other scope means the current company.
  const Value empresa = as_alcance == "GLOBAL" ? Value("*") : gs_empresa;
  const int64_t n = consultar(kDocumentos, empresa, as_patron);
  DataWindow& c = *dw_consultas;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t r = dw_1->InsertRow(0);
    dw_1->SetItem(r, "nit", c.GetItemString(i, "nit"));
    dw_1->SetItem(r, "origen", Value("DOCTO"));
    dw_1->SetItem(r, "razon_social", c.GetItemString(i, "razon_social"));
    dw_1->SetItem(r, "descripcion", c.GetItemString(i, "descripcion"));
    copiar_documento(r, i);
    // A global search can bring documents of other companies, and de_otra_empresa needs this code
    // to recognise them.
    dw_1->SetItem(r, "idf_empresa", c.GetItemString(i, "idf_empresa"));
    dw_1->SetItem(r, "usuario", c.GetItemString(i, "usuario"));
    dw_1->SetItem(r, "id_periodo_mensual", c.GetItemString(i, "id_periodo_mensual"));
    dw_1->SetItem(r, "orden_basico", Value(r));
  }
  sle_buscar->SetFocus();
}

void ws_busqueda_inteligente::wf_buscar_detalles(std::string as_patron) {
  // The query is bound to the current company, and the rows get no idf_empresa.
  const int64_t n = consultar(kDetalles, gs_empresa, as_patron);
  DataWindow& c = *dw_consultas;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t r = dw_1->InsertRow(0);
    dw_1->SetItem(r, "nit", c.GetItemString(i, "nit"));
    dw_1->SetItem(r, "origen", Value("DETALLE"));
    dw_1->SetItem(r, "descripcion", c.GetItemString(i, "detalles_de_diario_descripcion"));
    // The account code read as a number, shown with the company's mask.
    const Value cuenta = String(LongLong(c.GetItemString(i, "cuentas_contables_cuenta")), gs_mascara_cuenta);
    // For details this column holds the account and its name; if either is null, the whole text is
    // null.
    dw_1->SetItem(r, "razon_social", unir(unir(cuenta, Value(" ")), c.GetItemString(i, "cuentas_contables_nombre")));
    copiar_documento(r, i);
    dw_1->SetItem(r, "usuario", c.GetItemString(i, "usuario"));
    dw_1->SetItem(r, "cantidad", String(c.GetItemDecimal(i, "cantidad"), Value(kFormatoValor)));
    dw_1->SetItem(r, "id_periodo_mensual", c.GetItemString(i, "id_periodo_mensual"));
    dw_1->SetItem(r, "orden_basico", Value(r));
  }
  sle_buscar->SetFocus();
}

// --- the filter and opening a row ---------------------------------------------------------------

void ws_busqueda_inteligente::wf_cambiar_Retorno(int64_t) {}

int64_t ws_busqueda_inteligente::wf_filtrar(std::string text) {
  if (!filtrar_por_busqueda(text, "+'ª'+")) return 0;
  // After a filter that leaves rows, the first becomes the sole selected row and the current one.
  // Row 0 in SelectRow means all rows.
  if (dw_1->GetRow() > 0) {
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
    dw_1->SetRow(1);
  }
  sle_buscar->SetFocus();
  return dw_1->RowCount();
}

// A single click opens from one column: "nit" for a customer or supplier, "documento" for a
// document or detail. The company is checked before the column, so a click anywhere on another
// company's row shows the refusal.
long ws_busqueda_inteligente::dw_1_clicked(int64_t row, std::string dwo) {
  Super::dw_1_clicked(row, dwo);
  const std::string ls_columna = std::move(dwo);
  if (row < 1) return 0;
  const std::string origen = dw_1->GetItemString(row, "origen").to_display();
  if (origen == "CLI/PRO") {
    if (ls_columna == "nit") abrir_cliente(row);
  } else if (origen == "DOCTO" || origen == "DETALLE") {
    if (de_otra_empresa(row)) {
      rechazar_documento(row);
    } else if (ls_columna == "documento") {
      abrir_documento(row);
    }
  }
  return 0;
}

// Unlike the single click, this opens from any column; the company check still comes first.
long ws_busqueda_inteligente::dw_1_doubleclicked(int64_t row, std::string) {
  if (row < 1) return 0;
  const std::string origen = dw_1->GetItemString(row, "origen").to_display();
  if (origen == "CLI/PRO") {
    abrir_cliente(row);
  } else if (origen == "DOCTO" || origen == "DETALLE") {
    if (de_otra_empresa(row)) {
      rechazar_documento(row);
    } else {
      abrir_documento(row);
    }
  }
  return 0;
}

bool ws_busqueda_inteligente::de_otra_empresa(int64_t row) {
  const std::string fila = dw_1->GetItemString(row, "idf_empresa").to_display();
  const std::string actual = gs_empresa.to_display();
  // A row without a company code, or a session without one, counts as the same company. Row "02"
  // under company "01" is refused.
  return !fila.empty() && !actual.empty() && fila != actual;
}

void ws_busqueda_inteligente::rechazar_documento(int64_t row) {
  const Value ls_empresa = dw_1->GetItemString(row, "idf_empresa");
  MessageBox("No puedo abrir", "El documento pertenece a la empresa [" + ls_empresa.to_display() + "] " +
                                   gf_nombre_empresa(ls_empresa).to_display());
}

void ws_busqueda_inteligente::abrir_documento(int64_t row) {
  // A null answer counts as a closed period, so in doubt the document opens in the read-only
  // window.
  const Value abierto = gf_periodo_abierto(gs_empresa, dw_1->GetItemString(row, "id_periodo_mensual"));
  // The opened window takes the document's id from the Message object, so it must be set before
  // the opener is called.
  Message().StringParm = dw_1->GetItemString(row, "id_documento_contable");
  const bool editable = !abierto.is_null() && abierto.as_bool();
  // The opener's failure (a class it cannot open) is not the search's to report.
  try {
    gnv_ventanas.of_abrir_ventana(editable ? kVentanaDocumento : kVentanaDocumentoLectura);
  } catch (const RuntimeError&) {
  }
}

void ws_busqueda_inteligente::abrir_cliente(int64_t row) {
  Message().StringParm = dw_1->GetItemString(row, "nit");
  // TriggerEvent runs the frame's handler at once, while StringParm still holds this row's "nit".
  // A posted event could find another value there.
  gw_marco->TriggerEvent("ue_open_clientes");
}

}  // namespace tq5::smart_search
