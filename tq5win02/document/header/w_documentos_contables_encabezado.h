// The header DataWindow of the accounting document window: one row, the document.
#pragma once

#include "common/host/ancestors.h"

namespace tq5 {

class w_documentos_contables;

class w_documentos_contables_encabezado : public w_documento_base_encabezado {
  TQ5_CLASS(w_documentos_contables_encabezado, w_documento_base_encabezado)

 public:
  // Binds the header to the host's transaction.
  void constructor() override;
  // Starts a new document: asks first when the document holds unsaved changes, then
  // opens a new editing session, empties the four lists and inserts the new row.
  virtual void ue_agregar_fila();

 private:
  w_documentos_contables& ventana() const;
};

}  // namespace tq5
