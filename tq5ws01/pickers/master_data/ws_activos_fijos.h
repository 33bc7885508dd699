// ws_activos_fijos: the current company's fixed assets. Opened with any text (not
// used); answers the marked row's id_activo_fijo, "" without a choice. Marking a row
// only records its key (ws_basica_clave): only the search highlights a row.
#pragma once

#include <string>

#include "common/object.h"
#include "tq5ws01/pickers/master_data/ws_basica_clave.h"

namespace tq5::pickers {

class ws_activos_fijos : public ws_basica_clave {
  TQ5_CLASS(ws_activos_fijos, ws_basica_clave)

 public:
  // Retrieves with the current company; the parameter is not used.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_activo_fijo"; }
};

}  // namespace tq5::pickers
