/*
 * Offers a list of options handed over in a structure and returns the text of the current one.
 * Opening copies the structure and sets the title before the base's open, since wf_recuperar fills
 * the rows from that copy. Marking a row updates is_retorno, which ue_seleccionar returns, while
 * ue_cerrar returns a fixed text instead.
 */
#include "tq5ws01/selection/ws_multiselector.h"

#include "common/message.h"
#include "common/registry.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_multiselector)
TQ5_REGISTER_CLASS(ws_multiselector)

void ws_multiselector::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_multiselector::ue_cerrar() { CloseWithReturn(*this, "(NULL)"); }

void ws_multiselector::wf_marcar_fila(int64_t row) { wf_cambiar_Retorno(row); }

// Row 0 means no row and leaves the earlier result in place.
void ws_multiselector::wf_cambiar_Retorno(int64_t row) {
  if (row >= 1) is_retorno = dw_1->GetItemString(row, "opcion");
}

void ws_multiselector::wf_recuperar(Value parameter) {
  for (size_t i = 0; i < istr_opciones.opciones.size(); ++i) {
    int64_t row = dw_1->InsertRow(0);
    dw_1->SetItem(row, "opcion", istr_opciones.opciones[i]);
    // comentarios may be shorter than opciones: with 3 options and 2 comments the third row gets a
    // null.
    dw_1->SetItem(row, "comentario",
                  i < istr_opciones.comentarios.size() ? istr_opciones.comentarios[i] : Value::null(ValueType::String));
  }
  // Used only when it lies from 1 to RowCount; a null, 0 or too large a value leaves the current
  // row alone.
  const Value& inicial = istr_opciones.fila_inicial;
  if (!inicial.is_null() && inicial.as_long() > 0 && dw_1->RowCount() >= inicial.as_long())
    dw_1->SetRow(inicial.as_long());
}

void ws_multiselector::create() {
  Super::create();
  dw_1->DataObject("d_multiselector");
}

// The parameter is a structure, taken before the base's open.
void ws_multiselector::open() {
  const auto* parm = Message().PowerObjectParm.structure<str_opciones>();
  if (!parm) throw RuntimeError("Referencia a un objeto que no existe: str_opciones");
  istr_opciones = *parm;
  Title(istr_opciones.titulo.is_null() ? "" : istr_opciones.titulo.as_string());
  Super::open();
}

void ws_multiselector::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("opcion");
  wf_agregar_columna_busqueda("comentario");
}

}  // namespace tq5::selection
