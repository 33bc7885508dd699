#include "tq5win02/document/header/w_documentos_contables_encabezado.h"

#include <string>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/header/ultimos_valores.h"
#include "tq5win02/document/teclas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

TQ5_HANDLERS(w_documentos_contables_encabezado, TQ5_ON(ue_agregar_fila), TQ5_ON(ue_eliminar),
             TQ5_ON(ue_anular), TQ5_ON(ue_enfocar))

namespace {

// The catalogue statement that clears the reversal link of a deleted document; its one
// input is the reversal document's id.
constexpr const char* kLiberarReversion = "liberar_reversion_de_documento_eliminado";

constexpr const char* kTituloNoEliminar = "No puedo eliminar el documento";

// The fields where gray + may be typed as text; no current column counts among them.
bool es_texto_libre(const std::string& columna) {
  return columna.empty() || columna == "librado" || columna == "descripcion" || columna == "comentario";
}

// F4 and gray +: a new document, asked through the host's question when it would drop
// unsaved changes.
void pedir_nuevo_documento(w_documentos_contables& w, DataWindow& encabezado) {
  w.is_operacion = "T";
  encabezado.PostEvent("ue_agregar_fila");
}

// Deletes every row of the list, last first, so that a save removes them.
void eliminar_filas(DataWindow& dw) {
  for (int64_t fila = dw.RowCount(); fila > 0; --fila) dw.DeleteRow(fila);
}

}  // namespace

w_documentos_contables& w_documentos_contables_encabezado::ventana() const {
  return dynamic_cast<w_documentos_contables&>(*owner_window());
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
  // The user's level alone decides; administrators get theirs from the host. A level
  // that could not be read is reported as such, not as a lack of rights.
  const Value nivel = gf_nivel_de_acceso(gs_empresa, gs_usuario);
  if (nivel.is_null() && gnv_transaccion.of_transaccion().SQLCode < 0) {
    MessageBox("Error", gnv_transaccion.of_transaccion().SQLErrText);
    return;
  }
  if (!gf_nivel_privilegiado(nivel).as_bool()) {
    MessageBox(kTituloNoEliminar, "Solamente el administrador o usuarios con derecho pueden eliminar documentos");
    return;
  }
  const Value clave = GetItemString(1, "id_documento_contable");
  if (clave.is_null()) {
    w.is_operacion = "M";
    return;
  }
  const Value aplicaciones = gf_aplicaciones_del_documento(gs_empresa, clave);
  // Whether other documents apply to it is unknown when the read failed: not deleted.
  if (aplicaciones.is_null()) {
    MessageBox("Error", gnv_transaccion.of_transaccion().SQLErrText);
    return;
  }
  if (!documento::vacio(aplicaciones)) {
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
    // Refused, it leaves the reversal pointing at a deleted document: nothing is
    // deleted, and nothing of it stays pending.
    const Value anulacion = GetItemString(GetRow(), "idf_documento_anulacion");
    const Value entradas[] = {anulacion};
    Transaction& transaccion = gnv_transaccion.of_transaccion();
    if (transaccion.run(kLiberarReversion, entradas) < 0) {
      const std::string error = transaccion.SQLErrText;
      transaccion.ROLLBACK();
      MessageBox("Error", error);
      w.is_operacion = "M";
      return;
    }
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
  w_documentos_contables& w = ventana();
  const std::string columna = GetColumnName();
  const int64_t fila = GetRow();
  const DWItemStatus estado = fila > 0 ? GetItemStatus(fila, 0, DWBuffer::Primary) : DWItemStatus::NotModified;

  // The flags are compared for equality: Shift and Ctrl together match no rule.
  if (keyflags == keyflags::None) {
    switch (key) {
      case vk::Enter:
        // As written: with no current column ("") an empty stop column matches too.
        if (columna == w.is_ultima_columna) {
          // What was typed in the stop column is taken (or refused) before the move.
          if (AcceptText() == 1) SetColumn(1);
        } else {
          documento::tabular(*this);
        }
        return 1;
      case vk::Add:
        // In the free-text fields gray + is a character, unless nothing was changed yet.
        if (!es_texto_libre(columna) || estado == DWItemStatus::NotModified) pedir_nuevo_documento(w, *this);
        break;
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
      case vk::F2:
        TriggerEvent("ue_ayuda_en_linea");
        break;
      case vk::F4:
        pedir_nuevo_documento(w, *this);
        break;
      case vk::F5:
        if (columna == "valor") {
          // The pending amount whatever it holds, an empty one included.
          SetText(w.is_valor_civa);
          w.is_valor_civa = "";
        } else if (columna == "numero") {
          TriggerEvent("ue_autonumeracion");
        }
        return 1;
      case vk::F6:
        w.wf_anular_documento(false);
        break;
      case vk::F7:
        w.TriggerEvent("ue_plantilla_aplicar_nit");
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
  } else if (keyflags == keyflags::Shift) {
    if (key == vk::F2) TriggerEvent("ue_ayuda_en_linea");
    // F7 held, whatever key raised the event.
    if (KeyDown(Key::F7)) w.TriggerEvent("ue_plantilla_guardar");
  } else if (keyflags == keyflags::Control) {
    documento::presionar_boton_del_digito(*w.uo_botones, key);
    if (KeyDown(Key::F7)) {
      w.TriggerEvent("ue_plantilla_aplicar_tipodocumento");
      return 0;
    }
    switch (key) {
      case vk::Subtract:
        w.is_operacion = "T";
        TriggerEvent("ue_eliminar");
        break;
      case vk::A:
        repetir_ultimo_valor(columna);
        break;
      case vk::B:
        w.TriggerEvent("ue_cambio_version_cxx");
        break;
      case vk::F:
        w.TriggerEvent("ue_fel");
        break;
      case vk::Q:
        w.PostEvent("ue_cerrar");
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

void w_documentos_contables_encabezado::repetir_ultimo_valor(const std::string& columna) {
  DataStore& ultimos = *ventana().ids_ultimos_valores;
  const documento::ColumnaConUltimo* ultima = documento::columna_con_ultimo(columna);
  if (ultima == nullptr) return;
  // As it was kept: a date or a text, or a number shown without a format.
  Value texto = Value::null(ValueType::String);
  switch (ultima->forma) {
    case documento::FormaDelUltimo::Fecha:
      texto = String(ultimos.GetItemDate(1, columna));
      break;
    case documento::FormaDelUltimo::Texto:
      texto = ultimos.GetItemString(1, columna);
      break;
    case documento::FormaDelUltimo::Decimal:
      texto = String(ultimos.GetItemDecimal(1, columna));
      break;
  }
  if (texto.is_null()) return;
  SetText(texto.as_string());
  // Validated as a typed value once the key event is over.
  PostEvent(SystemEvent::ItemChanged);
}

void w_documentos_contables_encabezado::ue_enfocar() {
  const DWItemStatus estado = GetItemStatus(1, 0, DWBuffer::Primary);
  SetFocus();
  if (estado == DWItemStatus::New || estado == DWItemStatus::NewModified) {
    SetColumn("fecha");
  } else {
    // The column stays; its help key is shown again.
    PostEvent(SystemEvent::ItemFocusChanged);
  }
}

void w_documentos_contables_encabezado::ue_tecla_previa() {}

}  // namespace tq5
