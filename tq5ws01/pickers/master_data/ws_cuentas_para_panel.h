// ws_cuentas_para_panel: the journal lines of the caller's list but its current one,
// in the caller's order. Opened with the caller's DataWindow control as the object
// parameter (the text is not read); searches the account and side, the description,
// the amount with two decimals and the party; answers the marked line's
// id_detalle_de_diario, "" without a choice. Reads no database.
#pragma once

#include <cstdint>

#include "common/datawindow_control.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_cuentas_para_panel : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_para_panel, selection::ws_basica)

 public:
  // The caller's list: only read, never changed.
  DataWindow* idw_origen = nullptr;

  void wf_cambiar_Retorno(int64_t row) override;
  // Copies the caller's shown rows before and after its current row into the list.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The search expressions and the caller's list, then the base's open.
  void open() override;
};

}  // namespace tq5::pickers
