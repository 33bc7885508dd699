// The toolbar and the hint strip of the accounting document window.
#pragma once

#include "common/datawindow_control.h"
#include "common/host/windows.h"

namespace tq5 {

// uo_botones: the thirteen buttons of the window's commands.
class w_documentos_contables_uo_botones : public uo_barra_botones {
  TQ5_CLASS(w_documentos_contables_uo_botones, uo_barra_botones)

 public:
  // After the toolbar's own: replaces every button with the window's thirteen.
  void constructor() override;
};

// dw_4: the one-line hint strip that shows one keyboard tip at a time.
class w_documentos_contables_dw_4 : public DataWindow {
  TQ5_CLASS(w_documentos_contables_dw_4, DataWindow)

 public:
  w_documentos_contables_dw_4();
  // Colours the strip, gives it its row and shows a first tip.
  void constructor() override;
  // Shows one of the twelve tips, chosen at random.
  virtual void ue_change_hint();
};

}  // namespace tq5
