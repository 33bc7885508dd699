// ws_opciones_menu: the menu entry picker. The caller passes a DataStore of menu
// entries (text column "Texto", number column "correlativo"); the window shows a copy
// of its rows with its definition, searches "Texto" and returns the chosen entry's
// "correlativo" as text.
#pragma once

#include <cstdint>

#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_opciones_menu : public ws_basica {
  TQ5_CLASS(ws_opciones_menu, ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // Replaces the base's open: the parameter is the DataStore; nothing is retrieved.
  void open() override;
};

}  // namespace tq5::selection
