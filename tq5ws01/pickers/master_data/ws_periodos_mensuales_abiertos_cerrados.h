// ws_periodos_mensuales_abiertos_cerrados: the current company's monthly periods, open
// and closed. Opened with "OPERADO" it marks the first period that has documents;
// opened with any other text it marks none. Answers the chosen period's
// id_periodo_mensual, "" without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_periodos_mensuales_abiertos_cerrados : public selection::ws_basica {
  TQ5_CLASS(ws_periodos_mensuales_abiertos_cerrados, selection::ws_basica)

 public:
  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves the company's periods; with exactly "OPERADO" marks the first one whose
  // document count is not null (0 counts), else none.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  // None: the row wf_recuperar marked stays.
  int64_t fila_al_abrir() override { return 0; }
};

}  // namespace tq5::pickers
