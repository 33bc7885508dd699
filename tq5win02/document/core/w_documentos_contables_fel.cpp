// Starting a document of the accounting document window from an electronic invoice.
#include <string>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/message.h"
#include "common/services.h"
#include "common/structures/str_documento_fel.h"
#include "common/structures/str_parametro_fel.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"

namespace tq5 {

namespace {

constexpr const char* kVentanaFel = "ws_documentos_fel";

// A null answer counts as accepted; only an explicit false rejects.
bool rechazado(const Value& valido) { return !valido.is_null() && !valido.as_bool(); }

bool con_texto(const Value& v) { return !v.is_null() && !v.as_string().empty(); }

}  // namespace

// Works in three stages: make sure there is a new row to fill, let the user pick an invoice in a
// window opened with a parameter structure, then copy the chosen invoice into row 1 of the header.
// Each early return before the first SetItem leaves the header without any invoice data.
void w_documentos_contables::ue_fel() {
  DataWindow& encabezado = *idw_encabezado;
  if (encabezado.RowCount() > 0) {
    // Column 0 asks for the status of the row as a whole. A row that is still New holds no edits,
    // so it skips both the question and the insertion and is filled as it stands.
    const DWItemStatus estado = encabezado.GetItemStatus(1, 0, DWBuffer::Primary);
    bool agregar = estado == DWItemStatus::NotModified;
    if (estado == DWItemStatus::DataModified || estado == DWItemStatus::NewModified) {
      // The default button is 2, No, so pressing Enter by reflex keeps the unsaved document.
      if (MessageBox("Confirmación",
                     "No ha salvado la información ¿Está seguro de que desea perder los datos del documento actual?",
                     Icon::Question, Buttons::YesNo, 2) == 2) {
        return;
      }
      agregar = true;
    }
    if (agregar) {
      is_operacion = "M";
      // TriggerEvent runs the event at once, so the row count and status tested next already show
      // its outcome.
      encabezado.TriggerEvent("ue_agregar_fila");
      // The invoice goes only into a new document: when the new row was declined, the
      // document on screen stays as it is.
      if (encabezado.RowCount() == 0 || encabezado.GetItemStatus(1, 0, DWBuffer::Primary) != DWItemStatus::New) return;
    }
  }

  str_parametro_fel parametro;
  parametro.ds_documentos = ids_archivos_fel;
  parametro.parametros = is_forma_que_afecta_iva + Value("|") + is_periodo + Value("|") + is_tipo_documento;
  OpenWithParm(kVentanaFel, parametro);

  // Read straight after the window closes, because later events can overwrite the shared Message
  // object.
  const ObjectParm resultado = Message().PowerObjectParm;
  if (resultado.is_null()) return;
  // The class name is checked before the object is read as a str_documento_fel.
  if (tq5::ClassName(resultado) != str_documento_fel::kClassName) {
    MessageBox("Error", "Si puede reporte al personal de soporte Vantor las condiciones en las que se dio");
    return;
  }
  const str_documento_fel documento = *resultado.structure<str_documento_fel>();
  if (!documento.elegido) return;

  // An empty header gets its row only now, so cancelling the selection leaves the window empty.
  if (encabezado.RowCount() == 0) ue_nuevo();

  Value nit = documento.nit;
  bool nit_aceptado = true;
  if (rechazado(gf_nit_valido(nit))) {
    // Second attempt with a hyphen before the last character and that character in upper case:
    // 1234567k becomes 1234567-K. If this is rejected too, the invoice's own text is restored.
    nit = Left(nit, Len(nit) - Value(1)) + Value("-") + Upper(Right(nit, 1));
    if (rechazado(gf_nit_valido(nit))) {
      nit = documento.nit;
      nit_aceptado = false;
    }
  }

  if (!idt_fecha_periodo.is_null() && !documento.fecha.is_null()) {
    // The invoice date is reduced to the first of its month, so 2024-03-17 is compared as
    // 2024-03-01. The check is skipped when either date is null.
    const Value primer_dia = Date(Year(documento.fecha), Month(documento.fecha), Value(1));
    if (compare(idt_fecha_periodo, primer_dia) != 0) {
      const std::string texto = "El periodo del documento '" + String(documento.fecha, "yyyy/mm").as_string() +
                                "' y el que se opera son diferentes " +
                                String(idt_fecha_periodo, "yyyy/mm").as_string() + ". ¿Desea continuar?";
      if (MessageBox("Periodos diferentes", texto, Icon::Question, Buttons::YesNo, 2) == 2) return;
    }
  }

  encabezado.SetItem(1, "fecha", documento.fecha);
  encabezado.SetItem(1, "serie", documento.serie);
  encabezado.SetItem(1, "numero", String(documento.numero));
  encabezado.SetItem(1, "nombre", documento.nombre);
  encabezado.SetItem(1, "tipo_fiscal", Value("DTE:") + documento.tipo);
  encabezado.SetItem(1, "idf_moneda", documento.moneda);
  encabezado.SetItem(1, "tasa_de_cambio", documento.tasa_de_cambio);
  encabezado.SetItem(1, "xml_iva", documento.iva);
  if (con_texto(documento.comentario)) encabezado.SetItem(1, "comentario", Left(documento.comentario, 1023));
  if (con_texto(documento.descripcion)) encabezado.SetItem(1, "descripcion", Left(documento.descripcion, 240));

  // IsNumber guards the Integer conversion below. A null sucursal_id after the lookup means no
  // match: the user is told and the remaining fields are still filled.
  if (!documento.sucursal.is_null() && IsNumber(documento.sucursal).as_bool()) {
    Value sucursal_id("");
    Value sucursal_texto("");
    gf_sucursal_por_establecimiento(gs_empresa, Integer(documento.sucursal), sucursal_id, sucursal_texto);
    if (sucursal_id.is_null()) {
      MessageBox("Alerta", "El registro tiene el establecimiento [" + documento.sucursal.as_string() +
                               "] pero no encontré ese número de establecimiento entre las sucursales");
    } else {
      encabezado.SetItem(1, "idf_sucursal", sucursal_id);
      encabezado.SetItem(1, "sucursal", sucursal_texto);
    }
  }

  encabezado.SetItem(1, "nit", nit);

  const bool civa = !documento.tipo.is_null() && documento.tipo.as_string() == "CIVA";
  // For a total of 112.00 with 12.00 of iva, CIVA gives "12.00" and any other type "112.00".
  const Value valor = String(civa ? documento.iva : documento.total, "0.00");
  is_valor_civa = valor.is_null() ? "" : valor.as_string();

  if (compartidas->sb_mostrar_aviso_asignado) {
    MessageBox("Asignado", "Utilice [F5] o [ASTERISCO GRIS] en el campo 'Valor' para asignar " +
                               String(Dec(Value(is_valor_civa)), "###,###,##0.00").to_display() + " al documento");
    // Clearing the shared flag keeps the notice from repeating until something sets it again.
    compartidas->sb_mostrar_aviso_asignado = false;
  }

  encabezado.SetFocus();
  if (!nit_aceptado) {
    // The header's own NIT validation reports on what was written, after this event.
    encabezado.SetColumn("nit");
    encabezado.PostEvent(SystemEvent::ItemChanged);
    // Leaving here keeps a rejected NIT out of nit_cxx and the cursor on the nit column.
    return;
  }
  if (!is_requiere_nit_cxx.is_null() && is_requiere_nit_cxx.as_string() != "0") {
    encabezado.SetItem(1, "nit_cxx", nit);
  }
  encabezado.SetColumn("fecha");
}

}  // namespace tq5
