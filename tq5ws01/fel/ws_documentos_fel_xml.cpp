// The DTE XML folder import of ws_documentos_fel.
#include <array>
#include <charconv>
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

// Whether the last four characters of the name, in upper case, are ".XML". Only the
// ASCII letters x, m and l have X, M and L as their upper case, so the last four bytes
// tell it.
bool termina_en_xml(std::string_view nombre) {
  if (nombre.size() < 4) return false;
  const std::string_view fin = nombre.substr(nombre.size() - 4);
  auto es = [](char c, char mayuscula) { return c == mayuscula || c == mayuscula - 'A' + 'a'; };
  return fin[0] == '.' && es(fin[1], 'X') && es(fin[2], 'M') && es(fin[3], 'L');
}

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
  nit_empresa_carpeta_.reset();
  leyendo_carpeta_ = true;
  try {
    for (int i = 0; i < entradas; ++i) {
      const std::string& nombre = nombres[static_cast<size_t>(i)];
      if (carpetas[static_cast<size_t>(i)] || !termina_en_xml(nombre)) continue;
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
  if (!leyendo_carpeta_ || !nit_empresa_carpeta_)
    nit_empresa_carpeta_ = gf_nit_limpio(gf_nit_de_empresa(gs_empresa), Value(" "));
  const Value& nit_empresa = *nit_empresa_carpeta_;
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
  // Built in its place in the list, each value taken once from the reader.
  DteLeido& d = dte_leidos_.emplace_back();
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
  // The columns the rows get, by number: a name is looked up once, not for every row.
  enum Columna { kArchivo, kRuta, kFecha, kSerie, kNumero, kTotal, kNit, kNombre, kTipo, kMoneda, kComentario, kIva,
                 kProcesamiento, kSucursal, kEstado, kColumnas };
  static constexpr const char* kNombres[kColumnas] = {
      "nombre_archivo", "ruta_completa", "fecha",      "serie", "numero",        "total",    "nit",   "nombre",
      "tipo",           "moneda",        "comentario", "iva",   "procesamiento", "sucursal", "estado"};
  auto numeros = [](DataWindow& lista) {
    std::array<int, kColumnas> n{};
    for (int c = 0; c < kColumnas; ++c) {
      const std::string id = lista.Describe(std::string(kNombres[c]) + ".id");
      std::from_chars(id.data(), id.data() + id.size(), n[static_cast<size_t>(c)]);  // 0, no column, when not a number
    }
    return n;
  };
  const std::array<int, kColumnas> en_dw_1 = numeros(*dw_1), en_dw_2 = numeros(*dw_2);
  static const Value kError("ERROR"), kOperado("OPERADO");
  for (DteLeido& d : leidos) {
    Value cuenta = Value::null(ValueType::Long);
    DataWindow* destino = dw_2;
    if (d.aceptado) {
      cuenta = conteo_operados(d.serie, d.numero);
      if (comun::sin_operar(cuenta)) destino = dw_1;
    }
    const std::array<int, kColumnas>& col = destino == dw_1 ? en_dw_1 : en_dw_2;
    const int64_t fila = destino->InsertRow(0);
    // The document is not used again: its values go into the row.
    const size_t barra = d.ruta.rfind('\\');
    destino->SetItem(fila, col[kArchivo], Value(barra == std::string::npos ? d.ruta : d.ruta.substr(barra + 1)));
    destino->SetItem(fila, col[kRuta], Value(std::move(d.ruta)));
    destino->SetItem(fila, col[kFecha], std::move(d.fecha));
    destino->SetItem(fila, col[kSerie], std::move(d.serie));
    destino->SetItem(fila, col[kNumero], std::move(d.numero));
    destino->SetItem(fila, col[kTotal], std::move(d.total));
    destino->SetItem(fila, col[kNit], std::move(d.nit));
    destino->SetItem(fila, col[kNombre], std::move(d.nombre));
    destino->SetItem(fila, col[kTipo], std::move(d.tipo));
    destino->SetItem(fila, col[kMoneda], std::move(d.moneda));
    destino->SetItem(fila, col[kComentario], std::move(d.comentario));
    destino->SetItem(fila, col[kIva], std::move(d.iva));
    const bool venta = d.procesamiento == "V";
    destino->SetItem(fila, col[kProcesamiento], Value(std::move(d.procesamiento)));
    if (venta) destino->SetItem(fila, col[kSucursal], std::move(d.sucursal));
    if (!d.aceptado || cuenta.is_null()) {
      destino->SetItem(fila, col[kEstado], kError);
    } else if (comun::operado(cuenta)) {
      destino->SetItem(fila, col[kEstado], kOperado);
    }
  }
}

int ws_documentos_fel::wf_mostrar_anulacion(std::string ruta, DteReader& lector) {
  const Value anulado = lector.documento_anulado();
  MessageBox("ANULACIÓN", "[" + ruta + "]\r\nANULA A\r\n{" + anulado.to_display() + "}");
  return 1;
}

}  // namespace tq5::fel
