// The workbook import of ws_documentos_fel: one document per row of the first sheet,
// from row 2 while the first cell holds a text.
#include <cstdint>
#include <memory>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/readers.h"
#include "common/services.h"
#include "tq5ws01/fel/fel_comun.h"
#include "tq5ws01/fel/ws_documentos_fel.h"

namespace tq5::fel {

namespace {

// The portal's download, and two older layouts.
constexpr ws_documentos_fel::DisposicionXls kDisposicion1{1, 3, 4, 5, 8, 9, 10, 12, 13, 17, 18, 19, 20};
constexpr ws_documentos_fel::DisposicionXls kDisposicion2{1, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15, 17, 16};
constexpr ws_documentos_fel::DisposicionXls kDisposicion3{1, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15, 19, 17};

}  // namespace

int ws_documentos_fel::wf_importar_xls() { return importar_xls(kDisposicion1); }
int ws_documentos_fel::wf_importar_xls_2() { return importar_xls(kDisposicion2); }
int ws_documentos_fel::wf_importar_xls_3() { return importar_xls(kDisposicion3); }

int ws_documentos_fel::importar_xls(const DisposicionXls& d) {
  std::string ruta, nombre;
  if (GetFileOpenName("Importar del archivo", ruta, nombre, "", "Archivos XLS (*.XLS),*.XLS") == 0) return -1;
  auto lector = std::make_unique<SpreadsheetReader>();
  const int abierto = lector->open(ruta);
  if (abierto == 0) {
    MessageBox("Error de apertura", int64_t{abierto});
    return -1;
  }
  const Value nit_empresa = gf_nit_de_empresa(gs_empresa);
  const Value no_es_fecha = Date(Value("1900-01-01"));

  Value nit = Value("");
  Value nombre_contraparte = Value("");
  std::string procesamiento = "V";
  // 32 bits: a sheet may hold more than 32,767 documents.
  for (int32_t fila_hoja = 2;; ++fila_hoja) {
    if (!comun::es(lector->cell_type(1, fila_hoja, d.fecha), kCellString)) break;
    const Value texto_fecha = lector->cell_text(1, fila_hoja, d.fecha);
    const Value fecha = Date(Left(texto_fecha, Value(10)));
    if (!fecha.is_null() && compare(fecha, no_es_fecha) == 0) {
      MessageBox("Error de datos",
                 "No logro convertir [" + texto_fecha.to_display() + "] de la primera columna a fecha");
      return -1;
    }
    const Value tipo = lector->cell_text(1, fila_hoja, d.tipo);
    const Value serie = lector->cell_text(1, fila_hoja, d.serie);
    const Value numero = LongLong(lector->cell_text(1, fila_hoja, d.numero));
    const Value nit_emisor = lector->cell_text(1, fila_hoja, d.nit_emisor);
    const Value nombre_emisor = lector->cell_text(1, fila_hoja, d.nombre_emisor);
    Value establecimiento = lector->cell_text(1, fila_hoja, d.establecimiento);
    const Value nit_receptor = lector->cell_text(1, fila_hoja, d.nit_receptor);
    const Value nombre_receptor = lector->cell_text(1, fila_hoja, d.nombre_receptor);
    const Value moneda = lector->cell_text(1, fila_hoja, d.moneda);
    const Value anulado = lector->cell_text(1, fila_hoja, d.anulado);
    const Value total = lector->cell_number(1, fila_hoja, d.total);
    const Value iva = lector->cell_number(1, fila_hoja, d.iva);
    establecimiento = comun::establecimiento_numerico(establecimiento);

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
    destino.SetItem(fila, "total", total);
    destino.SetItem(fila, "moneda", moneda);
    destino.SetItem(fila, "nit", nit);
    destino.SetItem(fila, "nombre", nombre_contraparte);
    destino.SetItem(fila, "iva", iva);
    destino.SetItem(fila, "procesamiento", procesamiento);
    if (procesamiento == "C") establecimiento = Value::null(ValueType::String);
    destino.SetItem(fila, "sucursal", establecimiento);
    if (comun::operado(cuenta)) destino.SetItem(fila, "estado", "OPERADO");
    if (comun::es(Upper(anulado), "SI")) destino.SetItem(fila, "anulado", "SI");
  }
  return 1;
}

}  // namespace tq5::fel
