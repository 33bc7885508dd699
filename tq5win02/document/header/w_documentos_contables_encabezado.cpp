#include "tq5win02/document/header/w_documentos_contables_encabezado.h"

#include <string>
#include <string_view>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

TQ5_HANDLERS(w_documentos_contables_encabezado, TQ5_ON(ue_agregar_fila), TQ5_ON(ue_eliminar),
             TQ5_ON(ue_anular))

namespace {

// The catalogue statement that clears the reversal link of a deleted document; its one
// input is the reversal document's id.
constexpr const char* kLiberarReversion = "liberar_reversion_de_documento_eliminado";

constexpr const char* kTituloNoEliminar = "No puedo eliminar el documento";

bool es_texto(const Value& v, std::string_view texto) {
  return !v.is_null() && v.type() == ValueType::String && v.as_string() == texto;
}

// Deletes every row of the list, last first, so that a save removes them.
void eliminar_filas(DataWindow& dw) {
  for (int64_t fila = dw.RowCount(); fila > 0; --fila) dw.DeleteRow(fila);
}

}  // namespace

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

void w_documentos_contables_encabezado::ue_eliminar() {
  w_documentos_contables& w = ventana();
  if (RowCount() == 0) {
    w.idw_detalle->Reset();
    w.idw_cxx_1->Reset();
    w.idw_cxx_2->Reset();
    return;
  }
  // The user's level alone decides; administrators get theirs from the host.
  if (!gf_nivel_privilegiado(gf_nivel_de_acceso(gs_empresa, gs_usuario)).as_bool()) {
    MessageBox(kTituloNoEliminar, "Solamente el administrador o usuarios con derecho pueden eliminar documentos");
    return;
  }
  const Value clave = GetItemString(1, "id_documento_contable");
  if (clave.is_null()) {
    w.is_operacion = "M";
    return;
  }
  const Value aplicaciones = gf_aplicaciones_del_documento(gs_empresa, clave);
  if (!aplicaciones.is_null() && !es_texto(aplicaciones, "")) {
    MessageBox("No se puede borrar",
               "Este documento tiene detalles de aplicaciones (" + aplicaciones.to_display() +
                   ") y por ello no se puede borrar",
               Icon::StopSign);
    return;
  }
  const char* texto =
      "Eliminar un documento es una tarea delicada porque afectará el correlativo de los números de asiento. "
      "¿Está seguro que desea eliminarlo?";
  const int respuesta = w.is_operacion == "T"
                            ? gf_pregunta(texto, "Si", "No", 2)
                            : MessageBox("Eliminar documento", texto, Icon::StopSign, Buttons::YesNo, 2);
  if (respuesta != 1) return;

  const bool reversion = w.wf_tiene_reversion();
  if (reversion || !(w.wf_estado_es("1") || w.wf_estado_es("2"))) {
    if (w.wf_estado_es("1")) {
      MessageBox(kTituloNoEliminar, "No puedo borrar documentos que tengan documento de reversión");
      w.is_operacion = "M";
      return;
    }
    // Not committed here: the posted save commits or rolls it back with the deletion.
    const Value anulacion = GetItemString(GetRow(), "idf_documento_anulacion");
    const Value entradas[] = {anulacion};
    gnv_transaccion.of_transaccion().run(kLiberarReversion, entradas);
  }
  DeleteRow(0);
  w.idw_detalle->Reset();
  w.idw_cxx_1->Reset();
  w.idw_cxx_2->Reset();
  w.PostEvent("ue_salvar");
}

void w_documentos_contables_encabezado::ue_anular() {
  w_documentos_contables& w = ventana();
  const int64_t fila = GetRow();
  if (fila <= 0) return;
  eliminar_filas(*w.idw_detalle);
  eliminar_filas(*w.idw_cxx_1);
  eliminar_filas(*w.idw_cxx_2);
  SetItem(fila, "estado_del_documento", "2");
  for (const char* columna : {"bienes", "retencion_isr", "servicios", "otros_impuestos", "combustibles",
                              "importaciones", "exportaciones", "valor"}) {
    SetItem(fila, columna, Value(Decimal(0)));
  }
  w.wf_proteger_grabado();
}

long w_documentos_contables_encabezado::ue_tecla(int key, int keyflags) {
  Super::ue_tecla(key, keyflags);
  w_documentos_contables& w = ventana();
  const std::string columna = GetColumnName();
  // The flags are compared for equality: Shift and Ctrl together match no key here.
  if (keyflags == keyflags::None) {
    switch (key) {
      case vk::Multiply:
        if (columna == "valor" && !w.is_valor_civa.empty()) {
          SetText(w.is_valor_civa);
          w.is_valor_civa = "";
        }
        break;
      case vk::PageUp:
        w.TriggerEvent("ue_documento_anterior");
        break;
      case vk::PageDown:
        w.TriggerEvent("ue_documento_proximo");
        break;
      case vk::F5:
        // F5 takes the pending amount whatever it holds, an empty one included.
        if (columna == "valor") {
          SetText(w.is_valor_civa);
          w.is_valor_civa = "";
        }
        return 1;
      case vk::F6:
        w.wf_anular_documento(false);
        break;
      case vk::F9:
        w.TriggerEvent("ue_seleccionar_documento");
        break;
      case vk::F11:
        w.PostEvent("ue_Salvar");
        break;
      case vk::F12:
        w.PostEvent("ue_imprimir");
        break;
      default:
        break;
    }
  } else if (keyflags == keyflags::Control) {
    switch (key) {
      case vk::Subtract:
        w.is_operacion = "T";
        TriggerEvent("ue_eliminar");
        break;
      case vk::F:
        w.TriggerEvent("ue_fel");
        break;
      case vk::S:
        w.PostEvent("ue_Salvar");
        break;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace tq5
