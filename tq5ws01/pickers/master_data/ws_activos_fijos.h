// ws_activos_fijos: the current company's fixed assets. Opened with any text (not
// used); answers the marked row's id_activo_fijo, "" without a choice. Marking a row
// only records its key: only the search highlights a row.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_activos_fijos : public selection::ws_basica {
  TQ5_CLASS(ws_activos_fijos, selection::ws_basica)

 public:
  // Closes at once with is_retorno; the list is not emptied first.
  void ue_seleccionar() override;
  // Only records the key: no highlight, no current row, no scrolling.
  void wf_marcar_fila(int64_t row) override;
  // Rows below 1 leave the key as it was.
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves with the current company; the parameter is not used.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
