// ws_documentos_cxx_con_sin_saldo: the receivable/payable documents of a counterpart,
// with and without a balance. Opened with a text cut by position: character 1 a code
// (the receivable/payable letter), 2 to 11 a date "dd/mm/yyyy", from 12 the NIT (none:
// null). Answers the marked document's id_documento_contable, "" without a choice.
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_cxx_con_sin_saldo : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_cxx_con_sin_saldo, selection::ws_basica)

 public:
  // Cuts the parameter (always: an empty one gives an empty code, a null date and NIT)
  // and retrieves (gs_empresa, code, date, NIT).
  void wf_recuperar(Value parameter) override;
  // is_retorno := the row's id_documento_contable.
  void wf_cambiar_Retorno(int64_t row) override;
  // As in ws_documentos_cxx_con_saldo: the number of rows left, so the search box
  // marks the last of them.
  int64_t wf_filtrar(std::string text) override;

  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
