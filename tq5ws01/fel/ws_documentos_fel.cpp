#include "tq5ws01/fel/ws_documentos_fel.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::fel {

namespace {

constexpr const char* kDefinicionLista = "ds_archivos_fel";

// Number of the company's documents that carry the series and number; null counts 0.
int64_t veces_operado(const Value& serie, const Value& numero) {
  const Value cuenta = gf_documentos_operados(gs_empresa, serie, String(numero));
  return cuenta.is_null() ? 0 : cuenta.as_long();
}

// A list number as a whole 64-bit value.
Value entero(const Value& v) {
  return v.is_null() ? Value::null(ValueType::Long) : Value(static_cast<int64_t>(v.as_double()));
}

}  // namespace

TQ5_HANDLERS(ws_documentos_fel, TQ5_ON(wf_marcar_estados))
TQ5_REGISTER_CLASS(ws_documentos_fel)

void ws_documentos_fel::create() {
  Super::create();
  dw_1->DataObject(kDefinicionLista);
}

void ws_documentos_fel::open() {
  const auto* parametro = Message().PowerObjectParm.structure<str_parametro_fel>();
  if (!parametro) throw RuntimeError("Referencia a un objeto que no existe: str_parametro_fel");
  istr_parametro = *parametro;
  const Value modo = Left(istr_parametro.parametros, 1);
  is_modo = modo.is_null() ? "" : modo.as_string();
  wf_recuperar(Message().StringParm);
  fijar_indicador_fila();
  int64_t fila = dw_1->RowCount() > 0 ? 1 : 0;
  for (int64_t r = 1; r <= dw_1->RowCount(); ++r) {
    const Value serie = dw_1->GetItemString(r, "serie");
    const Value numero = entero(dw_1->GetItemNumber(r, "numero"));
    if (!serie.is_null() && serie == compartidas->ss_ultima_serie && !numero.is_null() &&
        compare(numero, compartidas->sll_ultimo_numero) == 0) {
      fila = r;
      break;
    }
  }
  if (fila > 0) wf_marcar_fila(fila);
  sle_buscar->SetFocus();
}

void ws_documentos_fel::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("serie");
  wf_agregar_columna_busqueda("string(numero)");
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("nombre");
}

void ws_documentos_fel::wf_recuperar(Value) {
  DataStore& guardados = *istr_parametro.ds_documentos;
  if (guardados.RowCount() > 0) {
    guardados.RowsCopy(1, guardados.RowCount(), DWBuffer::Primary, *dw_1, 1, DWBuffer::Primary);
  }
  wf_marcar_estados();
}

int ws_documentos_fel::wf_marcar_estados() {
  for (int64_t r = dw_1->RowCount(); r >= 1; --r) {
    const bool operado = veces_operado(dw_1->GetItemString(r, "serie"), entero(dw_1->GetItemNumber(r, "numero"))) > 0;
    dw_1->SetItem(r, "estado", operado ? "OPERADO" : "PENDIENTE");
  }
  return 1;
}

void ws_documentos_fel::wf_cambiar_Retorno(int64_t row) {
  if (row < 1 || row > dw_1->RowCount()) return;
  istr_fel = str_documento_fel{};
  istr_fel.fecha = dw_1->GetItemDate(row, "fecha");
  istr_fel.tipo = dw_1->GetItemString(row, "tipo");
  istr_fel.serie = dw_1->GetItemString(row, "serie");
  istr_fel.numero = entero(dw_1->GetItemNumber(row, "numero"));
  istr_fel.nit = dw_1->GetItemString(row, "nit");
  istr_fel.nombre = dw_1->GetItemString(row, "nombre");
  istr_fel.iva = dw_1->GetItemDecimal(row, "iva");
  istr_fel.total = dw_1->GetItemDecimal(row, "total");
  istr_fel.sucursal = dw_1->GetItemString(row, "sucursal");
  istr_fel.procesamiento = dw_1->GetItemString(row, "procesamiento");
  istr_fel.comentario = dw_1->GetItemString(row, "comentario");
  istr_fel.moneda = dw_1->GetItemString(row, "moneda");
  istr_fel.tasa_de_cambio = dw_1->GetItemDecimal(row, "tasa_de_cambio");
}

void ws_documentos_fel::ue_seleccionar() {
  if (veces_operado(istr_fel.serie, istr_fel.numero) > 0 &&
      MessageBox("Duplicado", "¿Está seguro que desea operar este documento aunque esté duplicado?", Icon::Question,
                 Buttons::YesNo, 2) == 2) {
    return;
  }
  str_documento_fel resultado;
  resultado.elegido = dw_1->RowCount() != 0;
  resultado.descripcion = "";
  resultado.fecha = istr_fel.fecha;
  resultado.tipo = istr_fel.tipo;
  resultado.serie = istr_fel.serie;
  resultado.numero = istr_fel.numero;
  resultado.nombre = istr_fel.nombre;
  resultado.nit = istr_fel.nit;
  resultado.total = istr_fel.total;
  resultado.iva = istr_fel.iva;
  resultado.sucursal = istr_fel.sucursal;
  resultado.moneda = istr_fel.moneda;
  resultado.tasa_de_cambio = istr_fel.tasa_de_cambio;
  // Without the product list the invoice's text is its comment.
  resultado.comentario = istr_fel.comentario;

  // The current row is read before the filter is cleared: the rows coming back take
  // their places by order, so the row's number then names another invoice.
  const int64_t actual = dw_1->GetRow();
  const Value serie = actual > 0 ? dw_1->GetItemString(actual, "serie") : Value::null(ValueType::String);
  const Value numero = actual > 0 ? entero(dw_1->GetItemNumber(actual, "numero")) : Value::null(ValueType::Long);
  if (dw_1->RowCount() > 0) {
    DataStore& guardados = *istr_parametro.ds_documentos;
    guardados.Reset();
    dw_1->SetFilter("");
    dw_1->Filter();
    dw_1->RowsMove(1, dw_1->RowCount(), DWBuffer::Primary, guardados, 1, DWBuffer::Primary);
    compartidas->ss_ultima_serie = serie;
    compartidas->sll_ultimo_numero = numero;
  }
  CloseWithReturn(*this, resultado);
}

void ws_documentos_fel::ue_cerrar() { CloseWithReturn(*this, str_documento_fel{}); }

}  // namespace tq5::fel
