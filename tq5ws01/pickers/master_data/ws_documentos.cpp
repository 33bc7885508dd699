/*
 * Runs three document lookups built alike: create binds the list's DataWindow object,
 * dw_1_constructor registers the columns to search, and wf_recuperar retrieves for the current
 * company. The first two also pass the opening parameter to the retrieve, while the bank account
 * lookup leaves it unused.
 */
#include "tq5ws01/pickers/master_data/ws_documentos.h"

#include "common/host/context.h"
#include "common/registry.h"

namespace tq5::pickers {

// --- ws_documentos -----------------------------------------------------------------------

TQ5_HANDLERS(ws_documentos)
TQ5_REGISTER_CLASS(ws_documentos)

void ws_documentos::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa, parameter); }

void ws_documentos::create() {
  Super::create();
  dw_1->DataObject("d_documentos");
}

void ws_documentos::dw_1_constructor() {
  Super::dw_1_constructor();
  // Columns are searched joined in registration order, so a two-word search matches the
  // abreviatura followed by the nombre, not the reverse.
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

// --- ws_documentos_activos_inactivos -----------------------------------------------------

TQ5_HANDLERS(ws_documentos_activos_inactivos)
TQ5_REGISTER_CLASS(ws_documentos_activos_inactivos)

void ws_documentos_activos_inactivos::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa, parameter); }

void ws_documentos_activos_inactivos::create() {
  Super::create();
  dw_1->DataObject("d_documentos_activos_inactivos");
}

void ws_documentos_activos_inactivos::dw_1_constructor() {
  Super::dw_1_constructor();
  // Registered first, so a state word goes before the abreviatura or nombre in a search of several
  // words.
  wf_agregar_columna_busqueda("estado");
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

// --- ws_documentos_con_cuentabancaria ----------------------------------------------------

TQ5_HANDLERS(ws_documentos_con_cuentabancaria)
TQ5_REGISTER_CLASS(ws_documentos_con_cuentabancaria)

void ws_documentos_con_cuentabancaria::wf_recuperar(Value parameter) { dw_1->Retrieve(gs_empresa); }

void ws_documentos_con_cuentabancaria::create() {
  Super::create();
  dw_1->DataObject("d_documentos_con_cuentabancaria");
}

void ws_documentos_con_cuentabancaria::dw_1_constructor() {
  Super::dw_1_constructor();
  // Same order as in ws_documentos, so the same text matches in the same way.
  wf_agregar_columna_busqueda("abreviatura");
  wf_agregar_columna_busqueda("nombre");
}

}  // namespace tq5::pickers
