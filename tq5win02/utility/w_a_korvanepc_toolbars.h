// w_a_korvanepc_toolbars: the toolbar settings dialog. The host hands it the frame window
// as the object parameter; the dialog places the frame's toolbar (left, top, right,
// bottom, floating), hides or shows it, and switches the application's toolbar texts
// and tips. Every click takes effect at once; nothing is stored.
#pragma once

#include "common/controls.h"
#include "common/host/windows.h"
#include "common/window.h"

namespace tq5::utility {

class w_a_korvanepc_toolbars;

// One of the five alignment buttons: a click writes its alignment to the frame.
class w_a_korvanepc_toolbars_rb : public RadioButton {
  TQ5_CLASS(w_a_korvanepc_toolbars_rb, RadioButton)

 public:
  w_a_korvanepc_toolbars_rb(w_a_korvanepc_toolbars& w, int alineacion) : w_(w), alineacion_(alineacion) {}
  w_a_korvanepc_toolbars_rb() = delete;
  int clicked() override;

 private:
  w_a_korvanepc_toolbars& w_;
  int alineacion_;
};

// Hides or shows the toolbar; its caption is the state.
class w_a_korvanepc_toolbars_cb_visible : public CommandButton {
  TQ5_CLASS(w_a_korvanepc_toolbars_cb_visible, CommandButton)

 public:
  explicit w_a_korvanepc_toolbars_cb_visible(w_a_korvanepc_toolbars& w) : w_(w) {}
  w_a_korvanepc_toolbars_cb_visible() = delete;
  int clicked() override;

 private:
  w_a_korvanepc_toolbars& w_;
};

class w_a_korvanepc_toolbars_cb_done : public CommandButton {
  TQ5_CLASS(w_a_korvanepc_toolbars_cb_done, CommandButton)

 public:
  explicit w_a_korvanepc_toolbars_cb_done(w_a_korvanepc_toolbars& w) : w_(w) {}
  w_a_korvanepc_toolbars_cb_done() = delete;
  int clicked() override;

 private:
  w_a_korvanepc_toolbars& w_;
};

// One of the two application flags: a click writes the box's new state to it.
class w_a_korvanepc_toolbars_cbx : public CheckBox {
  TQ5_CLASS(w_a_korvanepc_toolbars_cbx, CheckBox)

 public:
  explicit w_a_korvanepc_toolbars_cbx(Value ApplicationObject::*bandera) : bandera_(bandera) {}
  w_a_korvanepc_toolbars_cbx() = delete;
  int clicked() override;

 private:
  Value ApplicationObject::*bandera_;
};

class w_a_korvanepc_toolbars : public Window {
  TQ5_CLASS(w_a_korvanepc_toolbars, Window)

 public:
  w_a_korvanepc_toolbars();

  w_a_korvanepc_toolbars_rb* rb_floating = nullptr;
  w_a_korvanepc_toolbars_rb* rb_bottom = nullptr;
  w_a_korvanepc_toolbars_rb* rb_right = nullptr;
  w_a_korvanepc_toolbars_rb* rb_top = nullptr;
  w_a_korvanepc_toolbars_rb* rb_left = nullptr;
  w_a_korvanepc_toolbars_cb_done* cb_done = nullptr;
  w_a_korvanepc_toolbars_cb_visible* cb_visible = nullptr;
  w_a_korvanepc_toolbars_cbx* cbx_showtips = nullptr;
  w_a_korvanepc_toolbars_cbx* cbx_showtext = nullptr;
  GroupBox* gb_options = nullptr;

  // The frame received on opening (not owned).
  ObjectRef iw_frame;

  void create() override;
  // Keeps the frame and shows its settings and the application's; closes at once when
  // the object parameter is not the frame window.
  void open() override;

  // The frame; a runtime error when it is gone.
  w_marco& marco() const;
};

}  // namespace tq5::utility
