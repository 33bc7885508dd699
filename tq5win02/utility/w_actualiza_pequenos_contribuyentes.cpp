#include "tq5win02/utility/w_actualiza_pequenos_contribuyentes.h"

#include <cstdint>
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::utility {

namespace {

constexpr std::string_view kLista = "d_reclasificacion_pequenos_contribuyentes";
constexpr std::string_view kSentencia = "codigo_reclasificacion_de_documento";
// First and last day of the reclassified range; both inclusive in the "FPC" test.
constexpr DateValue kPrimeraFecha{2012, 4, 1};
constexpr DateValue kUltimaFecha{2013, 12, 31};
// A series longer than this marks an electronic invoice ("FCE").
constexpr int64_t kLargoSerieNormal = 9;

bool es(const Value& v, std::string_view texto) {
  return !v.is_null() && v.type() == ValueType::String && v.as_string() == texto;
}

// A null date, or one outside the range, is not in it.
bool en_el_rango(const Value& fecha) {
  if (fecha.is_null()) return false;
  const DateValue d = fecha.as_date();
  return kPrimeraFecha <= d && d <= kUltimaFecha;
}

// The document's code from its VAT effect, small-taxpayer flag, date and series.
std::string codigo_del_documento(const Value& forma, const Value& es_pc, const Value& fecha,
                                 const Value& serie) {
  std::string codigo = "FC";
  if (es(forma, "2") || es(forma, "3") || es(forma, "7")) {
    codigo = "NC";
  } else if (es(forma, "8")) {
    codigo = "ND";
  } else if (es(forma, "6") && es(es_pc, "S") && en_el_rango(fecha)) {
    codigo = "FPC";
  }
  if (!serie.is_null() && Len(serie).as_long() > kLargoSerieNormal && (es(forma, "1") || es(forma, "6")))
    codigo = "FCE";
  return codigo;
}

}  // namespace

TQ5_HANDLERS(w_actualiza_pequenos_contribuyentes)
TQ5_REGISTER_CLASS(w_actualiza_pequenos_contribuyentes)

w_actualiza_pequenos_contribuyentes::w_actualiza_pequenos_contribuyentes() {
  Title("Reclasificación de documentos de pequeños contribuyentes");
}

void w_actualiza_pequenos_contribuyentes::create() {
  dw_1 = &add_control<DataWindow>("dw_1");
  dw_1->DataObject(kLista);
}

// The job is one unit of work: a statement the database refuses, or a failed COMMIT,
// rolls every code back and is reported with the database's text, and the window
// closes all the same. A document's code depends only on its own values, so running
// the job again stores every code once.
void w_actualiza_pequenos_contribuyentes::open() {
  dw_1->Visible(false);
  dw_1->SetTransObject(&gnv_transaccion.of_transaccion());
  dw_1->Retrieve(Value(kPrimeraFecha), Value(kUltimaFecha));
  auto fallar = [this](Transaction& transaccion) {
    const std::string error = transaccion.SQLErrText;
    transaccion.ROLLBACK();
    MessageBox("Error", error);
    Close(*this);
  };
  for (int32_t fila = 1; fila <= dw_1->RowCount(); ++fila) {
    const Value id = dw_1->GetItemString(fila, "id_documento_contable");
    const Value fecha = dw_1->GetItemDate(fila, "fecha");
    const Value es_pc = dw_1->GetItemString(fila, "es_pc");
    const Value forma = dw_1->GetItemString(fila, "forma_que_afecta_iva");
    const Value serie = dw_1->GetItemString(fila, "serie");
    const Value entradas[] = {Value(codigo_del_documento(forma, es_pc, fecha, serie)), id};
    Transaction& transaccion = gnv_transaccion.of_transaccion();
    if (transaccion.run(kSentencia, entradas) < 0) return fallar(transaccion);
  }
  Transaction& transaccion = gnv_transaccion.of_transaccion();
  if (transaccion.COMMIT() != 0) return fallar(transaccion);
  Close(*this);
}

}  // namespace tq5::utility
