#include "tq5win02/document/header/w_documentos_contables_encabezado.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

TQ5_HANDLERS(w_documentos_contables_encabezado, TQ5_ON(ue_agregar_fila))

w_documentos_contables& w_documentos_contables_encabezado::ventana() const {
  return dynamic_cast<w_documentos_contables&>(*owner_window());
}

void w_documentos_contables_encabezado::constructor() {
  Super::constructor();
  SetTransObject(&gnv_transaccion.of_transaccion());
}

void w_documentos_contables_encabezado::ue_agregar_fila() {
  w_documentos_contables& w = ventana();
  // Any unsaved change of the document counts, not only the header's: the new
  // document would drop it.
  if (w.wf_hay_cambios()) {
    const char* texto =
        "Usted ha solicitado agregar un documento, pero había modificado el documento actual. "
        "¿Desea realmente agregar un documento?";
    const int respuesta = w.is_operacion == "T"
                              ? gf_pregunta(texto, "Si", "No", 2)
                              : MessageBox("Confirmación", texto, Icon::Question, Buttons::YesNo, 2);
    if (respuesta == 2) return;
  }
  const Value hoy(Today());
  const Value ahora(Now());
  w.is_marca_sesion = String(hoy, "yymmdd").as_string() + String(ahora, "hhmmssf.fff").as_string();
  const Value clave = gf_nuevo_id();

  Reset();
  w.idw_detalle->Reset();
  w.idw_cxx_1->Reset();
  w.idw_cxx_2->Reset();

  if (w.is_serie_por_defecto.is_null()) w.is_serie_por_defecto = "";
  Modify("id_documento_contable.initial='" + lit(clave) + "'");
  Modify("serie.initial='" + lit(Upper(w.is_serie_por_defecto)) + "'");
  Modify("estado_del_documento.initial='1'");
  Modify("usuario.initial='" + lit(gs_usuario) + "'");
  Modify("fecha_de_operacion.initial='" + lit(String(ahora)) + "'");
  Modify("forma_que_afecta_iva.initial='" + lit(w.is_forma_que_afecta_iva) + "'");
  InsertRow(0);
  SetFocus();
  SetColumn("fecha");
  w.TriggerEvent("wf_proteger_encabezado");
}

}  // namespace tq5
