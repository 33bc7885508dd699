// Templates: applying the lines of the NIT's or of a document type's template document
// to the open document, and keeping the open document as its NIT's template.
#include <string>
#include <vector>

#include "common/builtins.h"
#include "common/datawindow_control.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "common/host/windows.h"
#include "common/message.h"
#include "common/services.h"
#include "common/transaction.h"
#include "common/window.h"
#include "tq5win02/document/core/w_documentos_contables.h"
#include "tq5win02/document/line_generation/lineas_generadas.h"
#include "tq5win02/document/valores.h"

namespace tq5 {

using documento::numero;
using documento::vacio;

namespace {

constexpr const char* kLookupPlantillasTipo = "ws_plantillas_tipo_documento";

// Named statements of the NIT templates (company, NIT, ...).
constexpr const char* kPlantillaDeNit = "plantilla_de_nit";
constexpr const char* kConteoPlantillasDeNit = "conteo_de_plantillas_de_nit";
constexpr const char* kCrearPlantillaDeNit = "crear_plantilla_de_nit";
constexpr const char* kRepuntarPlantillaDeNit = "repuntar_plantilla_de_nit";

constexpr const char* kErrorPlantilla = "No pude cambiar la plantilla. El error es ";

// The id of the company's template document for the NIT; "" when there is none, null
// when the look-up fails (the transaction's SQLErrText tells why).
Value plantilla_de_nit(const Value& nit) {
  Transaction& tr = gnv_transaccion.of_transaccion();
  std::vector<Value> salida;
  if (tr.run(kPlantillaDeNit, std::vector<Value>{gs_empresa, nit}, &salida) < 0)
    return Value::null(ValueType::String);
  if (salida.empty() || salida[0].is_null()) return Value("");
  return salida[0];
}

// The header amount that the template scales to: the stored `valor`, or the amount
// being typed into it when that is a different positive amount. A null becomes 0.00.
Value monto_del_documento(DataWindow& encabezado) {
  Value monto = numero(encabezado, 1, "valor");
  if (encabezado.GetColumnName() == "valor") {
    const Value tecleado = Dec(Value(encabezado.GetText()));
    const Value texto = String(tecleado, "0.00");
    const Value guardado = String(monto, "0.00");
    if (!texto.is_null() && !guardado.is_null() && texto.as_string() != guardado.as_string() &&
        compare(tecleado, Value(0)).value_or(0) > 0)
      monto = Round(tecleado, 2);
  }
  return monto.is_null() ? Value(Decimal::from_parts(0, 2)) : monto;
}

}  // namespace

void w_documentos_contables::ue_plantilla_aplicar_nit() { wf_aplicar_plantilla("NIT"); }

void w_documentos_contables::ue_plantilla_aplicar_tipodocumento() { wf_aplicar_plantilla("TIPODOCUMENTO"); }

int w_documentos_contables::wf_aplicar_plantilla(Value tipo) {
  DataWindow& encabezado = *idw_encabezado;
  DataWindow& lineas = *idw_detalle;
  if (encabezado.RowCount() != 1) return -1;
  const Value monto = monto_del_documento(encabezado);
  Value nit = encabezado.GetItemString(1, "nit");
  if (nit.is_null()) nit = Value("");

  Value plantilla;
  if (documento::es(Upper(tipo), "NIT")) {
    if (vacio(nit)) {
      MessageBox("Alerta", "No puedo aplicar plantilla para documentos cuando no se ha ingresado el NIT");
      return -1;
    }
    plantilla = plantilla_de_nit(nit);
    if (plantilla.is_null()) {
      MessageBox("Error", gnv_transaccion.of_transaccion().SQLErrText);
      return -1;
    }
    if (vacio(plantilla)) {
      MessageBox("Mensaje", "No encuentro plantilla para el NIT [" + nit.as_string() + "]");
      return -1;
    }
  } else {
    OpenWithParm(kLookupPlantillasTipo, is_tipo_documento);
    plantilla = Message().StringParm;
    if (vacio(plantilla)) return -1;
  }

  DataStoreRef origen = CreateDataStore(documento::kDefinicionLineasOrigen);
  origen->SetTransObject(&gnv_transaccion.of_transaccion());
  origen->Retrieve(plantilla);
  const int64_t total = origen->RowCount();
  if (total == 0) {
    MessageBox("Alerta", "El documento plantilla no tiene detalles");
    Destroy(origen);
    return -1;
  }
  // A template without amount scales by 1.00, as one of 0.00 does.
  const Value monto_plantilla = numero(*origen, 1, "valor");
  if (gf_pregunta("Sobre aplicar la plantilla. ¿Está seguro que desea hacerlo?", "Si", "No", 2) == 2) {
    Destroy(origen);
    return -1;
  }
  const Value descripcion = wf_descripcion_por_defecto(nit, 2);
  const Value factor = documento::factor_de_escala(monto, monto_plantilla);

  for (int64_t i = 1; i <= total; ++i) {
    const Value cuenta = origen->GetItemString(i, "idf_cuenta_contable");
    // An account the document carries already (also one added by this run) adds nothing.
    if (cuenta.is_null() || lineas.Find("cuenta_contable='" + cuenta.as_string() + "'", 1, 10000) != 0) continue;
    // The amounts rounded to the cent.
    documento::agregar_linea_escalada(lineas, *origen, i, descripcion, factor, true);
  }
  Destroy(origen);
  return 1;
}

// --- keeping the document as its NIT's template ---------------------------------------

void w_documentos_contables::ue_plantilla_guardar() {
  DataWindow& encabezado = *idw_encabezado;
  if (encabezado.RowCount() == 0) return;
  const DWItemStatus estado = encabezado.GetItemStatus(1, 0, DWBuffer::Primary);
  if (estado == DWItemStatus::New || estado == DWItemStatus::NewModified) {
    MessageBox("Mensaje", "No puedo guardar este documento como plantilla porque no ha sido grabado aún");
    return;
  }
  const Value documento = encabezado.GetItemString(1, "id_documento_contable");
  Value nit = encabezado.GetItemString(1, "nit");
  if (nit.is_null()) nit = Value("");
  if (vacio(nit)) {
    MessageBox("Mensaje", "No puedo guardar este documento como plantilla porque no tiene NIT");
    return;
  }
  const std::string n = nit.as_string();

  // A statement or COMMIT that fails leaves nothing pending and is reported with the
  // database's text; a count that fails is no answer, so nothing is created.
  auto fallar = [] {
    Transaction& tr = gnv_transaccion.of_transaccion();
    const std::string error = tr.SQLErrText;
    tr.ROLLBACK();
    MessageBox("Alerta", kErrorPlantilla + error);
  };
  std::vector<Value> salida;
  if (gnv_transaccion.of_transaccion().run(kConteoPlantillasDeNit, std::vector<Value>{gs_empresa, nit}, &salida) < 0)
    return fallar();
  const bool tiene = !salida.empty() && !salida[0].is_null() && salida[0].as_long() != 0;

  std::string aviso;
  if (!tiene) {
    gnv_transaccion.of_transaccion().run(kCrearPlantillaDeNit, std::vector<Value>{gs_empresa, nit, documento});
    aviso = "He creado una plantilla en base a este documento para el NIT [" + n + "] ";
  } else {
    if (gf_pregunta("Ha solicitado mantener este documento como plantilla, pero ya tiene otro definido. ¿Está "
                    "seguro que este documento se convertirá en la plantilla de [" +
                        n + "]",
                    "Si", "No", 2) == 2)
      return;
    gnv_transaccion.of_transaccion().run(kRepuntarPlantillaDeNit, std::vector<Value>{documento, gs_empresa, nit});
    aviso = "He cambiado la plantilla para el NIT [" + n + "]";
  }
  // The record is committed before it is reported, so that closing the document
  // unsaved, or a failing save, does not take it back.
  Transaction& tr = gnv_transaccion.of_transaccion();
  if (tr.SQLCode != 0 || tr.COMMIT() != 0) return fallar();
  MessageBox("Alerta", aviso);
}

}  // namespace tq5
