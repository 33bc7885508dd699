// ws_tiposdedocumento_empresa: the current company's document types that the list's
// definition selects for the open parameter. Marking a row only records its key; a
// double-click marks the current row and leaves the window open. Answers the marked
// row's id_documento, "" without a choice.
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_tiposdedocumento_empresa : public selection::ws_basica {
  TQ5_CLASS(ws_tiposdedocumento_empresa, selection::ws_basica)

 public:
  // Closes at once with is_retorno; the list is not emptied first.
  void ue_seleccionar() override;
  // Only records the key: no highlight, no current row, no scrolling.
  void wf_marcar_fila(int64_t row) override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves with the company and the parameter as it came.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
  // Marks the list's current row, whatever was double-clicked; never accepts. With
  // Shift, the base's two aids (the SQL with Ctrl, else the definition's name).
  long dw_1_doubleclicked(int64_t row, std::string dwo) override;
};

}  // namespace tq5::pickers
