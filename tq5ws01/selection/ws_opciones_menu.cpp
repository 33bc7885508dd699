/*
 * Fills the list with a copy of the DataStore passed in the Message object and returns the marked
 * row's number as text.
 */
#include "tq5ws01/selection/ws_opciones_menu.h"

#include "common/builtins.h"
#include "common/message.h"
#include "common/registry.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_opciones_menu)
TQ5_REGISTER_CLASS(ws_opciones_menu)

void ws_opciones_menu::wf_cambiar_Retorno(int64_t row) {
  is_retorno = String(dw_1->GetItemNumber(row, "correlativo"));
}

void ws_opciones_menu::open() {
  DataStore* store = Message().PowerObjectParm.object<DataStore>();
  if (!store) throw RuntimeError("Referencia a un objeto que no existe: DataStore");
  dw_1->DataObject(store->DataObject());
  // The definition is set first because the copied rows need its columns.
  store->RowsCopy(1, 999999, DWBuffer::Primary, *dw_1, 1, DWBuffer::Primary);
  if (is_columnas.empty()) is_columnas.resize(1);
  is_columnas[0] = "Texto";  // position 1, without counting it in ii_columnas
  fijar_indicador_fila();
  if (dw_1->RowCount() != 0) wf_marcar_fila(1);
  sle_buscar->SetFocus();
  // This sets the order without sorting, so row 1 above is the store's first.
  dw_1->SetSort("Texto");
}

}  // namespace tq5::selection
