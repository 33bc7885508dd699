// The header's set-up when it is created and its small events: the field key shown
// in st_campo, the item error after a refusal already reported, and the end of the
// last-values store.
#include <string>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/w_documentos_contables_encabezado.h"

namespace tq5 {

namespace {

// The background of an amount: the field colour while it is 0, yellow otherwise.
Value fondo_amarillo_si_no_es_cero(const char* columna) {
  const std::string c(columna);
  return Value(c + ".background.color='0 \t  if( " + c + " = 0, ") + String(gl_color_campo) +
         Value(", rgb(255,255,0))'");
}

}  // namespace

void w_documentos_contables_encabezado::constructor() {
  Super::constructor();
  DataWindowChild moneda;
  const Value color_lista = Value("datawindow.color='") + String(gl_color_encabezado) + Value("'");
  if (GetChild("idf_moneda", moneda) == 1 && !color_lista.is_null()) moneda.Modify(color_lista.as_string());
  Modify(Value("datawindow.color='") + String(gl_color_campo) + Value("'"));
  Modify(fondo_amarillo_si_no_es_cero("exportaciones"));
  Modify(fondo_amarillo_si_no_es_cero("otros_impuestos"));
  SetTransObject(&gnv_transaccion.of_transaccion());

  w_documentos_contables& w = ventana();
  w.ids_ultimos_valores = CreateDataStore(DataObject());
  w.ids_ultimos_valores->InsertRow(0);
}

void w_documentos_contables_encabezado::destructor() {
  Super::destructor();
  auto* w = dynamic_cast<w_documentos_contables*>(owner_window());
  if (w && IsValid(w->ids_ultimos_valores)) Destroy(w->ids_ultimos_valores);
}

long w_documentos_contables_encabezado::itemerror(int64_t row, std::string dwo, std::string data) {
  Super::itemerror(row, dwo, data);
  w_documentos_contables& w = ventana();
  const bool ya_informado = !w.ib_mensaje_por_defecto;
  w.ib_mensaje_por_defecto = true;
  return ya_informado ? 1 : 0;
}

void w_documentos_contables_encabezado::itemfocuschanged(int64_t row, std::string dwo) {
  Super::itemfocuschanged(row, dwo);
  if (GetRow() == 0) return;
  ventana().st_campo->Text("docto." + GetColumnName());
}

long w_documentos_contables_encabezado::rechazar() {
  ventana().ib_mensaje_por_defecto = false;
  return 1;
}

long w_documentos_contables_encabezado::rechazar_lectura_fallida() {
  MessageBox("Error", gnv_transaccion.of_transaccion().SQLErrText);
  return rechazar();
}

}  // namespace tq5
