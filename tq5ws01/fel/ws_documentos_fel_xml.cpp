// The DTE XML folder import of ws_documentos_fel.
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

  const bool con_barra = Right(Value(carpeta), Value(1)).as_string() == "\\";
  for (int i = 0; i < entradas; ++i) {
    const std::string& nombre = nombres[static_cast<size_t>(i)];
    if (carpetas[static_cast<size_t>(i)] || Upper(Right(Value(nombre), Value(4))).as_string() != ".XML") continue;
    std::string ruta = carpeta + (con_barra ? "" : "\\") + nombre;
    st_archivo->Text(nombre);
    std::string errores;
    const int revision = XMLParseFile(ruta, false, errores);
    if (revision != 0) {
      MessageBox("Errores de Validación de XML (XMLParseFile) ", ruta + " (" + std::to_string(revision) + ")");
      continue;
    }
    const int carga = lector.load(ruta);
    if (carga == 1) {
      if (wf_importar_dte(std::move(ruta), lector) < 0 &&
          MessageBox("Después de error", "¿Desea continuar procesando documentos?", Icon::Question, Buttons::YesNo,
                     2) == 2) {
        break;
      }
    } else if (carga == 2) {
      wf_mostrar_anulacion(ruta, lector);
    } else {
      MessageBox("Error", "Ignorando '[" + ruta + "] por errores de parseo del XML. No es DTE ni Anulación [" +
                              std::to_string(carga) + "]");
    }
  }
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
  const Value establecimiento = comun::establecimiento_numerico(lector.establecimiento());
  const std::string emisor_es_empresa = es_de_la_empresa(nit_emisor, nit_empresa) ? "S" : "N";
  std::string receptor_es_empresa;
  if (emisor_es_empresa == "N") receptor_es_empresa = es_de_la_empresa(nit_receptor, nit_empresa) ? "S" : "N";
  const Value& total = lector.gran_total();
  const Value& iva = lector.total_iva();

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
  if (pregunta && MessageBox("Error", pregunta, Icon::Question, Buttons::YesNo, 2) == 1) return -1;

  const Value fecha = Date(lector.fecha_emision());
  const Value& serie = lector.serie();
  const Value& numero = lector.numero();
  const Value& moneda = lector.moneda();
  const Value& comentario = civa ? kVacio : lector.texto();

  Value cuenta = Value::null(ValueType::Long);
  DataWindow* destino = dw_2;
  if (aceptado) {
    cuenta = conteo_operados(serie, numero);
    if (comun::sin_operar(cuenta)) destino = dw_1;
  }
  const int64_t fila = destino->InsertRow(0);
  const size_t barra = ruta.rfind('\\');
  destino->SetItem(fila, "nombre_archivo", barra == std::string::npos ? ruta : ruta.substr(barra + 1));
  destino->SetItem(fila, "ruta_completa", ruta);
  destino->SetItem(fila, "fecha", fecha);
  destino->SetItem(fila, "serie", serie);
  destino->SetItem(fila, "numero", numero);
  destino->SetItem(fila, "total", total);
  destino->SetItem(fila, "nit", *nit);
  destino->SetItem(fila, "nombre", *nombre);
  destino->SetItem(fila, "tipo", tipo);
  destino->SetItem(fila, "moneda", moneda);
  destino->SetItem(fila, "comentario", comentario);
  destino->SetItem(fila, "iva", iva);
  destino->SetItem(fila, "procesamiento", procesamiento);
  if (procesamiento == "V") destino->SetItem(fila, "sucursal", establecimiento);
  if (!aceptado || cuenta.is_null()) {
    destino->SetItem(fila, "estado", "ERROR");
  } else if (comun::operado(cuenta)) {
    destino->SetItem(fila, "estado", "OPERADO");
  }
  return 1;
}

int ws_documentos_fel::wf_mostrar_anulacion(std::string ruta, DteReader& lector) {
  const Value anulado = lector.documento_anulado();
  MessageBox("ANULACIÓN", "[" + ruta + "]\r\nANULA A\r\n{" + anulado.to_display() + "}");
  return 1;
}

}  // namespace tq5::fel
