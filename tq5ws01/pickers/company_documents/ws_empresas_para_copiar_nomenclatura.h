// ws_empresas_para_copiar_nomenclatura: the company lookup of the chart-of-accounts
// copy. Opened with a user id, it lists that user's companies that have a chart of
// accounts, and answers the chosen row's id_empresa as it is (null included), ""
// without a choice. Keys, marking and accepting are the selection window's own.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_empresas_para_copiar_nomenclatura : public selection::ws_basica {
  TQ5_CLASS(ws_empresas_para_copiar_nomenclatura, selection::ws_basica)

 public:
  // Retrieves the list with the parameter as it was passed.
  void wf_recuperar(Value parameter) override;
  void wf_cambiar_Retorno(int64_t row) override;
  void create() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::pickers
