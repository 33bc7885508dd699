// ws_consulta_rapida_documentos: every accounting document of the current company.
// Accepting a row opens that document, through the host's window opener with its id
// in StringParm: in w_documentos_contables when its period is open (abierto "S"), in
// the read-only wr_documento_contable otherwise; then the lookup closes without an
// answer. A click on numero of a document of an open period accepts at once. The
// open parameter is not used.
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_consulta_rapida_documentos : public selection::ws_basica {
  TQ5_CLASS(ws_consulta_rapida_documentos, selection::ws_basica)

 public:
  // Retrieves (gs_empresa); the parameter is not used.
  void wf_recuperar(Value parameter) override;
  // is_retorno := "" for a row; nothing is ever answered.
  void wf_cambiar_Retorno(int64_t row) override;
  // Opens the current row's document and closes; without a current row, nothing.
  void ue_seleccionar() override;

  void create() override;
  void dw_1_constructor() override;
  // Marks the clicked row; on numero of an open period's document, accepts.
  long dw_1_clicked(int64_t row, std::string dwo) override;
  // Shift (with or without Ctrl): the base's diagnostic aids, opening nothing.
  // Otherwise accepts the current row, wherever the double-click fell.
  long dw_1_doubleclicked(int64_t row, std::string dwo) override;
};

}  // namespace tq5::pickers
