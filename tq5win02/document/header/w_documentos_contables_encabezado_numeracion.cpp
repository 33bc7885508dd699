// The header fills two fields for the user: the next document number of the type and
// series, and the payee from the NIT just entered.
#include <string>

#include "common/builtins.h"
#include "common/host/functions.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::es;
using documento::vacio;

void w_documentos_contables_encabezado::ue_autonumeracion() {
  if (GetColumnName() != "numero") return;
  w_documentos_contables& w = ventana();
  const int64_t fila = GetRow();
  Value serie = GetItemString(fila, "serie");
  if (es(serie, "")) serie = Value::null(ValueType::String);
  const Value ultimo = gf_ultimo_numero(w.is_tipo_documento, serie);
  // Only proposed: no lock is taken, so two users may be offered the same number.
  w.is_numero_documento = ultimo.is_null() ? Value::null(ValueType::String) : String(ultimo + Value(int64_t{1}));
  if (!IsNumber(w.is_numero_documento).as_bool()) return;
  SetItem(fila, "numero", w.is_numero_documento);
  SetText(w.is_numero_documento.as_string());
}

void w_documentos_contables_encabezado::ue_librado_por_defecto(std::string nombre) {
  w_documentos_contables& w = ventana();
  if (w.is_idf_cuentabancaria.is_null()) return;
  const int64_t fila = GetRow();
  const Value librado = GetItemString(fila, "librado");
  const DWItemStatus estado = GetItemStatus(fila, 0, DWBuffer::Primary);
  // A payee already there is never replaced.
  if (!vacio(librado)) return;
  const bool nuevo = estado == DWItemStatus::New || estado == DWItemStatus::NewModified;
  if (es(w.is_usa_librado, "2") || (es(w.is_usa_librado, "1") && nuevo)) SetItem(fila, "librado", Value(nombre));
}

}  // namespace tq5
