// ws_cuentas_contables: the chart-of-accounts lookup of the current company, the codes
// shown through the company's account mask. Opened with a text: its first character
// is the order flag ("D" in either case: by code descending), the rest (at most 255
// characters) the code of the account to mark. Answers the marked row's cuenta, ""
// without a choice.
#pragma once

#include <cstdint>

#include "common/controls.h"
#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_cuentas_contables : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_contables, selection::ws_basica)

 public:
  // A hint beside the list; nothing sets its caption.
  StaticText* st_texto_hint = nullptr;
  // The row the open marks; 0 for none. Only wf_recuperar sets it.
  int64_t il_fila_inicial = 0;

  void wf_cambiar_Retorno(int64_t row) override;
  // Loads the list (mask, order) and finds the row of the code in the parameter:
  // that row, 1 when it is not listed; a parameter without a code leaves 0.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The base's open marking il_fila_inicial instead of row 1.
  void open() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
