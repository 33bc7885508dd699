// ws_empresas_notas_mensuales: the company lookup of the monthly notes. The user's
// companies with the number of notes of each, under a blank first row unless opened
// with "ESCAPE"; marks the company the user worked in last. Answers as ws_empresas.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_empresas_notas_mensuales : public selection::ws_basica {
  TQ5_CLASS(ws_empresas_notas_mensuales, selection::ws_basica)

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
};

}  // namespace tq5::pickers
