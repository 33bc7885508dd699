// ws_periodos_mensuales_abier_y_cerrados: the current company's monthly periods, open
// and closed. Opened with any text (not used); marks row 1 and answers the chosen
// period's id_periodo_mensual, "" without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_periodos_mensuales_abier_y_cerrados : public selection::ws_basica {
  TQ5_CLASS(ws_periodos_mensuales_abier_y_cerrados, selection::ws_basica)

 public:
  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
