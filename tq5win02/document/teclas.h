// Keys handled alike by the document window, its header and its lists.
#pragma once

#include "common/datawindow_control.h"
#include "common/host/windows.h"
#include "common/services.h"
#include "common/value.h"

namespace tq5::documento {

// Ctrl and a digit of the main keyboard: the digits 1 to 9 press the toolbar's buttons 1
// to 9, and 0 the tenth. Any other key presses none.
inline void presionar_boton_del_digito(uo_barra_botones& botones, int key) {
  if (key < vk::Digit0 || key > vk::Digit0 + 9) return;
  botones.of_presionar_boton(key == vk::Digit0 ? 10 : key - vk::Digit0);
}

// The Tab key typed into the DataWindow: its key event, then the move to the next column.
inline void tabular(DataWindow& dw) { Send(Handle(dw), 256, vk::Tab, Value(0)); }

}  // namespace tq5::documento
