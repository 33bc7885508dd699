/*
 * Lists clients and suppliers with one layout, one set of searched columns and one answer, set up
 * in ws_clientes_y_proveedores. Its descendants replace at most wf_recuperar, so a change to the
 * layout, the search or the answer reaches them too.
 */
#include "tq5ws01/pickers/master_data/ws_clientes_y_proveedores.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

TQ5_HANDLERS(ws_clientes_y_proveedores)
TQ5_REGISTER_CLASS(ws_clientes_y_proveedores)
TQ5_HANDLERS(ws_clientes_proveedores_empresa)
TQ5_REGISTER_CLASS(ws_clientes_proveedores_empresa)
TQ5_HANDLERS(ws_clientes_y_proveedores_empresa)
TQ5_REGISTER_CLASS(ws_clientes_y_proveedores_empresa)
TQ5_HANDLERS(ws_clientes_y_proveedores_eliminar)
TQ5_REGISTER_CLASS(ws_clientes_y_proveedores_eliminar)

void ws_clientes_y_proveedores::wf_cambiar_Retorno(int64_t row) { is_retorno = dw_1->GetItemString(row, "nit"); }

void ws_clientes_y_proveedores::wf_recuperar(Value parameter) {
  // Null and "" both become a null argument here, whereas ws_clientes_proveedores_empresa hands ""
  // to the query unchanged.
  if (gs_empresa.is_null() || gs_empresa.as_string().empty()) {
    dw_1->Retrieve(Value::null(ValueType::String));
  } else {
    dw_1->Retrieve(gs_empresa);
  }
}

void ws_clientes_y_proveedores::create() {
  Super::create();
  dw_1->DataObject("d_clientes_y_proveedores");
}

void ws_clientes_y_proveedores::dw_1_constructor() {
  Super::dw_1_constructor();
  wf_agregar_columna_busqueda("nit");
  wf_agregar_columna_busqueda("razon_social");
  wf_agregar_columna_busqueda("nombre_comercial");
}

void ws_clientes_proveedores_empresa::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

// The company is not consulted: opened with "EMP-2" while gs_empresa is "EMP-1", it retrieves with
// "EMP-2".
void ws_clientes_y_proveedores_eliminar::wf_recuperar(Value parameter) { dw_1->Retrieve(parameter); }

}  // namespace tq5::pickers
