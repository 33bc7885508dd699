// ws_cuentas_cuadraticas: the cross-check accounts, under a first row "Sin cuenta
// cuadrática" that stands for none. Opened with any text (not used); answers the
// accepted row's id_cuenta_cuadratica as stored, null for the first row, "" without a
// choice.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_cuentas_cuadraticas : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_cuadraticas, selection::ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves without arguments and puts the "Sin cuenta cuadrática" row on top.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
