// ws_multiselector: the option chooser. The caller hands in a str_opciones (title,
// options, their comments, the first row); the window returns the chosen option's
// text, or "(NULL)" when it is left without a choice. It reads nothing from the
// database; the search looks at the option and its comment.
#pragma once

#include <cstdint>

#include "common/structures/str_opciones.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_multiselector : public ws_basica {
  TQ5_CLASS(ws_multiselector, ws_basica)

 public:
  // The window's copy of the parameter, kept for its life.
  str_opciones istr_opciones;

  void ue_seleccionar() override;
  void ue_cerrar() override;
  // Only wf_cambiar_Retorno(row): the list's selected and current rows do not change.
  void wf_marcar_fila(int64_t row) override;
  void wf_cambiar_Retorno(int64_t row) override;
  // Makes the rows from istr_opciones; the text parameter is not used.
  void wf_recuperar(Value parameter) override;
  void create() override;
  void open() override;
  void dw_1_constructor() override;
};

}  // namespace tq5::selection
