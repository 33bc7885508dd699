// ws_periodos_mensuales: the monthly-period lookup of the current company. Opened
// with any text (not used); answers the chosen period's id_periodo_mensual, "" without
// a choice. It remembers, for the run of the application, the period accepted last
// and marks it again; with nothing remembered it marks the first period that has
// documents, or none.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_periodos_mensuales : public selection::ws_basica {
  TQ5_CLASS(ws_periodos_mensuales, selection::ws_basica)

 public:
  struct shared_vars {
    // The text the last accept returned; cancel leaves it.
    Value ss_ultimo_periodo = Value("");
  };
  static inline ClassWide<shared_vars> shared;

  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves the company's periods and marks the remembered one (else row 1) or,
  // with nothing remembered, the first with documents (else none).
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  // None: the row wf_recuperar marked stays.
  int64_t fila_al_abrir() override { return 0; }
};

}  // namespace tq5::pickers
