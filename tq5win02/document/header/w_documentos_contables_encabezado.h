// The header DataWindow of the accounting document window: one row, the document.
//
// Its handlers live in header/: the set-up and small events (_preparacion), the
// validation of typed values with the identity fields (_validacion), the NIT fields
// (_nit), the amounts and the lines they generate (_montos), the automatic number and
// default payee (_numeracion), the column lookups and the related-documents button
// (_busqueda), and the new, delete and void events with the keys (this file's .cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  // b_relacionados opens, as a sheet of the frame, the documents related to this one:
  // the window of the first list's kind ("…B" or "…A"), given the document's key.
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  // The lookup of the column holding the cursor (cross-check account, branch, the
  // three NITs, the amount's calculator, the fiscal type); the value chosen is written
  // and validated as if it had been typed. A cancelled lookup changes nothing.
  void ue_buscar_valor() override;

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
  // The header's key map, one rule table each for no modifier, Shift and Ctrl: Enter
  // as Tab, new, delete and void, save and print, previous and next, templates, the
  // pending invoice amount, the automatic number, the last value and the toolbar's
  // buttons. 1 after Enter and F5, otherwise 0. It replaces the ancestor's key event.
  long ue_tecla(int key, int keyflags) override;
  // The journal lines and application lists give the focus back: on a new document
  // the cursor goes to `fecha`, on a stored one it stays in its column.
  virtual void ue_enfocar();
  // Declared by the ancestor ahead of the key event; nothing runs for it here.
  void ue_tecla_previa() override;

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
  long nit_registrado(const Value& nit, int64_t fila, bool pequeno);
  long regla_retencion_isr(const std::string& texto);
  long regla_valor(int64_t fila_evento, const std::string& texto, int64_t fila);
  // Ctrl+A: the column's last typed value put back into the edit; nothing when the
  // column keeps none or it is null.
  void repetir_ultimo_valor(const std::string& columna);
  // The lookups of ue_buscar_valor, by column group.
  void buscar_clave(const std::string& columna, std::string_view ventana_busqueda);
  void buscar_nit(const std::string& columna);
  void buscar_valor_calculado();
  void buscar_tipo_fiscal();
  // A refusal already reported by a message of the validation: the item error that
  // follows shows none. Returns 1.
  long rechazar();
  // A read whose answer decides the value failed: the database's text in an "Error"
  // box, and the value is refused as above. Returns 1.
  long rechazar_lectura_fallida();
};

}  // namespace tq5
