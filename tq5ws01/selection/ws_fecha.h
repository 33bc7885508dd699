// ws_fecha: the date picker. The caller passes title ";" date ("dd/mm/yyyy"); the
// window returns the date chosen on the host's calendar as "dd/mm/yyyy", or "" when
// the user cancels. The one lookup that does not extend ws_basica.
#pragma once

#include "common/host/windows.h"
#include "common/window.h"

namespace tq5::selection {

class ws_fecha;

// The calendar: the host's uo_calendario, which closes the window on its two outcomes.
class ws_fecha_uo_1 : public uo_calendario {
  TQ5_CLASS(ws_fecha_uo_1, uo_calendario)

 public:
  explicit ws_fecha_uo_1(ws_fecha& w) : w_(w) {}
  ws_fecha_uo_1() = delete;
  void constructor() override;
  void ue_fecha_elegida() override;
  void ue_cancelar() override;

 private:
  ws_fecha& w_;
};

class ws_fecha : public Window {
  TQ5_CLASS(ws_fecha, Window)

 public:
  ws_fecha();
  ws_fecha_uo_1* uo_1 = nullptr;

  void create() override;
  void open() override;
};

}  // namespace tq5::selection
