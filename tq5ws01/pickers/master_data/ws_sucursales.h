// ws_sucursales: the current company's branches (SAT establishments). Opened with any
// text (not used); answers the marked row's branch number (sucursal), "(NULL!ID)" for
// a branch without one, "" without a choice. In the list the held keys are read: Up
// and Down move, Enter accepts.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_sucursales : public selection::ws_basica {
  TQ5_CLASS(ws_sucursales, selection::ws_basica)

 public:
  // Closes at once with is_retorno; the list is not emptied first.
  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves with the current company; the parameter is not used.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The base's open, then posts ue_postopen.
  void open() override;
  void dw_1_constructor() override;
  // Up, Down and Enter as they are held, each on its own and in this order; Enter
  // accepts whatever ib_enter_selecciona says, and Ctrl+Q does nothing here.
  long dw_1_ue_tecla(int key, int keyflags) override;
};

}  // namespace tq5::pickers
