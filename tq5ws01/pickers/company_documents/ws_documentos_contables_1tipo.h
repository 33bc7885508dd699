// ws_documentos_contables_1tipo: the accounting documents of one document type in
// every period, from which the document window copies. Opened with the type id;
// answers the marked document's id_documento_contable, "" without a choice. Marking
// only records the key (ws_basica_clave): no row is highlighted, and the current row
// is the user's.
#pragma once

#include <string>

#include "common/object.h"
#include "tq5ws01/pickers/master_data/ws_basica_clave.h"

namespace tq5::pickers {

class ws_documentos_contables_1tipo : public ws_basica_clave {
  TQ5_CLASS(ws_documentos_contables_1tipo, ws_basica_clave)

 public:
  // Retrieves with the parameter whole, the type id.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  std::string columna_clave() const override { return "id_documento_contable"; }
};

}  // namespace tq5::pickers
