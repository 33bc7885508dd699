// w_activacion_de_una_empresa: an information window: 23 static texts, one of which
// (st_23) opens the maker's web site, and the table of the application's function keys,
// built while the window is created. It reads and writes nothing else.
#pragma once

#include <string>

#include "common/controls.h"
#include "common/datawindow_control.h"
#include "common/window.h"

namespace tq5::utility {

class w_activacion_de_una_empresa;

// Opens the maker's web address.
class w_activacion_de_una_empresa_st_23 : public StaticText {
  TQ5_CLASS(w_activacion_de_una_empresa_st_23, StaticText)

 public:
  int clicked() override;
};

// The key table: its constructor fills the seven rows.
class w_activacion_de_una_empresa_dw_1 : public DataWindow {
  TQ5_CLASS(w_activacion_de_una_empresa_dw_1, DataWindow)

 public:
  explicit w_activacion_de_una_empresa_dw_1(w_activacion_de_una_empresa& w) : w_(w) {}
  w_activacion_de_una_empresa_dw_1() = delete;
  void constructor() override;

 private:
  w_activacion_de_una_empresa& w_;
};

class w_activacion_de_una_empresa : public Window {
  TQ5_CLASS(w_activacion_de_una_empresa, Window)

 public:
  w_activacion_de_una_empresa();

  w_activacion_de_una_empresa_st_23* st_23 = nullptr;
  w_activacion_de_una_empresa_dw_1* dw_1 = nullptr;

  // Creates the 24 controls in their order, each with its caption.
  void create() override;
  // Appends one row to the key table: screen, key, function, description (null allowed).
  virtual void wf_agregar_tecla(Value pantalla, Value tecla, Value funcion, Value descripcion);
};

}  // namespace tq5::utility
