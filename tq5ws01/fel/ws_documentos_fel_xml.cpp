// The DTE XML folder import of ws_documentos_fel.
#include <utility>
#include <vector>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/readers.h"
#include "common/services.h"
#include "tq5ws01/fel/fel_comun.h"
#include "tq5ws01/fel/ws_documentos_fel.h"

namespace tq5::fel {

namespace {

using comun::es;
using comun::es_de_la_empresa;

constexpr const char* kPreguntaCompras1 =
    "Documento de compras (1). NIT del comprador no corresponde con el de esta contabilidad. ¿Desea abortar todo el "
    "proceso?";
constexpr const char* kPreguntaVentas =
    "Documento de ventas. NIT del emisor no corresponde con el de esta contabilidad. ¿Desea abortar todo el proceso?";
constexpr const char* kPreguntaCompras2 =
    "Documento de compras (2). NIT del comprador no corresponde con el de esta contabilidad. ¿Desea abortar todo el "
    "proceso?";

}  // namespace

int ws_documentos_fel::wf_importar_xml() {
  DteReader lector;
  std::string carpeta = compartidas->ss_ultimo_directorio;
  if (GetFolder("Directorio de XMLs", carpeta) != 1) return -1;
  compartidas->ss_ultimo_directorio = carpeta;
  st_path->Text(carpeta);

  // The listing's sizes and stamps are not used: only the names and folder flags are asked.
  FolderListing listado;
  std::vector<std::string> nombres;
  std::vector<bool> carpetas;
  const int entradas = listado.list(carpeta, false, nombres, carpetas);
  dw_1->Reset();
  dw_2->Reset();

  // Each box is shown with the lists holding every document read before it.
  auto caja = [this](auto&&... argumentos) {
    agregar_dte_leidos();
    return MessageBox(argumentos...);
  };
  const bool con_barra = Right(Value(carpeta), Value(1)).as_string() == "\\";
  dte_leidos_.clear();
  dte_leidos_.reserve(kLoteDte);
  leyendo_carpeta_ = true;
  try {
    for (int i = 0; i < entradas; ++i) {
      const std::string& nombre = nombres[static_cast<size_t>(i)];
      if (carpetas[static_cast<size_t>(i)] || Upper(Right(Value(nombre), Value(4))).as_string() != ".XML") continue;
      std::string ruta = carpeta + (con_barra ? "" : "\\") + nombre;
      st_archivo->Text(nombre);
      std::string errores;
      const int revision = XMLParseFile(ruta, false, errores);
      if (revision != 0) {
        caja("Errores de Validación de XML (XMLParseFile) ", ruta + " (" + std::to_string(revision) + ")");
        continue;
      }
      const int carga = lector.load(ruta);
      if (carga == 1) {
        if (wf_importar_dte(std::move(ruta), lector) < 0 &&
            caja("Después de error", "¿Desea continuar procesando documentos?", Icon::Question, Buttons::YesNo, 2) ==
                2) {
          break;
        }
      } else if (carga == 2) {
        agregar_dte_leidos();
        wf_mostrar_anulacion(ruta, lector);
      } else {
        caja("Error", "Ignorando '[" + ruta + "] por errores de parseo del XML. No es DTE ni Anulación [" +
                          std::to_string(carga) + "]");
      }
    }
  } catch (...) {
    // The documents read before the failure stay in the lists.
    leyendo_carpeta_ = false;
    agregar_dte_leidos();
    throw;
  }
  leyendo_carpeta_ = false;
  agregar_dte_leidos();
  dw_1->Sort();
  st_archivo->Text("");
  return 1;
}

int ws_documentos_fel::wf_importar_dte(std::string ruta, DteReader& lector) {
  // The reader's values stay as they are until its next load.
  const Value& nit_emisor = lector.nit_emisor();
  const Value& nit_receptor = lector.nit_receptor();
  const Value nit_empresa = gf_nit_limpio(gf_nit_de_empresa(gs_empresa), Value(" "));
  const Value& tipo = lector.tipo();
  const std::string emisor_es_empresa = es_de_la_empresa(nit_emisor, nit_empresa) ? "S" : "N";
  std::string receptor_es_empresa;
  if (emisor_es_empresa == "N") receptor_es_empresa = es_de_la_empresa(nit_receptor, nit_empresa) ? "S" : "N";

  // Sale or purchase, the counterpart, and whether the document belongs to this company.
  static const Value kVacio("");
  std::string procesamiento = "V";
  const Value* nit = &lector.nit_receptor();
  const Value* nombre = &lector.nombre_receptor();
  bool aceptado = false;
  const char* pregunta = nullptr;
  auto de_emisor = [&] {
    nit = &lector.nit_emisor();
    nombre = &lector.nombre_emisor();
  };
  const bool civa = es(tipo, "CIVA");
  if (is_modo == "0") {
    if (emisor_es_empresa == "S") {
      aceptado = true;
    } else {
      procesamiento = "C";
      de_emisor();
      aceptado = receptor_es_empresa == "S";
      if (!aceptado) pregunta = kPreguntaCompras1;
    }
  } else if (is_modo == "1" || is_modo == "2" || is_modo == "3") {
    if (!civa) {
      aceptado = emisor_es_empresa == "S";
      if (!aceptado) pregunta = kPreguntaVentas;
    }
  } else if (is_modo == "6" || is_modo == "7" || is_modo == "8") {
    procesamiento = "C";
    de_emisor();
    if (!civa) {
      aceptado = receptor_es_empresa == "S";
      if (!aceptado) pregunta = kPreguntaCompras2;
    }
  } else {
    nit = &kVacio;
    nombre = &kVacio;
  }
  if (pregunta) {
    agregar_dte_leidos();
    if (MessageBox("Error", pregunta, Icon::Question, Buttons::YesNo, 2) == 1) return -1;
  }

  // The list's comentario column holds this many characters: a longer text (the
  // descriptions of every item) is cut there, at a character's end.
  constexpr int64_t kLargoComentario = 1024;
  DteLeido d;
  d.ruta = std::move(ruta);
  d.fecha = Date(lector.fecha_emision());
  d.serie = lector.serie();
  d.numero = lector.numero();
  d.total = lector.gran_total();
  d.nit = *nit;
  d.nombre = *nombre;
  d.tipo = tipo;
  d.moneda = lector.moneda();
  d.comentario = civa ? kVacio : Left(lector.texto(), Value(kLargoComentario));
  d.iva = lector.total_iva();
  if (procesamiento == "V") d.sucursal = comun::establecimiento_numerico(lector.establecimiento());
  d.procesamiento = std::move(procesamiento);
  d.aceptado = aceptado;
  dte_leidos_.push_back(std::move(d));
  if (!leyendo_carpeta_ || dte_leidos_.size() >= kLoteDte) agregar_dte_leidos();
  return 1;
}

void ws_documentos_fel::agregar_dte_leidos() {
  if (dte_leidos_.empty()) return;
  // The booked counts of the accepted documents, asked together.
  std::vector<std::pair<Value, Value>> documentos;
  for (const DteLeido& d : dte_leidos_) {
    if (d.aceptado) documentos.emplace_back(d.serie, String(d.numero));
  }
  const BookedCountsAhead conteos(gs_empresa, documentos);
  std::vector<DteLeido> leidos;
  leidos.swap(dte_leidos_);
  dte_leidos_.reserve(leidos.capacity());
  for (const DteLeido& d : leidos) {
    Value cuenta = Value::null(ValueType::Long);
    DataWindow* destino = dw_2;
    if (d.aceptado) {
      cuenta = conteo_operados(d.serie, d.numero);
      if (comun::sin_operar(cuenta)) destino = dw_1;
    }
    const int64_t fila = destino->InsertRow(0);
    const size_t barra = d.ruta.rfind('\\');
    destino->SetItem(fila, "nombre_archivo", barra == std::string::npos ? d.ruta : d.ruta.substr(barra + 1));
    destino->SetItem(fila, "ruta_completa", d.ruta);
    destino->SetItem(fila, "fecha", d.fecha);
    destino->SetItem(fila, "serie", d.serie);
    destino->SetItem(fila, "numero", d.numero);
    destino->SetItem(fila, "total", d.total);
    destino->SetItem(fila, "nit", d.nit);
    destino->SetItem(fila, "nombre", d.nombre);
    destino->SetItem(fila, "tipo", d.tipo);
    destino->SetItem(fila, "moneda", d.moneda);
    destino->SetItem(fila, "comentario", d.comentario);
    destino->SetItem(fila, "iva", d.iva);
    destino->SetItem(fila, "procesamiento", d.procesamiento);
    if (d.procesamiento == "V") destino->SetItem(fila, "sucursal", d.sucursal);
    if (!d.aceptado || cuenta.is_null()) {
      destino->SetItem(fila, "estado", "ERROR");
    } else if (comun::operado(cuenta)) {
      destino->SetItem(fila, "estado", "OPERADO");
    }
  }
}

int ws_documentos_fel::wf_mostrar_anulacion(std::string ruta, DteReader& lector) {
  const Value anulado = lector.documento_anulado();
  MessageBox("ANULACIÓN", "[" + ruta + "]\r\nANULA A\r\n{" + anulado.to_display() + "}");
  return 1;
}

}  // namespace tq5::fel
