#include "tq5ws01/pickers/master_data/ws_activos_fijos.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_activos_fijos)
TQ5_REGISTER_CLASS(ws_activos_fijos)

void ws_activos_fijos::ue_seleccionar() { CloseWithReturn(*this, is_retorno); }

void ws_activos_fijos::wf_marcar_fila(int64_t row) { wf_cambiar_Retorno(row); }

void ws_activos_fijos::wf_cambiar_Retorno(int64_t row) {
  if (row > 0) is_retorno = dw_1->GetItemString(row, "id_activo_fijo");
}

void ws_activos_fijos::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_activos_fijos::create() {
  Super::create();
  dw_1->DataObject("d_activos_fijos");
}

void ws_activos_fijos::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("codigo");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("descripcion");
  wf_agregar_columna_busqueda("codigo_grupo");
}

}  // namespace tq5::pickers
