// ws_empresas_activas_e_inactivas: the user's companies, active and inactive, under a
// blank first row unless opened with "ESCAPE"; marks nothing after opening (row 1
// stays). Answers as ws_empresas. The search box's key release handles the arrows,
// armed Enter and, when opened with "ESCAPE", Esc once more; the box's key press
// handles them as every lookup does.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_empresas_activas_e_inactivas : public selection::ws_basica {
  TQ5_CLASS(ws_empresas_activas_e_inactivas, selection::ws_basica)

 public:
  // Timer ticks since opening.
  int64_t ii_ticks = 0;
  // Opened with "ESCAPE": no blank first row.
  bool ib_escape = false;

  void wf_recuperar(Value parameter) override;
  void wf_cambiar_Retorno(int64_t row) override;
  void ue_seleccionar() override;
  void ue_postopen() override;
  void create() override;
  void open() override;
  void timer() override;
  void dw_1_constructor() override;
  long dw_1_ue_tecla(int key, int keyflags) override;
  int sle_buscar_keyup(int key, int keyflags) override;
};

}  // namespace tq5::pickers
