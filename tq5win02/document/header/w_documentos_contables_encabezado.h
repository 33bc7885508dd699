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
  // Deletes the document in the buffers and posts the window's save, after the
  // rights, applications and reversal checks and the user's confirmation.
  virtual void ue_eliminar();
  // The void by reduction to zero: deletes the journal lines and both application
  // lists, sets the state "2" and the amounts to 0, and protects the saved fields.
  // Saves nothing.
  virtual void ue_anular();
  // The header's keys: saving, the pending invoice amount, void, delete, moving
  // through the documents, printing and the electronic-invoice start.
  long ue_tecla(int key, int keyflags) override;

 private:
  w_documentos_contables& ventana() const;
};

}  // namespace tq5
