// The period's fixed-asset depreciation written into an empty journal entry: two lines
// per asset, or one line per accumulated-depreciation account and one per expense
// account.
#include <string>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/line_generation/lineas_generadas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::numero;

namespace {

constexpr const char* kDefinicionDepreciaciones = "dwr_depreciaciones_periodo";

// The checks, the question and the load both events share. The depreciation list, or
// an invalid reference when the event ends here (after its message, if any).
DataStoreRef preparar(w_documentos_contables& w, const char* palabra, Value& periodo) {
  DataWindow& lineas = *w.idw_detalle;
  if (w.idw_encabezado->RowCount() != 1) {
    MessageBox("Error", "Debe completarse el encabezado antes de generar los detalles contables");
    return {};
  }
  const int64_t n = lineas.RowCount();
  if (n > 1 || (n == 1 && lineas.GetItemStatus(1, 0, DWBuffer::Primary) != DWItemStatus::New)) {
    MessageBox("Error", "No puedo rellenar el detalle cuando ya hay registros en el asiento contable");
    return {};
  }
  if (documento::con_iva(w.is_forma_que_afecta_iva)) {
    MessageBox("Error", "No puedo generar depreciaciones en documentos que tienen IVA asociado");
    return {};
  }
  periodo = gf_nombre_periodo(w.is_periodo);
  const Value pregunta = Value(std::string("Sobre generar detalles contables de depreciaciones ") + palabra +
                               " por cuenta ") +
                         periodo + Value(". ¿Desea ejecutar el proceso?");
  if (MessageBox("Confirmación", pregunta.to_display(), Icon::Question, Buttons::YesNo, 2) == 2) return {};
  DataStoreRef lista = CreateDataStore(kDefinicionDepreciaciones);
  lista->SetTransObject(&gnv_transaccion.of_transaccion());
  lista->Retrieve(gs_empresa, w.is_periodo);
  if (lista->RowCount() == 0) {
    Destroy(lista);
    MessageBox("Error", "No encuentro depreciaciones para generar el detalle contable");
    return {};
  }
  return lista;
}

// The line to write: the last line while it is untouched, else a new one.
int64_t linea_libre(DataWindow& lineas) {
  int64_t fila = lineas.RowCount();
  if (fila == 0) {
    lineas.TriggerEvent("ue_agregar_fila");
    fila = lineas.RowCount();
  }
  if (lineas.GetItemStatus(fila, 0, DWBuffer::Primary) != DWItemStatus::New) {
    lineas.TriggerEvent("ue_agregar_fila");
    fila = lineas.RowCount();
  }
  return fila;
}

bool positivo(const Value& monto) { return !monto.is_null() && monto.as_decimal().sign() > 0; }

// One side of the consolidated entry: the rows sorted by the account code `clave`, one
// line per code with the sum of its amounts. A row whose code is null or "" starts no
// line of its own: its amount goes to the line being summed, or to the first line.
void consolidar(DataWindow& lineas, DataStore& lista, const char* clave, const char* cuenta, bool credito,
                const Value& periodo) {
  lista.SetSort(std::string(clave) + " A");
  lista.Sort();
  Value anterior("");
  Value total(Decimal(0));
  int64_t actual = 0;
  auto cerrar = [&] {
    lineas.SetItem(actual, credito ? "haber" : "debe", total);
    lineas.SetItem(actual, "cantidad", credito ? -total : total);
  };
  for (int64_t i = 1; i <= lista.RowCount(); ++i) {
    const Value monto = numero(lista, i, "compute_depreciacion_este_mes");
    if (!positivo(monto)) continue;
    const Value codigo = lista.GetItemString(i, clave);
    const bool distinta = !codigo.is_null() && !anterior.is_null() && codigo.as_string() != anterior.as_string();
    if (distinta) {
      if (anterior.as_string() != "") {
        cerrar();
        total = Value(Decimal(0));
      }
      anterior = codigo;
      actual = linea_libre(lineas);
      lineas.SetItem(actual, "cuenta_contable", lista.GetItemString(i, cuenta));
      lineas.SetItem(actual, "cuenta", codigo);
      lineas.SetItem(actual, "descripcion", periodo);
    }
    total = total + monto;
  }
  if (actual != 0) cerrar();
}

}  // namespace

void w_documentos_contables::ue_depreciaciones_detallado() {
  Value periodo;
  DataStoreRef lista = preparar(*this, "detallado", periodo);
  if (!lista.IsValid()) return;
  DataWindow& lineas = *idw_detalle;
  for (int64_t i = 1; i <= lista->RowCount(); ++i) {
    const Value monto = numero(*lista, i, "compute_depreciacion_este_mes");
    if (!positivo(monto)) continue;
    const Value acumulada = lista->GetItemString(i, "idf_cta_depacumulada");
    const Value gasto = lista->GetItemString(i, "idf_cta_gasto");
    const Value descripcion = Value("Depr ") + lista->GetItemString(i, "codigo_de_activo") + Value(" ") + periodo;
    const Value codigo_acumulada = gf_cuenta_de_id(acumulada);
    const Value codigo_gasto = gf_cuenta_de_id(gasto);
    int64_t fila = linea_libre(lineas);
    lineas.SetItem(fila, "cuenta_contable", acumulada);
    lineas.SetItem(fila, "cuenta", codigo_acumulada);
    lineas.SetItem(fila, "haber", monto);
    lineas.SetItem(fila, "descripcion", descripcion);
    lineas.SetItem(fila, "cantidad", -monto);
    fila = linea_libre(lineas);
    lineas.SetItem(fila, "cuenta_contable", gasto);
    lineas.SetItem(fila, "cuenta", codigo_gasto);
    lineas.SetItem(fila, "debe", monto);
    lineas.SetItem(fila, "descripcion", descripcion);
    lineas.SetItem(fila, "cantidad", monto);
  }
  idw_encabezado->SetItem(1, "valor", Value(Decimal(0)));
  MessageBox("Mensaje", "Terminé de generar las depreciaciones detallado");
  Destroy(lista);
}

void w_documentos_contables::ue_depreciaciones_consolidado() {
  Value periodo;
  DataStoreRef lista = preparar(*this, "consolidadas", periodo);
  if (!lista.IsValid()) return;
  consolidar(*idw_detalle, *lista, "cuenta_depacum", "idf_cta_depacumulada", true, periodo);
  consolidar(*idw_detalle, *lista, "cuenta_gasto", "idf_cta_gasto", false, periodo);
  Destroy(lista);
  idw_encabezado->SetItem(1, "valor", Value(Decimal(0)));
  MessageBox("Mensaje", "Terminé de generar las depreciaciones consolidado");
}

}  // namespace tq5
