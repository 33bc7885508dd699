// ws_cuentas_sat: the SAT account catalogue of the current company, under a blank row
// that stands for no account. Opened with any text (not used); answers the accepted
// row's id_cuenta_sat, "(NULL!ID)" for the blank row, "" without a choice. It
// remembers, for the run of the application and whatever the company, the account
// accepted last and marks it again after opening. Enter in the list accepts at once.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_cuentas_sat : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_sat, selection::ws_basica)

 public:
  struct shared_vars {
    // The id the last accept of a real account returned; "" while none.
    Value ss_ultima_cuenta_sat = Value("");
  };
  static inline ClassWide<shared_vars> shared;

  // Remembers a real id (not null, "" or "(NULL!ID)"), then closes with is_retorno.
  void ue_seleccionar() override;
  // Marks the remembered account when the list holds it among rows 1 to 9999.
  void ue_postopen() override;
  // The row's id; "(NULL!ID)" for a null id.
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves (gs_empresa) and puts a blank row on top, whatever the parameter.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The base's open, then "ue_postopen" posted.
  void open() override;
  void dw_1_constructor() override;
  // Up, Down and Enter, each on its own; Enter accepts whatever ib_enter_selecciona
  // says. Ctrl+Q does nothing here.
  long dw_1_ue_tecla(int key, int keyflags) override;
};

}  // namespace tq5::pickers
