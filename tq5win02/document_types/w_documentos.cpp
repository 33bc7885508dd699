/*
 * Sets up the maintenance window for the current company's document types, keeps its two
 * DataWindows on the same rows, and lets the user find a type or copy one from another company.
 * Opening the window hands the ancestor its key, its columns and dw_tipos, unless there is no
 * company. The tab control records the selected page in ii_pagina_actual, and the scroll helper
 * reads it to decide which DataWindow leads. Find and copy both wait for a lookup's text answer
 * and change nothing when it is empty.
 */
#include "tq5win02/document_types/w_documentos.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5 {

namespace {

// The current company's document types; opened with a group ("" every group).
constexpr const char* kLookupTipos = "ws_documentos";
// The document types of every company of the user; answers company + separator + type.
constexpr const char* kLookupTodasEmpresas = "ws_tipos_documentos_todas_empresas";
// Ten characters long; wf_copiar skips exactly that many to reach the type, so the two must change
// together.
constexpr const char* kSeparador = "$$$$$$$$$$";
// A row number meant to lie past the end: as a search limit it covers the whole list, and as an
// insertion point it appends.
constexpr int64_t kUltimaFila = 99999;

bool vacio(const Value& v) { return v.is_null() || v.to_display().empty(); }

// The copy's work DataStore lives exactly as long as the command.
struct DataStoreDelComando {
  DataStoreRef ds;
  // Runs on each early return of wf_copiar and also when an exception leaves it.
  ~DataStoreDelComando() { Destroy(ds); }
};

}  // namespace

namespace tipos_documento {
DataWindow& referencia(DataWindow* dw, const char* nombre) {
  if (!dw) throw RuntimeError(std::string("Referencia nula: ") + nombre);
  return *dw;
}

void seguir(DataWindow& dw, int64_t fila) {
  dw.ScrollToRow(fila);
  dw.SetRow(fila);
}

void seguir_desplazamiento(DataWindow& dw, const w_documentos& w, int pagina, DataWindow* otro, const char* nombre) {
  // Only the selected page leads, so a scroll event raised by the follower stops here and cannot
  // bounce back. With ii_pagina_actual still 0, neither side follows.
  if (w.ii_pagina_actual != pagina) return;
  const int64_t n = Long(Value(dw.Describe("Datawindow.FirstRowOnPage"))).as_long();
  seguir(referencia(otro, nombre), n);
}

long regla_usa_numero(DataWindow& dw, int64_t row, const std::string& texto) {
  if (texto != "0") return 0;
  // With "2" stored and "0" typed, the edit text becomes "2" again and the edit is refused.
  dw.SetText(dw.GetItemString(row, "usa_numero").to_display());
  return 2;
}

void colorear(DataWindow& dw, std::string_view objeto, const Value& color) {
  dw.Modify(Value(std::string(objeto) + ".background.color='") + color + Value("'"));
}
}  // namespace tipos_documento

using tipos_documento::referencia;
using tipos_documento::seguir;

// --- tab control ---------------------------------------------------------------------

TQ5_HANDLERS(w_documentos_tab_1)

void w_documentos_tab_1::create() {
  TabPage& tabpage_2 = add_page<w_documentos_tabpage_2>("tabpage_2");
  Super::create();
  // Has to come after the ancestor's create, which makes tabpage_1. The order of the list gives
  // the page numbers 1 and 2 that seguir_desplazamiento compares.
  set_page_list({find_as<TabPage>("tabpage_1"), &tabpage_2});
}

void w_documentos_tab_1::selectionchanged(int oldindex, int newindex) {
  Super::selectionchanged(oldindex, newindex);
  if (auto* w = dynamic_cast<w_documentos*>(owner_window())) w->ii_pagina_actual = newindex;
}

// --- the window ------------------------------------------------------------------------

TQ5_HANDLERS(w_documentos, TQ5_ON(wf_set_configurado))
TQ5_REGISTER_CLASS(w_documentos)

std::unique_ptr<w_mantenimiento_base_tab_1> w_documentos::crear_tab_1() {
  return std::make_unique<w_documentos_tab_1>();
}

std::unique_ptr<w_mantenimiento_base_dw_tipos> w_documentos::crear_dw_tipos() {
  return std::make_unique<w_documentos_dw_tipos>();
}

void w_documentos::open() {
  Super::open();
  if (vacio(gs_empresa)) {
    Close(*this);
    return;
  }
  wf_set_bandera(true);
  wf_set_columna_id("id_documento");
  wf_set_datawindow(referencia(dw_tipos(), "dw_tipos"), "abreviatura");
  wf_set_columnas("nombre_corto", "sistema");
  wf_set_descripcion("el origen de documentos", "nombre");
  uo_mant->of_iniciar();
  uo_mant->of_configurar(12);
}

