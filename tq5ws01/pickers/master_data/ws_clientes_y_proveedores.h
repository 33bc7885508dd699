// The client and supplier lookups: each lists clients and suppliers, searches the NIT,
// the legal name and the trade name, and answers the marked row's nit (null for a
// null NIT), "" without a choice. They differ in what they retrieve with:
// - ws_clientes_y_proveedores: the current company, null when there is none;
// - ws_clientes_proveedores_empresa (also opened as ws_clientes_y_proveedores_empresa):
//   gs_empresa as it is;
// - ws_clientes_y_proveedores_eliminar: the text it is opened with.
// The first two ignore their parameter.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_clientes_y_proveedores : public selection::ws_basica {
  TQ5_CLASS(ws_clientes_y_proveedores, selection::ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

class ws_clientes_proveedores_empresa : public ws_clientes_y_proveedores {
  TQ5_CLASS(ws_clientes_proveedores_empresa, ws_clientes_y_proveedores)

 public:
  void wf_recuperar(Value parameter) override;
};

// The same window under the name the document header opens.
class ws_clientes_y_proveedores_empresa : public ws_clientes_proveedores_empresa {
  TQ5_CLASS(ws_clientes_y_proveedores_empresa, ws_clientes_proveedores_empresa)
};

class ws_clientes_y_proveedores_eliminar : public ws_clientes_y_proveedores {
  TQ5_CLASS(ws_clientes_y_proveedores_eliminar, ws_clientes_y_proveedores)

 public:
  void wf_recuperar(Value parameter) override;
};

}  // namespace tq5::pickers
