#include "tq5win02/document/lines/w_documentos_contables_listas.h"

#include "common/host/context.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {
w_documentos_contables& ventana_de(const PowerObject& control) {
  return dynamic_cast<w_documentos_contables&>(*control.owner_window());
}
}  // namespace

TQ5_HANDLERS(w_documentos_contables_detalle)

void w_documentos_contables_detalle::constructor() {
  Super::constructor();
  SetTransObject(&gnv_transaccion.of_transaccion());
}

void w_documentos_contables_detalle::getfocus() {
  Super::getfocus();
  ventana_de(*this).ii_dw_activo = 2;
}

TQ5_HANDLERS(w_documentos_contables_dw_cxx_1)

void w_documentos_contables_dw_cxx_1::constructor() {
  SetTransObject(&gnv_transaccion.of_transaccion());
  ventana_de(*this).idw_cxx_1 = this;
}

void w_documentos_contables_dw_cxx_1::getfocus() { ventana_de(*this).ii_dw_activo = 3; }

TQ5_HANDLERS(w_documentos_contables_dw_cxx_2)

void w_documentos_contables_dw_cxx_2::constructor() {
  SetTransObject(&gnv_transaccion.of_transaccion());
  ventana_de(*this).idw_cxx_2 = this;
}

void w_documentos_contables_dw_cxx_2::getfocus() { ventana_de(*this).ii_dw_activo = 4; }

}  // namespace tq5
