// The journal-line list and the two receivable/payable application lists of the
// accounting document window.
#pragma once

#include <cstdint>
#include <string>

#include "common/datawindow_control.h"
#include "common/host/ancestors.h"
#include "common/structures/str_cuenta_recomendada.h"
#include "common/value.h"

namespace tq5 {

class w_documentos_contables;

// idw_detalle: the journal lines of the document, one row of detalles_de_diario each.
class w_documentos_contables_detalle : public w_documento_base_detalle {
  TQ5_CLASS(w_documentos_contables_detalle, w_documento_base_detalle)

 public:
  // --- new, edited and deleted lines
  // A new line at the end: a fresh key, the document's id, the editing-session stamp
  // and the description of the last line (or the header's). It becomes the current
  // row; the cursor goes to its account once the caller has finished.
  virtual void ue_agregar_fila();
  // The cursor to the account column.
  virtual void ue_set_cuenta();
  // Deletes the current line after its questions; a line of an earlier editing session
  // is refused when the document type locks them.
  virtual void ue_eliminar_fila();
  // debe and haber exclude each other and set cantidad; the amounts of a locked line
  // of an earlier session and unknown or summary account codes are refused (1).
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // Every refused value is refused without a message of the list's own (1).
  long itemerror(int64_t row, std::string dwo, std::string data) override;

  // --- set-up, focus and linked windows
  // Binds the list to the host's transaction, sets its colour and the account mask,
  // and lets the account be typed on new lines only.
  void constructor() override;
  // Writes "det." + column into the window's st_campo.
  void itemfocuschanged(int64_t row, std::string dwo) override;
  // Becomes the active list (2), protects the lines of a reversed document, and starts
  // the first line, or a further line of an unbalanced entry.
  void getfocus() override;
  // Accepts the pending edit.
  void losefocus() override;
  // Makes the clicked line current; with Shift on compute_izq or compute_der opens
  // ws_cuentas_para_panel over the other lines.
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  // b_relacionados opens the host's sheet of the line.
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;

  // --- keyboard map
  // Enter as Tab (completing the amount and adding a line on the last one), the account
  // lookups, the balancing amount and the window's commands. 1 after every Enter rule.
  long ue_tecla(int key, int keyflags) override;

 private:
  w_documentos_contables& ventana() const;
  void paso_tab();
  long enter_en_haber();
  long enter_en_debe(int64_t fila);
  void buscar_cuenta(bool recomendada, const Value& nit);
  void monto_de_cuadre();
  void monto_del_documento(const std::string& columna);
};

// The behaviour both application lists share; each list adds its keyboard map.
class w_documentos_contables_cxx : public DataWindow {
  TQ5_CLASS(w_documentos_contables_cxx, DataWindow)

 public:
  // `lista`: 1 or 2, the list's number (the cxx of its rows).
  explicit w_documentos_contables_cxx(int lista) : lista_(lista) {}

  // Stores the list in the window's member, binds it to the host's transaction, sets
  // its colour and the list number of its new rows.
  void constructor() override;
  // Becomes the active list (3 or 4); an editable document with an empty list gets its
  // first row.
  void getfocus() override;
  // A new application row at the end with a fresh key, the document's id and the
  // description of the last row (or the header's); the cursor goes to serie_y_numero
  // once the caller has finished.
  virtual void ue_agregar_fila();
  // The cursor to serie_y_numero.
  virtual void ue_set_documento();
  // Deletes the current row, after a question when its valor is above 0.
  virtual void ue_eliminar_fila();
  // valor := cantidad_aplicacion × tasa_de_cambio rounded to two decimals when either
  // is edited. Never refuses a value (0).
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // Writes "abonos." + column into the window's st_campo.
  void itemfocuschanged(int64_t row, std::string dwo) override;

 protected:
  w_documentos_contables& ventana() const;
  // The keyboard rules the two maps share.
  void paso_tab();
  long enter(const std::string& columna);
  void buscar_documento();
  void nuevo_documento();
  void monto_pendiente();

 private:
  int lista_;
};

// dw_cxx_1 on tabpage_cxx_1: application list 1. Its keys act on the modifier value
// that comes with them: plain keys with 0, Ctrl keys with 2.
class w_documentos_contables_dw_cxx_1 : public w_documentos_contables_cxx {
  TQ5_CLASS(w_documentos_contables_dw_cxx_1, w_documentos_contables_cxx)

 public:
  w_documentos_contables_dw_cxx_1() : w_documentos_contables_cxx(1) {}
  long ue_tecla(int key, int keyflags) override;
};

// dw_cxx_2 on tabpage_cxx_2: application list 2. Its plain keys act with any modifier
// and its Ctrl keys whenever the keyboard reports Ctrl down.
class w_documentos_contables_dw_cxx_2 : public w_documentos_contables_cxx {
  TQ5_CLASS(w_documentos_contables_dw_cxx_2, w_documentos_contables_cxx)

 public:
  w_documentos_contables_dw_cxx_2() : w_documentos_contables_cxx(2) {}
  long ue_tecla(int key, int keyflags) override;
};

}  // namespace tq5
