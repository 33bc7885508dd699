// The header's column lookups and its related-documents button. A value chosen in a
// lookup goes into the row and the edit text and through the header's item-changed
// checks, as a typed one would.
#include <string>
#include <string_view>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/structures/str_opciones.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

namespace {

constexpr std::string_view kCuentasCuadraticas = "ws_cuentas_cuadraticas";
constexpr std::string_view kSucursales = "ws_sucursales";
constexpr std::string_view kClientesYProveedores = "ws_clientes_y_proveedores";
constexpr std::string_view kClientesYProveedoresEmpresa = "ws_clientes_y_proveedores_empresa";
constexpr std::string_view kMultiselector = "ws_multiselector";

}  // namespace

long w_documentos_contables_encabezado::buttonclicked(int64_t row, long actionreturncode, std::string dwo) {
  Super::buttonclicked(row, actionreturncode, dwo);
  if (dwo != "b_relacionados") return 0;
  w_documentos_contables& w = ventana();
  const Value letra = Right(w.is_clase_cxx_1, Value(1));
  // Given the key of the one row, whatever row the event names; an empty key goes on as
  // it is.
  if (es(letra, "B")) {
    w.abrir_hoja_del_documento(kVentanaRelacionadosB);
  } else if (es(letra, "A")) {
    w.abrir_hoja_del_documento(kVentanaRelacionadosA);
  }
  return 0;
}

void w_documentos_contables_encabezado::ue_buscar_valor() {
  const std::string columna = GetColumnName();
  if (GetRow() == 0) return;
  if (columna == "idf_cuenta_cuadratica") {
    buscar_clave(columna, kCuentasCuadraticas);
  } else if (columna == "sucursal") {
    buscar_clave(columna, kSucursales);
  } else if (columna == "nit" || columna == "nit_cxx" || columna == "nit2_cxx") {
    buscar_nit(columna);
  } else if (columna == "valor") {
    buscar_valor_calculado();
  } else if (columna == "tipo_fiscal") {
    buscar_tipo_fiscal();
  }
}

void w_documentos_contables_encabezado::buscar_clave(const std::string& columna, std::string_view ventana_busqueda) {
  // The lookup takes no text: it must not find one an earlier exchange left behind.
  Message().StringParm = "";
  Open(ventana_busqueda);
  const Value elegido = Message().StringParm;
  // Closed without a choice ("") or a row without key: the column keeps its value. The
  // cross-check lookup's "Sin cuenta cuadrática" answers null, which is written.
  if (es(elegido, "(NULL!ID)") || es(elegido, "")) return;
  SetItem(GetRow(), columna, elegido);
  SetText(elegido.is_null() ? std::string() : elegido.as_string());
  TriggerEvent(SystemEvent::ItemChanged);
}

void w_documentos_contables_encabezado::buscar_nit(const std::string& columna) {
  // Shift held: the company's own clients and suppliers.
  Message().StringParm = "";
  Open(KeyDown(Key::Shift) ? kClientesYProveedoresEmpresa : kClientesYProveedores);
  const Value elegido = Message().StringParm;
  if (vacio(elegido)) return;
  SetItem(GetRow(), columna, elegido);
  SetText(elegido.as_string());
  TriggerEvent(SystemEvent::ItemChanged);
}

void w_documentos_contables_encabezado::buscar_valor_calculado() {
  w_documentos_contables& w = ventana();
  const bool calculado = !w.ii_modo_valor.is_null() && w.ii_modo_valor.as_long() == 4;
  if (!documento::con_iva(w.is_forma_que_afecta_iva) && !calculado) return;
  w.ib_preguntar_columna = false;
  str_calculadora_valor parametro;
  parametro.nit = GetItemString(GetRow(), "nit");
  parametro.dw_encabezado = ref();
  parametro.signo = w.ii_signo_contable;
  parametro.periodo = w.is_periodo;
  // The amount being typed becomes the header's before the calculator sees it.
  SetItem(1, "valor", Dec(Value(GetText())));
  Message().StringParm = "";
  OpenWithParm(kVentanaCalculadoraValor, parametro);
  if (es(Message().StringParm, "")) w.ib_preguntar_columna = true;
}

void w_documentos_contables_encabezado::buscar_tipo_fiscal() {
  str_opciones opciones;
  opciones.titulo = "Selección del tipo fiscal del documento";
  opciones.fila_inicial = Value(1);
  for (const std::string& t : gs_tipos_fiscales) opciones.opciones.emplace_back(t);
  for (const std::string& d : gs_tipos_fiscales_descripcion) opciones.comentarios.emplace_back(d);
  Message().StringParm = "";
  OpenWithParm(kMultiselector, opciones);
  const Value elegido = Message().StringParm;
  if (es(elegido, "(NULL)")) return;
  DataWindow& encabezado = *ventana().idw_encabezado;
  encabezado.SetItem(1, "tipo_fiscal", elegido);
  encabezado.SetText(elegido.is_null() ? std::string() : elegido.as_string());
  // Checked once this event is over.
  encabezado.PostEvent(SystemEvent::ItemChanged);
}

}  // namespace tq5
