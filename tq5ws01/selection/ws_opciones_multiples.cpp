/*
 * Splits "title;option;..." into rows, turns the first row into the window's title and returns the
 * position of the chosen option.
 */
#include "tq5ws01/selection/ws_opciones_multiples.h"

#include <string>

#include "common/builtins.h"
#include "common/registry.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_opciones_multiples)
TQ5_REGISTER_CLASS(ws_opciones_multiples)

void ws_opciones_multiples::wf_cambiar_Retorno(int64_t row) { is_retorno = Value(std::to_string(row)); }

void ws_opciones_multiples::wf_recuperar(Value parameter) {
  if (parameter.is_null() || parameter.as_string().empty()) return;
  Value resto = parameter;
  int64_t pos = Pos(resto, Value(";")).as_long();
  while (pos > 0) {
    Value item = Mid(resto, Value(1), Value(pos - 1));
    dw_1->SetItem(dw_1->InsertRow(0), "Texto", item);
    // The remainder is cut to 255 characters on each pass, so the first cut after the title bounds
    // all the options together.
    resto = Mid(resto, Value(pos + 1), Value(255));
    pos = Pos(resto, Value(";")).as_long();
  }
  Value item = Mid(resto, Value(1), Value(255));
  // A blank last piece adds no row, while blank pieces between separators do: "T;;b" gives "T", ""
  // and "b".
  if (Trim(item).as_string() != "") dw_1->SetItem(dw_1->InsertRow(0), "Texto", item);
}

void ws_opciones_multiples::create() {
  Super::create();
  dw_1->DataObject("d_opciones_multiples");
}

// A parameter that gives no row leaves the title empty; a title without options
// leaves nothing marked and "" as the result.
void ws_opciones_multiples::open() {
  Super::open();
  if (dw_1->RowCount() == 0) {
    Title("");
    return;
  }
  Value titulo = dw_1->GetItemString(1, "texto");
  Title(titulo.is_null() ? "" : titulo.as_string());
  dw_1->DeleteRow(1);
  if (dw_1->RowCount() == 0) {
    is_retorno = Value("");
    return;
  }
  // Deleting the title moved the options up by one, so the first option now returns "1".
  wf_marcar_fila(1);
}

}  // namespace tq5::selection
