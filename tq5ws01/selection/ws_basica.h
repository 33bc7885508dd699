// ws_basica: the ancestor of the lookup windows.
//
// A lookup is a modal response window with a one-button toolbar (uo_1), a search box
// (sle_buscar) and a list (dw_1). It is opened with one parameter and closes either
// returning one text, the key of the row marked last (ue_seleccionar), or without a
// choice (ue_cerrar).
//
// What a lookup adds:
// - create(): call Super::create(), then name the list's definition (dw_1->DataObject).
// - dw_1_constructor(): call Super's first (it binds the list to the host's
//   transaction), then register the search columns with wf_agregar_columna_busqueda.
// - wf_recuperar(parameter) to load the list, wf_cambiar_Retorno(row) to put the key
//   of a row into is_retorno.
// - Optionally: extend open() and post "ue_postopen"; name the row open marks
//   (fila_al_abrir); set ib_enter_selecciona; replace ue_seleccionar, ue_cerrar,
//   wf_filtrar, wf_marcar_fila or dw_1_ue_tecla.
//
// Every event and function below is late bound: where the base calls one, the
// lookup's override runs. The controls' events reach the window's dw_1_*, sle_buscar_*
// and uo_1_* members, so a lookup extends or replaces a control's event by overriding
// the window member.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/host/windows.h"
#include "common/object.h"
#include "common/value.h"
#include "common/window.h"

namespace tq5::selection {

// The character of `s` that starts at byte `i` (a whole UTF-8 sequence).
std::string_view utf8_char_at(std::string_view s, size_t i);

// The words of `text` (runs of blanks separate them like one blank), each after
// `prefix`, joined. "" for ""; a text of blanks alone gives `prefix` once.
std::string prefixed_words(const std::string& text, std::string_view prefix);

// The key a lookup answers for a row whose key is null (such as a blank first row).
inline constexpr std::string_view kSinClave = "(NULL!ID)";
// `clave`, or kSinClave when it is null.
Value clave_o_sin_clave(const Value& clave);

class ws_basica;

// The toolbar: the host's uo_barra_botones with the accept button.
class ws_basica_uo_1 : public uo_barra_botones {
  TQ5_CLASS(ws_basica_uo_1, uo_barra_botones)

 public:
  explicit ws_basica_uo_1(ws_basica& w) : w_(w) {}
  ws_basica_uo_1() = delete;
  void constructor() override;

 private:
  ws_basica& w_;
};

// The search box: its change and key events go to the window.
class ws_basica_sle_buscar : public SingleLineEdit {
  TQ5_CLASS(ws_basica_sle_buscar, SingleLineEdit)

 public:
  explicit ws_basica_sle_buscar(ws_basica& w) : w_(w) {}
  ws_basica_sle_buscar() = delete;
  void change() override;
  int key(int key, int keyflags) override;
  int keyup(int key, int keyflags) override;

 private:
  ws_basica& w_;
};

// The list: its constructor, key, mouse events go to the window. Up and Down move only
// the mark: the list's own move of its current row never follows them.
class ws_basica_dw_1 : public DataWindow {
  TQ5_CLASS(ws_basica_dw_1, DataWindow)

 public:
  explicit ws_basica_dw_1(ws_basica& w) : w_(w) {}
  ws_basica_dw_1() = delete;
  void constructor() override;
  long ue_tecla(int key, int keyflags) override;
  long clicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  long doubleclicked(int xpos, int ypos, int64_t row, std::string dwo) override;
  long rbuttondown(int xpos, int ypos, int64_t row, std::string dwo) override;
  void rowfocuschanged(int64_t currentrow) override;

 private:
  ws_basica& w_;
};

class ws_basica : public Window {
  TQ5_CLASS(ws_basica, Window)

 public:
  ws_basica();

  // --- controls, in creation order (owned by the window)
  ws_basica_uo_1* uo_1 = nullptr;
  ws_basica_sle_buscar* sle_buscar = nullptr;
  ws_basica_dw_1* dw_1 = nullptr;

