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
constexpr const char* kImportador = "dw_importador_sat_fel";
}  // namespace

int ws_documentos_fel::wf_importar_csv() {
  std::string ruta, nombre;
  if (GetFileOpenName("Importar del archivo", ruta, nombre, "", "Archivos CSV (*.CSV),*.CSV") == 0) return -1;
  const int archivo = FileOpen(ruta, FileMode::LineMode, FileAccess::Read, FileLock::Shared);
  std::string linea;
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
  dw_1->Reset();

  Value nit = Value("");
  Value nombre_contraparte = Value("");
  std::string procesamiento = "V";
  for (int64_t r = 1; r <= documentos->RowCount(); ++r) {
    const Value fecha = Date(documentos->GetItemString(r, "fecha"));
    const Value tipo = documentos->GetItemString(r, "tipo");
    const Value serie = documentos->GetItemString(r, "serie");
    const Value numero = comun::entero(documentos->GetItemDecimal(r, "numero"));
    const Value monto = documentos->GetItemDecimal(r, "monto");
    const Value moneda = documentos->GetItemString(r, "moneda");
    const Value anulado = Upper(documentos->GetItemString(r, "anulado"));
    const Value iva = documentos->GetItemDecimal(r, "iva");
    Value establecimiento = comun::establecimiento_numerico(documentos->GetItemString(r, "establecimiento"));
    const Value nit_emisor = documentos->GetItemString(r, "nit_emisor");
    const Value nombre_emisor = documentos->GetItemString(r, "nombre_emisor");
    const Value nit_receptor = documentos->GetItemString(r, "nit_receptor");
    const Value nombre_receptor = documentos->GetItemString(r, "nombre_receptor");

    const bool venta = is_modo == "0" ? comun::iguales(Upper(nit_emisor), Upper(nit_empresa))
                                       : is_modo == "1" || is_modo == "2" || is_modo == "3";
    const bool compra = is_modo == "0" ? !venta : is_modo == "6" || is_modo == "7" || is_modo == "8";
    if (venta) {
      nit = nit_receptor, nombre_contraparte = nombre_receptor, procesamiento = "V";
    } else if (compra) {
      nit = nit_emisor, nombre_contraparte = nombre_emisor, procesamiento = "C";
    }

    const Value cuenta = gf_documentos_operados(gs_empresa, serie, String(numero));
    DataWindow& destino = comun::sin_operar(cuenta) ? static_cast<DataWindow&>(*dw_1) : *dw_2;
    const int64_t fila = destino.InsertRow(0);
    destino.SetItem(fila, "fecha", fecha);
    destino.SetItem(fila, "tipo", tipo);
    destino.SetItem(fila, "serie", serie);
    destino.SetItem(fila, "numero", numero);
    destino.SetItem(fila, "total", monto);
    destino.SetItem(fila, "moneda", moneda);
    destino.SetItem(fila, "nit", nit);
    destino.SetItem(fila, "nombre", nombre_contraparte);
    destino.SetItem(fila, "iva", iva);
    destino.SetItem(fila, "procesamiento", procesamiento);
    if (procesamiento == "C") establecimiento = Value::null(ValueType::String);
    destino.SetItem(fila, "sucursal", establecimiento);
    if (comun::operado(cuenta)) destino.SetItem(fila, "estado", "OPERADO");
    if (comun::es(anulado, "SI")) destino.SetItem(fila, "anulado", "SI");
  }
  Destroy(documentos);
  return 1;
}

}  // namespace tq5::fel
