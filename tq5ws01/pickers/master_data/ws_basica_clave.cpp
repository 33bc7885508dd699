/*
 * The answer travels through is_retorno: marking reads the column the descendant names, and
 * accepting hands over the stored value without reading the list again.
 */
#include "tq5ws01/pickers/master_data/ws_basica_clave.h"

#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_basica_clave)

void ws_basica_clave::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, columna_clave());
}

void ws_basica_clave::wf_marcar_fila(int64_t row) { wf_cambiar_Retorno(row); }

void ws_basica_clave::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

}  // namespace tq5::pickers
