// The header DataWindow of the accounting document window: one row, the document.
//
// Its handlers live in header/: the set-up and small events (_preparacion), the
// validation of typed values with the identity fields (_validacion), the NIT fields
// (_nit), the amounts and the lines they generate (_montos), the automatic number and
// default payee (_numeracion), and the new, delete and void events with the keys (this
// file's .cpp).
#pragma once

#include <cstdint>
#include <string>

#include "common/host/ancestors.h"
#include "common/value.h"

namespace tq5 {

class w_documentos_contables;

class w_documentos_contables_encabezado : public w_documento_base_encabezado {
  TQ5_CLASS(w_documentos_contables_encabezado, w_documento_base_encabezado)

 public:
  // Colours (the currency list's, the header's, the two amounts shown yellow while not
  // 0), the host's transaction and the window's last-values store.
  void constructor() override;
  // Destroys the last-values store.
  void destructor() override;
  // Keeps the typed value as the column's last value, then checks it by its column.
  // 0 takes the text, 1 refuses it (focus stays), 2 drops it and keeps what the check
  // wrote.
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // 1 (silent) for the refusal that the validation has already reported; 0 (the
  // runtime's message) otherwise.
  long itemerror(int64_t row, std::string dwo, std::string data) override;
  // Writes "docto." + the column into the window's st_campo.
  void itemfocuschanged(int64_t row, std::string dwo) override;
  // On `numero`: the host's last number of the type and series, plus one, into the
  // row and the edit text.
  void ue_autonumeracion() override;
  // An empty payee receives the NIT's name when the type lets the user edit it now.
  void ue_librado_por_defecto(std::string nombre) override;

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

  // The checks of itemchanged, by column. `texto` is the edit text, `fila` the current
  // row, `fila_evento` the row the event names. Each returns the event's code.
  long regla_serie(int64_t fila_evento, const std::string& texto, int64_t fila);
  long regla_sucursal(const std::string& texto, int64_t fila);
  long regla_numero(const std::string& texto, int64_t fila);
  long regla_fecha(const std::string& texto);
  long regla_nit_cxx();
  long regla_nit(int64_t fila);
  long nit_registrado(const Value& nit, int64_t fila);
  long regla_retencion_isr(const std::string& texto);
  long regla_valor(int64_t fila_evento, const std::string& texto, int64_t fila);
  // A refusal already reported by a message of the validation: the item error that
  // follows shows none. Returns 1.
  long rechazar();
};

}  // namespace tq5