void w_documentos::resize(int sizetype, int newwidth, int newheight) {
  // The ancestor goes first because dw_2 then copies the size and position dw_tipos has ended up
  // with.
  Super::resize(sizetype, newwidth, newheight);
  if (ii_modo_redimension != 0) return;
  DataWindow& tipos = referencia(dw_tipos(), "dw_tipos");
  DataWindow& dw_2 = referencia(control<DataWindow>("dw_2"), "dw_2");
  dw_2.Width(tipos.Width());
  dw_2.Height(tipos.Height());
  dw_2.X(tipos.X());
  dw_2.Y(tipos.Y());
}

void w_documentos::wf_buscar() {
  Super::wf_buscar();
  OpenWithParm(kLookupTipos, "");
  const Value t = Message().StringParm;
  if (vacio(t)) return;
  DataWindow& tipos = referencia(idw_tipos, "idw_tipos");
  // Find gives a row counted from 1, 0 for no match and a negative number for an error; the last
  // two leave both DataWindows where they are.
  const int64_t fila = tipos.Find("id_documento='" + t.as_string() + "'", 1, kUltimaFila);
  if (fila < 1) return;
  // Resolved before either one moves, so a null reference cannot leave them on different rows. One
  // row number serves both because they share their data.
  DataWindow& campos = referencia(idw_2, "idw_2");
  seguir(tipos, fila);
  seguir(campos, fila);
}

int w_documentos::wf_set_configurado(std::string texto) {
  gf_configurar("configurado_", texto);
  return 1;
}

void w_documentos::wf_copiar() {
  Super::wf_copiar();
  DataWindow& tipos = referencia(idw_tipos, "idw_tipos");
  // Built on dw_tipos' own DataObject, so the columns match when RowsCopy moves the row across.
  DataStoreDelComando trabajo{CreateDataStore(tipos.DataObject())};
  DataStore& ds = *trabajo.ds;
  ds.SetTransObject(&gnv_transaccion.of_transaccion());

  OpenWithParm(kLookupTodasEmpresas, "");
  const Value respuesta = Message().StringParm;
  if (vacio(respuesta)) return;
  const Value p = Pos(respuesta, kSeparador);
  const Value empresa = Mid(respuesta, 1, p - Value(1));
  // For "E1$$$$$$$$$$D7", p is 3: the company is the 2 characters before it, "E1", and the type
  // starts at 13, "D7".
  const Value tipo = Mid(respuesta, p + Value(10), 255);

  ds.Retrieve(empresa);
  const Value r = ds.Find(Value("id_documento='") + tipo + Value("'"), 1, kUltimaFila);
  if (r.is_null() || r.as_long() < 1) {
    MessageBox("Error", "No encuentro el documento '" + tipo.to_display() + "'", Icon::Information, Buttons::OK);
    Clipboard(tipo.to_display());
    return;
  }
  const int64_t fila_origen = r.as_long();

  // A null abbreviation is free: nothing to compare.
  const Value abreviatura = ds.GetItemString(fila_origen, "abreviatura");
  bool borrar_abreviatura = false;
  // Checked before the row is copied, since afterwards the new row would match its own
  // abbreviation. Copying a type already loaded in dw_tipos finds the original, so its
  // abbreviation is cleared too. A negative result from Find also counts as taken.
  if (!abreviatura.is_null() && tipos.Find("abreviatura='" + lit(abreviatura) + "'", 1, kUltimaFila) != 0) {
    MessageBox("Alerta del sistema",
               "Debe usar una nueva abreviatura pues la original (" + abreviatura.as_string() +
                   "') ya está siendo utilizada por otro tipo de documento",
               Icon::Information, Buttons::OK);
    borrar_abreviatura = true;
  }

  const Value clave = gf_nuevo_id();
  ds.RowsCopy(fila_origen, fila_origen, DWBuffer::Primary, tipos, kUltimaFila, DWBuffer::Primary);
  // The copy was appended, so the row count is its row number.
  const int64_t n = tipos.RowCount();
  const Value nulo = Value::null(ValueType::String);
  // The copied row still carries the source's company and key; both are replaced so that it
  // becomes a new type of the current company.
  tipos.SetItem(n, "idf_empresa", gs_empresa);
  tipos.SetItem(n, "id_documento", clave);
  tipos.SetRow(n);
  tipos.ScrollToRow(n);
  if (borrar_abreviatura) tipos.SetItem(n, "abreviatura", nulo);
  // The references to the source company's accounts, branch, bank account and group,
  // and the codes shown beside the accounts: none of them is the current company's.
  for (const char* columna :
       {"idf_cuenta_contable_docto", "idf_cuenta_contable_cambio", "idf_cuenta_contable_iva",
        "idf_cuenta_contable_isr_credito", "idf_cuenta_contable_isr", "idf_cuenta_contable_complemento", "idf_sucursal",
        "idf_cuentabancaria", "idf_grupo1", "cuenta_contable_docto", "cuenta_contable_cambio", "cuenta_contable_iva",
        "cuenta_contable_isr_credito", "cuenta_contable_isr", "cuenta_contable_complemento"})
    tipos.SetItem(n, columna, nulo);
  // Leaves the user on the abbreviation, which may just have been emptied. Nothing is stored here;
  // the row waits for the ancestor's store command.
  tipos.SetColumn("abreviatura");
  tipos.SetFocus();
}

}  // namespace tq5
