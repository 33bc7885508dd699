// The header's amounts: the income tax withheld typed by hand, and the document's
// total, which is split into taxable base and VAT and written as the document, exchange
// difference, VAT, withholding and complement lines. Nothing here rounds.
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::como_decimal;
using documento::con_iva;
using documento::es;
using documento::vacio;

namespace {

Value decimal(int64_t n) { return Value(Decimal(n)); }

// A test of a null value is false.
bool es_numero(const Value& v, int64_t n) { return !v.is_null() && v.as_long() == n; }
bool no_es_numero(const Value& v, int64_t n) { return !v.is_null() && v.as_long() != n; }

// Whether the VAT code, used as a pattern, occurs in `codigos`.
bool codigo_en(const Value& forma, const char* codigos) { return Match(Value(codigos), forma).as_bool(); }

}  // namespace

long w_documentos_contables_encabezado::regla_retencion_isr(const std::string& texto) {
  SetItem(GetRow(), "retencion_isr", Dec(Value(texto)));
  return 0;
}

long w_documentos_contables_encabezado::regla_valor(int64_t fila_evento, const std::string& texto, int64_t fila) {
  w_documentos_contables& w = ventana();
  const Value& forma = w.is_forma_que_afecta_iva;
  const bool venta = codigo_en(forma, "1234");
  // A null amount mode is no mode: neither 4 nor any other (no split, no question).
  const bool modo_no_4 = no_es_numero(w.ii_modo_valor, 4);

  const Value valor = Dec(Value(texto));
  Value nit = GetItemString(1, "nit");
  if (nit.is_null()) nit = Value("");
  const Value tipo_fiscal = GetItemString(1, "tipo_fiscal");

  bool pequeno = false;
  if (!venta) {
    const Value registro = gf_es_pequeno_contribuyente(nit);
    // Whether the supplier is a small taxpayer is unknown when the read failed: the VAT
    // cannot be split, and the amount is not taken.
    if (registro.is_null()) return rechazar_lectura_fallida();
    pequeno = es(registro, "S") || es(tipo_fiscal, "DTE:FAPE") || es(tipo_fiscal, "FAPE");
  }

  const Value otros = como_decimal(GetItemDecimal(fila, "otros_impuestos"));
  const Value exportaciones = como_decimal(GetItemDecimal(fila, "exportaciones"));

  Value base = decimal(0);
  Value iva = decimal(0);
  Value signo_iva(int64_t{0});
  if (con_iva(forma) && modo_no_4) {
    Value tasa = como_decimal(gf_tasa_iva(w.is_periodo));
    if (tasa.is_null()) {
      // No rate for the period is a rate of 0; a rate that could not be read is none.
      if (gnv_transaccion.of_transaccion().SQLCode < 0) return rechazar_lectura_fallida();
      tasa = decimal(0);
    }
    base = (valor - otros - exportaciones) / (decimal(1) + tasa / decimal(100));
    iva = base * (tasa / decimal(100));
    signo_iva = Value(int64_t{es(forma, "2") || es(forma, "6") || es(forma, "8") ? 1 : -1});
  }

  Value retencion;
  if (venta && modo_no_4) {
    retencion = w.is_cuenta_isr.is_null() || !es(forma, "1")
                    ? decimal(0)
                    : como_decimal(gf_retencion_isr_venta(w.is_periodo, nit, base));
  } else {
    retencion = como_decimal(gf_retencion_isr_compra(nit, base));
  }
  // A withholding that could not be read is no amount: the value is not taken.
  if (retencion.is_null() && !base.is_null()) return rechazar_lectura_fallida();

  const Value documento = es(forma, "6") && es_numero(w.ii_modo_compra, 1)
                              ? (valor - retencion) * w.ii_signo_contable
                              : valor * w.ii_signo_contable;

  const Value descripcion = w.wf_descripcion_por_defecto(nit, Value(2));
  w.wf_agregar_linea(documento, descripcion);
  w.wf_agregar_linea_moneda_2(documento, descripcion);

  if (con_iva(forma)) {
    if (w.ib_preguntar_columna && modo_no_4) {
      Value& columna = w_documentos_contables::compartidas->ss_columna_total;
      if (!es(columna, "1") && !es(columna, "2") && !es(columna, "3")) columna = Value("1");
      const int respuesta =
          gf_pregunta3("Reportar el total en la columna", "Bienes", "Servicios", "Combustibles", Integer(columna));
      columna = Value(std::to_string(respuesta));
      const Value cero = decimal(0);
      switch (respuesta) {
        case 1:
          SetItem(fila_evento, "bienes", valor);
          SetItem(fila_evento, "servicios", cero);
          SetItem(fila_evento, "combustibles", cero);
          break;
        case 2:
          SetItem(fila_evento, "servicios", valor);
          SetItem(fila_evento, "bienes", cero);
          SetItem(fila_evento, "combustibles", cero);
          break;
        case 3:
          SetItem(fila_evento, "servicios", cero);
          SetItem(fila_evento, "bienes", cero);
          SetItem(fila_evento, "combustibles", valor);
          break;
        default:
          break;
      }
    }
    // A small taxpayer's purchase carries no VAT line.
    if (!pequeno) w.wf_agregar_linea_moneda(base, iva * signo_iva, descripcion);
  }
  w.ib_preguntar_columna = true;

  if (!w.is_cuenta_isr.is_null()) {
    SetItem(GetRow(), "retencion_isr", retencion);
    w.wf_agregar_linea_3(w.is_cuenta_isr, retencion * w.ii_signo_isr, descripcion);
  }
  w.wf_agregar_linea_3(w.is_cuenta_isr_contrapartida, retencion * w.ii_signo_isr_contrapartida, descripcion);

  const Value& complemento = w.is_cuenta_linea_fijo;
  if (!vacio(complemento)) {
    const bool hay_otros = !otros.is_null() && !otros.as_decimal().is_zero();
    if (hay_otros && codigo_en(forma, "123678")) {
      // The complement balances the entry; the user goes on in the lines.
      w.wf_agregar_linea_fijo(base * signo_iva, "FIJO", descripcion);
      DataWindow* lineas = w.idw_detalle;
      lineas->Post("SetFocus", [lineas] { lineas->SetFocus(); });
    } else {
      w.wf_agregar_linea_fijo(base * signo_iva, "VARIABLE", descripcion);
    }
  } else if (complemento.is_null()) {
    const Value iva_protegido = Left(Value(Describe("retencion_iva.protect")), Value(1));
    const Value isr_protegido = Left(Value(Describe("retencion_isr.protect")), Value(1));
    if (!es(iva_protegido, "0") && !es(isr_protegido, "1")) {
      DataWindow* lineas = w.idw_detalle;
      lineas->Post("SetFocus", [lineas] { lineas->SetFocus(); });
    }
  }
  return 0;
}

}  // namespace tq5
