// ws_notas_mensuales1: the monthly-note lookup. Opened with a company id, it lists
// that company's monthly notes and answers the chosen id_nota, "" for a row without
// key or without a choice. Enter in the search box accepts half a second after
// opening, as in the company lookups; Enter in the list at once.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_notas_mensuales1 : public selection::ws_basica {
  TQ5_CLASS(ws_notas_mensuales1, selection::ws_basica)

 public:
  // Timer ticks since opening.
  int64_t ii_ticks = 0;

  // Retrieves the list with the parameter as it was passed.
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