  // --- members, in order of declaration
  // Row-focus indicator of the list: 0 none, 1 focus rectangle, 2 hand.
  int ie_indicador_fila = 0;
  // The right mouse button in the list pops up the host's context menu.
  bool im_menu_contextual = false;
  // Enter in the search box or the list accepts. Starts false: the company lookups
  // arm it on a timer after opening.
  bool ib_enter_selecciona = false;
  // Ctrl+Q in the search box or the list cancels.
  bool ib_ctrlq_cierra = true;
  // Number of search columns added by wf_agregar_columna_busqueda.
  int ii_columnas = 0;
  // 1: the marked row is the one highlighted row; 2 and 3: the current row (shown by
  // a focus rectangle or a hand).
  int ii_modo_seleccion = 1;
  // What accepting returns: the key of the row marked last; "" after a cancel key.
  // A text, null when a lookup's key is null.
  Value is_retorno = Value("");
  // The search columns: position 1 is is_columnas[0]. Column names of dw_1 or text
  // expressions over them.
  std::vector<std::string> is_columnas;

  // --- user events
  virtual void wf_copiar_al_portapapeles(std::string text);
  virtual void ue_seleccionar();
  virtual void ue_cerrar();
  virtual void ue_postopen();
  virtual void wf_elegir_orden();
  // --- functions
  // Marks `row` (1..RowCount): shows it by the selection mode, scrolls to it (which
  // makes it the list's current row in every mode), then wf_cambiar_Retorno(row).
  virtual void wf_marcar_fila(int64_t row);
  // To be overridden: is_retorno := the key of `row`. The base shows a reminder.
  virtual void wf_cambiar_Retorno(int64_t row);
  // To be overridden: loads the list from the open parameter. The base retrieves
  // without arguments.
  virtual void wf_recuperar(Value parameter);
  // Filters the list by the search text; the row to mark, 0 for none.
  virtual int64_t wf_filtrar(std::string text);
  // The search's filter, without marking a row: the Match of the pattern of `text`
  // (wf_patron_busqueda, upper-cased) over the search columns joined by `separator`
  // (each upper-cased, null as ""), then the sort applied again. False, and nothing
  // filtered, without search columns.
  bool filtrar_por_busqueda(const std::string& text, std::string_view separator);
  // The accent-insensitive Match pattern of a typed text: every character that is not
  // a letter, a digit or a blank stands for itself; "" for a text of blanks.
  virtual std::string wf_patron_busqueda(std::string text);
  // Appends a search column; returns 1.
  virtual int wf_agregar_columna_busqueda(std::string column);
  // Moves the mark one row up (-1) or down (1); returns 1.
  virtual int wf_mover_fila(int direction);
  // The text as it may stand between quotes in an expression (lit); null gives "".
  virtual std::string wf_escapar_comillas(Value text);

  // --- window events
  void create() override;
  void open() override;
  void doubleclicked(int flags, int xpos, int ypos) override;

  // --- control events (see the header comment)
  virtual void uo_1_constructor();
  virtual void sle_buscar_change();
  virtual int sle_buscar_key(int key, int keyflags);
  // The search box's key release; the base does nothing.
  virtual int sle_buscar_keyup(int key, int keyflags);
  virtual void dw_1_constructor();
  // A key in the list. For Up and Down the list ignores the result: it never moves
  // its current row after them.
  virtual long dw_1_ue_tecla(int key, int keyflags);
  virtual long dw_1_clicked(int64_t row, std::string dwo);
  virtual long dw_1_doubleclicked(int64_t row, std::string dwo);
  virtual long dw_1_rbuttondown(int64_t row, std::string dwo);
  // The list's current row changed; the base does nothing.
  virtual void dw_1_rowfocuschanged(int64_t currentrow);

 protected:
  // The row open marks once the list is loaded and has rows; 0 marks none. The base
  // marks row 1; a lookup whose wf_recuperar marks a row of its own answers 0 (or
  // that row).
  virtual int64_t fila_al_abrir();
  // Step 2 of open: ie_indicador_fila and the list's row indicator from the
  // selection mode. Lookups that replace open call it as the base does.
  void fijar_indicador_fila();
  // The aids of a double-click on the list with Shift held: with Ctrl, offers to copy
  // the list's SQL (nothing when it has none); otherwise shows the definition's name
  // and copies it.
  void mostrar_ayudas_de_lista();
};

}  // namespace tq5::selection
