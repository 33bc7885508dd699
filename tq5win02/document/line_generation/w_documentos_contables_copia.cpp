// Copying a stored document of the same type into the open one, and the switch of the
// receivable/payable version.
#include <string>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/line_generation/lineas_generadas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::numero;
using documento::vacio;

namespace {

// The name of the window opened by ue_copiar; the chosen document id comes back in
// Message().StringParm.
constexpr const char* kLookupDocumentosTipo = "ws_documentos_contables_1tipo";
constexpr const char* kDefinicionEncabezadoOrigen = "dw_documentos_contables";

// The header columns a copy takes, as texts and as numbers, in the order written.
constexpr const char* kColumnasTexto[] = {
    "nit",      "nombre",      "tipo_fiscal", "serie",     "numero",
    "librado",  "nit_cxx",     "descripcion", "referencia", "comentario",
    "idf_moneda", "importacion_o_exportacion", "sucursal", "idf_sucursal",
};
// The amounts are read through numero() and the texts through GetItemString, hence two lists. The
// id, date, period and version_cxx are in neither, so a copy keeps the open document's own.
constexpr const char* kColumnasNumero[] = {
    "tasa_de_cambio", "valor",    "retencion_isr", "otros_impuestos", "bienes", "servicios",
    "importaciones",  "exportaciones", "combustibles", "galoness", "galonesr", "galonesd",
    "galoneso",       "idps",     "idpr",          "idpd",            "idpo",
};

}  // namespace

// The factor is the open amount over the stored one: with 500 open and 1000 stored, a line of 600
// is appended as 300. Lines already in the entry stay.
void w_documentos_contables::ue_copiar() {
  DataWindow& encabezado = *idw_encabezado;
  DataWindow& lineas = *idw_detalle;
  if (encabezado.RowCount() != 1) return;
  // Read before the header question, because a Yes overwrites valor with the source's amount and
  // the lines must still scale to the amount held at the start. Null counts as zero.
  Value monto = numero(encabezado, 1, "valor");
  if (monto.is_null()) monto = Value(Decimal::from_parts(0, 2));
  OpenWithParm(kLookupDocumentosTipo, is_tipo_documento);
  const Value origen_id = Message().StringParm;
  // Leaving without a choice comes before CreateDataStore, so there is nothing to destroy.
  if (vacio(origen_id)) return;

  DataStoreRef origen = CreateDataStore();
  if (MessageBox("Sobre copiar...", "¿Desea copiar el encabezado del documento?", Icon::Question, Buttons::YesNo,
                 2) == 1) {
    origen->DataObject(kDefinicionEncabezadoOrigen);
    origen->SetTransObject(&gnv_transaccion.of_transaccion());
    origen->Retrieve(origen_id);
    // A source without header row leaves the header as it is.
    if (origen->RowCount() > 0) {
      for (const char* columna : kColumnasTexto) encabezado.SetItem(1, columna, origen->GetItemString(1, columna));
      for (const char* columna : kColumnasNumero) encabezado.SetItem(1, columna, numero(*origen, 1, columna));
    }
  }

  // The same datastore is loaded a second time with the line definition; a new DataObject needs
  // its transaction set again before Retrieve.
  origen->DataObject(documento::kDefinicionLineasOrigen);
  origen->SetTransObject(&gnv_transaccion.of_transaccion());
  origen->Retrieve(origen_id);
  const int64_t total = origen->RowCount();
  // The document's amount is repeated on the line rows, so row 1 is enough. Without rows the
  // amount is null and the loop does not run.
  const Value monto_origen = total > 0 ? numero(*origen, 1, "valor") : documento::decimal_nulo();
  const Value factor = documento::factor_de_escala(monto, monto_origen);
  // Each line keeps the source's description; the amounts are not rounded.
  for (int64_t i = 1; i <= total; ++i) {
    documento::agregar_linea_escalada(lineas, *origen, i, origen->GetItemString(i, "descripcion"), factor, false);
  }
  Destroy(origen);
}

// --- receivable/payable version --------------------------------------------------------

void w_documentos_contables::ue_cambio_version_cxx() {
  DataWindow& encabezado = *idw_encabezado;
  if (encabezado.RowCount() == 0) return;
  // The first letter both admits the change (C or P) and completes "Cx" in the question.
  const Value clase = Left(is_clase_cxx_1, 1);
  if (!documento::es(clase, "C") && !documento::es(clase, "P")) return;
  const Value version = encabezado.GetItemNumber(1, "version_cxx");
  const int64_t actual = version.is_null() ? 1 : version.as_long();
  // Swaps the two versions: 3 - 1 = 2 and 3 - 2 = 1. A null version counts as 1, so it becomes 2.
  const int64_t nueva = 3 - actual;
  const std::string pregunta = "¿Desea cambiar la versión de Cx" + clase.as_string() + " de v" +
                               std::to_string(actual) + " a v" + std::to_string(nueva) + "?";
  if (gf_pregunta(pregunta, "Si", "No", 2) == 2) return;
  encabezado.SetItem(1, "version_cxx", Value(nueva));
}

}  // namespace tq5
