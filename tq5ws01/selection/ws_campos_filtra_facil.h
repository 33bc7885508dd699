// ws_campos_filtra_facil: the column value picker. Lists the distinct values of one
// column of the caller's DataWindow (the column named by the current row of a second
// DataWindow), lets the user narrow them by typing and returns the chosen value as
// text. The caller's list has its own filter in force again before the user sees the
// window; nothing else of the caller's is changed.
#pragma once

#include <cstdint>
#include <string>

#include "common/structures/str_filtra_facil.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::selection {

class ws_campos_filtra_facil : public ws_basica {
  TQ5_CLASS(ws_campos_filtra_facil, ws_basica)

 public:
  // The parameter, kept for the life of the window.
  str_filtra_facil istr_filtra_facil;

  void wf_cambiar_Retorno(int64_t row) override;
  // Searches the single column "texto"; returns the number of rows left, so the last
  // remaining row is the one the search box marks.
  int64_t wf_filtrar(std::string text) override;
  // Lists the value of `column` in `row` of dw_datos unless it is listed already.
  // -1 for a column type that is not listed, else 1.
  virtual int wf_agregar_valor(int64_t row, std::string tipo, std::string column);
  void create() override;
  void open() override;
};

}  // namespace tq5::selection
