/*
 * Fills the fixed-asset list for the current company and names the columns its search looks in.
 */
#include "tq5ws01/pickers/master_data/ws_activos_fijos.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_activos_fijos)
TQ5_REGISTER_CLASS(ws_activos_fijos)

void ws_activos_fijos::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_activos_fijos::create() {
  Super::create();
  dw_1->DataObject("d_activos_fijos");
}

void ws_activos_fijos::dw_1_constructor() {
  Super::dw_1_constructor();
  // The key, id_activo_fijo, is not added, so typed text is not matched against it.
  wf_agregar_columna_busqueda("codigo");
  wf_agregar_columna_busqueda("nombre");
  wf_agregar_columna_busqueda("nombre_corto");
  wf_agregar_columna_busqueda("descripcion");
  wf_agregar_columna_busqueda("codigo_grupo");
}

}  // namespace tq5::pickers
