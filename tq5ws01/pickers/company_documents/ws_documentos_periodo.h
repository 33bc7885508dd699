// ws_documentos_periodo: the document-type lookup of a monthly period. Opened with
// the period's id; lists the current company's types for it and answers the chosen
// type's id_documento, "" without a choice. It remembers, for the run of the
// application and whatever the company or period, the type accepted last and marks
// it again; row 1 when the list does not hold it.
#pragma once

#include <cstdint>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_documentos_periodo : public selection::ws_basica {
  TQ5_CLASS(ws_documentos_periodo, selection::ws_basica)

 public:
  struct shared_vars {
    // The id_documento the last accept returned; cancel leaves it.
    Value ss_ultimo_documento = Value("");
  };
  static inline ClassWide<shared_vars> shared;

  void ue_seleccionar() override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Retrieves (gs_empresa, the period id) and marks the remembered type, else row 1.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void dw_1_constructor() override;

 protected:
  // None: the row wf_recuperar marked stays.
  int64_t fila_al_abrir() override { return 0; }
};

}  // namespace tq5::pickers
