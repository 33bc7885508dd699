// The chart-of-accounts lookups of the current company, the codes shown through the
// company's account mask:
// - ws_cuentas_contables: opened with a text whose first character is the order flag
//   ("D" in either case: by code descending) and the rest (at most 255 characters)
//   the code of the account to mark. Answers the marked row's cuenta.
// - ws_cuentas_contables_no_bloqueadas: the accounts that are not blocked; reads only
//   the flag and marks row 1. Answers cuenta.
// - ws_cuentas_contables_usadas_periodo: the accounts used in a period; the text is
//   the flag and the period id. Marks row 1 and answers id_cuenta_contable.
// Without a choice they answer "".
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
  void dw_1_constructor() override;

 protected:
  // il_fila_inicial instead of row 1.
  int64_t fila_al_abrir() override { return il_fila_inicial; }
};

class ws_cuentas_contables_no_bloqueadas : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_contables_no_bloqueadas, selection::ws_basica)

 public:
  // A hint beside the list; nothing sets its caption.
  StaticText* st_texto_hint = nullptr;

  void wf_cambiar_Retorno(int64_t row) override;
  // Loads the list (mask, order); the text after the flag is not read.
  void wf_recuperar(Value parameter) override;
  void create() override;
  // The name before the masked code: a two-word search matches a name word followed
  // by a code word.
  void dw_1_constructor() override;
};

class ws_cuentas_contables_usadas_periodo : public selection::ws_basica {
  TQ5_CLASS(ws_cuentas_contables_usadas_periodo, selection::ws_basica)

 public:
  void wf_cambiar_Retorno(int64_t row) override;
  // Loads the accounts used in the period that follows the flag (passed as it is,
  // "" included), with the mask and the order.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
