// ws_periodos_mensuales_tree_ayc: the current company's monthly periods, open and
// closed, as a tree of fiscal years and their months. Opened with any text (not
// used); opens the first year and marks the first period that has documents, else
// row 1. Answers the chosen period's id_periodo_mensual, "" without a choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_periodos_mensuales_tree_ayc : public selection::ws_basica {
  TQ5_CLASS(ws_periodos_mensuales_tree_ayc, selection::ws_basica)

 public:
  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves the company's periods, opens the node of row 1 at level 1 and makes the
  // first period with documents current (row 1 stays current when none has).
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The base's open marking the current row instead of row 1.
  void open() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
