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

  ContraparteListado contraparte;
  // 32 bits: a sheet may hold more than 32,767 documents.
  for (int32_t fila_hoja = 2;; ++fila_hoja) {
    // The data ends at the first row whose first cell holds neither a text nor a date:
    // the portal's workbooks carry the date as a date cell, whose text is "yyyy-mm-dd".
    const Value tipo_fecha = lector->cell_type(1, fila_hoja, d.fecha);
    if (!comun::es(tipo_fecha, kCellString) && !comun::es(tipo_fecha, kCellDate)) break;
    const Value texto_fecha = lector->cell_text(1, fila_hoja, d.fecha);
    const Value fecha = Date(Left(texto_fecha, Value(10)));
    if (!fecha.is_null() && compare(fecha, no_es_fecha) == 0) {
      MessageBox("Error de datos",
                 "No logro convertir [" + texto_fecha.to_display() + "] de la primera columna a fecha");
      return -1;
    }
    agregar_del_listado({.fecha = fecha,
                         .tipo = lector->cell_text(1, fila_hoja, d.tipo),
                         .serie = lector->cell_text(1, fila_hoja, d.serie),
                         .numero = LongLong(lector->cell_text(1, fila_hoja, d.numero)),
                         .total = lector->cell_number(1, fila_hoja, d.total),
                         .moneda = lector->cell_text(1, fila_hoja, d.moneda),
                         .iva = lector->cell_number(1, fila_hoja, d.iva),
                         .establecimiento = lector->cell_text(1, fila_hoja, d.establecimiento),
                         .nit_emisor = lector->cell_text(1, fila_hoja, d.nit_emisor),
                         .nombre_emisor = lector->cell_text(1, fila_hoja, d.nombre_emisor),
                         .nit_receptor = lector->cell_text(1, fila_hoja, d.nit_receptor),
                         .nombre_receptor = lector->cell_text(1, fila_hoja, d.nombre_receptor),
                         .anulado = lector->cell_text(1, fila_hoja, d.anulado)},
                        nit_empresa, contraparte);
  }
  return 1;
}

}  // namespace tq5::fel
