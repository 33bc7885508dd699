// The SAT CSV listing import of ws_documentos_fel.
#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/services.h"
#include "tq5ws01/fel/fel_comun.h"
#include "tq5ws01/fel/ws_documentos_fel.h"

namespace tq5::fel {

namespace {
// DataStore definition that parses the listing; its columns are the names wf_importar_csv asks for
// row by row.
constexpr const char* kImportador = "dw_importador_sat_fel";
}  // namespace

// Returns 1 after a full import and -1 on cancel or failure. dw_1 is emptied only once the text
// has parsed, so an earlier exit leaves the list intact.
int ws_documentos_fel::wf_importar_csv() {
  std::string ruta, nombre;
  if (GetFileOpenName("Importar del archivo", ruta, nombre, "", "Archivos CSV (*.CSV),*.CSV") == 0) return -1;
  const int archivo = FileOpen(ruta, FileMode::LineMode, FileAccess::Read, FileLock::Shared);
  std::string linea;
  // FileRead gives less than 1 for an empty line as well as at end of file, so a blank first line
  // counts as a missing header. The heading's wording is not checked.
  if (FileRead(archivo, linea) < 1) {
    MessageBox("Error", "Al leer el archivo. No pude leer el encabezado");
    FileClose(archivo);
    return -1;
  }
  if (FileRead(archivo, linea) < 1) {
    MessageBox("Error", "Al leer el archivo. No pude leer la primera linea");
    FileClose(archivo);
    return -1;
  }
  std::string texto;
  // Starts at 1 because the first data line is already in linea. The first empty line ends the
  // reading, even when more documents follow it.
  for (int leidos = 1; leidos >= 1;) {
    texto += linea;
    leidos = FileRead(archivo, linea);
    if (leidos >= 1) texto += "\r\n";
  }
  FileClose(archivo);
  const Value nit_empresa = gf_nit_de_empresa(gs_empresa);
  texto += "\r\n" + linea;

  DataStoreRef documentos = CreateDataStore(kImportador);
  if (documentos->ImportString(texto) < 0) {
    MessageBox("Error", "Al importar el archivo. No pude leer los documentos");
    Destroy(documentos);
    return -1;
  }
  // Only dw_1 is cleared; booked documents from earlier imports stay in dw_2.
  dw_1->Reset();

  ContraparteListado contraparte;
  for (int64_t r = 1; r <= documentos->RowCount(); ++r) {
    // The date column is read as text, so a value such as 2026-07-31T20:20:23 reaches Date()
    // whole.
    agregar_del_listado({.fecha = Date(documentos->GetItemString(r, "fecha")),
                         .tipo = documentos->GetItemString(r, "tipo"),
                         .serie = documentos->GetItemString(r, "serie"),
                         .numero = comun::entero(documentos->GetItemDecimal(r, "numero")),
                         .total = documentos->GetItemDecimal(r, "monto"),
                         .moneda = documentos->GetItemString(r, "moneda"),
                         .iva = documentos->GetItemDecimal(r, "iva"),
                         .establecimiento = documentos->GetItemString(r, "establecimiento"),
                         .nit_emisor = documentos->GetItemString(r, "nit_emisor"),
                         .nombre_emisor = documentos->GetItemString(r, "nombre_emisor"),
                         .nit_receptor = documentos->GetItemString(r, "nit_receptor"),
                         .nombre_receptor = documentos->GetItemString(r, "nombre_receptor"),
                         .anulado = documentos->GetItemString(r, "anulado")},
                        nit_empresa, contraparte);
  }
  Destroy(documentos);
  return 1;
}

}  // namespace tq5::fel
