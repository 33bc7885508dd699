// ws_basica_clave: the ancestor of the lookups whose marking only records the key.
// Marking a row puts the key of the row into is_retorno: nothing is highlighted and
// the current row stays where it is; accepting closes with that key (null for a null
// key), "" without a choice. A descendant names its key column (columna_clave).
#pragma once

#include <cstdint>
#include <string>

#include "common/object.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

class ws_basica_clave : public selection::ws_basica {
  TQ5_CLASS(ws_basica_clave, selection::ws_basica)

 public:
  // Rows below 1 leave is_retorno as it is.
  void wf_cambiar_Retorno(int64_t row) override;
  // Only wf_cambiar_Retorno(row): no highlight, no current row, no scroll.
  void wf_marcar_fila(int64_t row) override;
  // Closes with is_retorno; the list is left as it is.
  void ue_seleccionar() override;

 protected:
  // The column whose text is the result.
  virtual std::string columna_clave() const = 0;
};

}  // namespace tq5::pickers
