// w_documentos: the maintenance of the current company's document types, over the
// host's maintenance window. tabpage_1 holds the ancestor's dw_tipos, the list and form
// of the types' general settings; tabpage_2 holds dw_2, the usage mode and required
// flag of the document header's fields. dw_2 shows dw_tipos' rows (shared data), so an
// edit on either page is one edit, stored once by the ancestor's store command.
//
// The window's code lives in three files: w_documentos.cpp (opening, resizing, page
// tracking, find, copy), w_documentos_dw_tipos.cpp (loading, field rules, new types,
// account lookup, presentation and buttons of dw_tipos) and w_documentos_dw_2.cpp
// (the header-field page and the row pairing of the two DataWindows).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/ancestors.h"
#include "common/object.h"
#include "common/value.h"
#include "common/window.h"

namespace tq5 {

class w_documentos;

// dw_tipos as this window extends it.
class w_documentos_dw_tipos : public w_mantenimiento_base_dw_tipos {
  TQ5_CLASS(w_documentos_dw_tipos, w_mantenimiento_base_dw_tipos)

 public:
  // After the ancestor's: the window's reference, the field colours and the VAT
  // account's background by the type's VAT form.
  void constructor() override;
  // After the ancestor's: the field rules. 1 refuses and keeps the focus, 2 refuses.
  long itemchanged(int64_t row, std::string dwo, std::string data) override;
  // After the ancestor's: b_color (the type's colour) and b_edicion (the header-field
  // page).
  long buttonclicked(int64_t row, long actionreturncode, std::string dwo) override;
  // After the ancestor's: while page 1 is selected, dw_2 follows to the first row shown.
  void scrollvertical(long scrollpos) override;
  // Replaces the ancestor's: the ten drop-down lists, the types, then dw_2 shares them;
  // posts ue_post_recuperar.
  void ue_recuperar_tipos() override;
  // Replaces the ancestor's: the six account codes of every row from their ids, each
  // row then not modified; the codes' edit masks.
  void ue_mostrar_cuentas() override;
  // Replaces the ancestor's and runs it in the middle: the initial colour, origin key
  // and company of the new row, then the ancestor inserts it.
  void ue_nuevo_tipo() override;
  // After the ancestor's: Enter (1 in every column; on signo_cxx back to the first
  // column) and F2 on an account code (the account lookup).
  long ue_buscar_cuenta(int key, int keyflags) override;

 private:
  w_documentos& ventana() const;
};

// dw_2, on tabpage_2: the header-field usage flags of dw_tipos' rows.
class w_documentos_dw_2 : public DataWindow {
  TQ5_CLASS(w_documentos_dw_2, DataWindow)

 public:
  // The window's reference and the colours.
  void constructor() override;
  // While page 2 is selected, dw_tipos follows to the first row shown.
  void scrollvertical(long scrollpos) override;
  // usa_numero never takes "0" (2: the stored value comes back).
  long itemchanged(int64_t row, std::string dwo, std::string data) override;

 private:
  w_documentos& ventana() const;
};

// tabpage_2: creates dw_2, its only control.
class w_documentos_tabpage_2 : public TabPage {
  TQ5_CLASS(w_documentos_tabpage_2, TabPage)

 public:
  void create() override;
};

// tab_1: tabpage_2 is created first, then the ancestor's pages; the page list is
// tabpage_1, tabpage_2. Each selection change is recorded in ii_pagina_actual.
class w_documentos_tab_1 : public w_mantenimiento_base_tab_1 {
  TQ5_CLASS(w_documentos_tab_1, w_mantenimiento_base_tab_1)

 public:
  void create() override;
  void selectionchanged(int oldindex, int newindex) override;
};

class w_documentos : public w_mantenimiento_base {
  TQ5_CLASS(w_documentos, w_mantenimiento_base)

 public:
  // --- members
  DataWindow* idw_tipos = nullptr;  // set by dw_tipos' constructor
  DataWindow* idw_2 = nullptr;      // set by dw_2's constructor
  int ii_pagina_actual = 0;         // the page the last selection change chose; 0 before any

  // --- events
  // After the ancestor's: closes at once without a company; otherwise hands the
  // ancestor its set-up.
  void open() override;
  // After the ancestor's: with ii_modo_redimension 0, dw_2 takes dw_tipos' place.
  void resize(int sizetype, int newwidth, int newheight) override;

  // --- functions
  // After the ancestor's: appends a copy of a type of any of the user's companies.
  void wf_copiar() override;
  // After the ancestor's: moves both DataWindows to a type chosen in the lookup.
  void wf_buscar() override;
  // gf_configurar("configurado_", texto); returns 1.
  virtual int wf_set_configurado(std::string texto);

 protected:
  std::unique_ptr<w_mantenimiento_base_tab_1> crear_tab_1() override;
  std::unique_ptr<w_mantenimiento_base_dw_tipos> crear_dw_tipos() override;
};

namespace tipos_documento {
// A window's DataWindow reference that must be set: a null one is the runtime error
// of a null object reference.
DataWindow& referencia(DataWindow* dw, const char* nombre);
// Scrolls `dw` to row `fila` and makes that row current.
void seguir(DataWindow& dw, int64_t fila);
// `dw` scrolled on page `pagina` of `w`: while that page is selected, the other
// DataWindow `otro` (the reference `nombre`) follows to the first row `dw` shows.
void seguir_desplazamiento(DataWindow& dw, const w_documentos& w, int pagina, DataWindow* otro, const char* nombre);
// usa_numero never takes "0": for the edit `texto` of `row`, 2 with the stored value
// put back as the edit text, 0 otherwise.
long regla_usa_numero(DataWindow& dw, int64_t row, const std::string& texto);
// Gives object `objeto` of `dw` the background colour `color`.
void colorear(DataWindow& dw, std::string_view objeto, const Value& color);
}  // namespace tipos_documento

}  // namespace tq5
