// The header's check of every typed value: the last-values store, the dispatch on
// the column, and the rules of the document's identity fields (series, branch, number,
// date). The NIT fields are in _nit, the amounts in _montos.
#include <cstdlib>
#include <string>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/ultimos_valores.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;

namespace {

// The fiscal types of an invoice that a long series leaves as they are.
bool es_tipo_de_factura(const Value& tipo) {
  for (const char* t : {"DTE:FACT", "DTE:FCAM", "DTE:FPEQ", "DTE:FESP"}) {
    if (es(tipo, t)) return true;
  }
  return false;
}

// Months between the two dates by their year and month.
int64_t meses_entre(const Value& a, const Value& b) {
  return std::abs((Year(a).as_long() * 12 + Month(a).as_long()) - (Year(b).as_long() * 12 + Month(b).as_long()));
}

}  // namespace

long w_documentos_contables_encabezado::itemchanged(int64_t row, std::string dwo, std::string data) {
  Super::itemchanged(row, dwo, data);
  w_documentos_contables& w = ventana();
  const std::string texto = GetText();
  const std::string columna = GetColumnName();
  const int64_t fila = GetRow();

  // Kept before any rule runs, so a value that is then refused can be repeated.
  DataStore& ultimos = *w.ids_ultimos_valores;
  const documento::ColumnaConUltimo* ultima = documento::columna_con_ultimo(columna);
  if (ultima != nullptr && ultima->guardada) {
    switch (ultima->forma) {
      case documento::FormaDelUltimo::Fecha:
        ultimos.SetItem(1, columna, Date(Value(texto)));
        break;
      case documento::FormaDelUltimo::Texto:
        ultimos.SetItem(1, columna, Value(texto));
        break;
      case documento::FormaDelUltimo::Decimal:
        ultimos.SetItem(1, columna, Dec(Value(texto)));
        break;
    }
  }

  if (columna == "serie") return regla_serie(row, texto, fila);
  if (columna == "sucursal") return regla_sucursal(texto, fila);
  if (columna == "numero") return regla_numero(texto, fila);
  if (columna == "fecha") return regla_fecha(texto);
  if (columna == "nit_cxx" || columna == "nit2_cxx") return regla_nit_cxx();
  if (columna == "nit") return regla_nit(fila);
  if (columna == "retencion_isr") return regla_retencion_isr(texto);
  if (columna == "valor") return regla_valor(row, texto, fila);
  return 0;
}

long w_documentos_contables_encabezado::regla_serie(int64_t fila_evento, const std::string& texto, int64_t fila) {
  const Value serie(texto);
  if (Trim(serie).as_string() != texto) {
    MessageBox("Error", "No está permitido usar series que tienen espacios en blanco al principio o al final",
               Icon::StopSign);
    return rechazar();
  }
  // A long series on a purchase invoice is an electronic invoice: its fiscal type
  // follows the supplier (small taxpayer) or the user's answer.
  const Value tipo_fiscal = GetItemString(fila, "tipo_fiscal");
  if (Len(serie).as_long() >= 8 && es(ventana().is_forma_que_afecta_iva, "6") && !tipo_fiscal.is_null() &&
      !es_tipo_de_factura(tipo_fiscal)) {
    const Value pequeno = gf_es_pequeno_contribuyente(GetItemString(fila, "nit"));
    // Unknown when the read failed: neither type is set, and the series is not taken.
    if (pequeno.is_null()) return rechazar_lectura_fallida();
    Value tipo;
    if (es(pequeno, "S")) {
      tipo = Value("DTE:FPEQ");
    } else {
      const int respuesta = gf_pregunta("Tipo de factura normal o cambiaria", "DTE:FACT", "DTE:FCAM", 1);
      tipo = Value(respuesta == 1 ? "DTE:FACT" : "DTE:FCAM");
    }
    SetItem(fila_evento, "tipo_fiscal", tipo);
  }
  return 0;
}

long w_documentos_contables_encabezado::regla_sucursal(const std::string& texto, int64_t fila) {
  if (texto.empty()) return 0;
  const Value sucursal = gf_id_de_sucursal(gs_empresa, Value(texto));
  if (sucursal.is_null()) {
    MessageBox("Error", "No encuentro la sucursal '" + texto + "'");
    return rechazar();
  }
  SetItem(fila, "idf_sucursal", sucursal);
  return 0;
}

long w_documentos_contables_encabezado::regla_numero(const std::string& texto, int64_t fila) {
  w_documentos_contables& w = ventana();
  if (w.wf_validar_serie(Value(texto)) && gf_pregunta("El documento ya existe", "Ingresarlo", "Cancelar", 2) == 2) {
    rechazar();
    SetText("");
    SetItem(fila, "numero", Value::null(ValueType::String));
    SetColumn("fecha");
    return 1;
  }
  w.is_numero_documento = Value(texto);
  return 0;
}

long w_documentos_contables_encabezado::regla_fecha(const std::string& texto) {
  w_documentos_contables& w = ventana();
  const Value fecha = Date(Value(texto));
  const Value primero = Date(Year(fecha), Month(fecha), Value(1));
  if (!primero.is_null() && !w.idt_fecha_periodo.is_null() && compare(primero, w.idt_fecha_periodo) == 0) {
    // Later new documents start on the last date typed inside the period.
    Modify("fecha.initial='" + lit(String(fecha)) + "'");
    return 0;
  }
  if (gf_pregunta("La fecha no pertenece al periodo contable. ¿Desea continuar?", "Si", "No", 2) == 2) {
    return rechazar();
  }
  if (!fecha.is_null() && !w.idt_fecha_periodo.is_null() && meses_entre(fecha, w.idt_fecha_periodo) > 2 &&
      es(gf_pais_de_empresa(gs_empresa), "GT")) {
    MessageBox("Alerta",
               "La fecha no pertenece al periodo contable. Considere que el crédito fiscal por IVA podría no ser "
               "aplicable");
  }
  return 0;
}

}  // namespace tq5
