/*
 * Fills a picker with the distinct texts of one column of the caller's DataWindow. Opening copies
 * the parameter, works out the column's type, lifts the caller's filter, passes each row to
 * wf_agregar_valor and puts the filter back. Typing then narrows the picker's own list, and the
 * row passed to wf_cambiar_Retorno supplies the result.
 */
#include "tq5ws01/selection/ws_campos_filtra_facil.h"

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/message.h"
#include "common/registry.h"
#include "common/services.h"

namespace tq5::selection {

TQ5_HANDLERS(ws_campos_filtra_facil, TQ5_ON(wf_agregar_valor))
TQ5_REGISTER_CLASS(ws_campos_filtra_facil)

void ws_campos_filtra_facil::wf_cambiar_Retorno(int64_t row) { is_retorno = dw_1->GetItemString(row, "texto"); }

int64_t ws_campos_filtra_facil::wf_filtrar(std::string text) {
  std::string pattern = Upper(Value(wf_patron_busqueda(text))).as_string();
  // lit keeps a quote in the typed text from ending the literal.
  dw_1->SetFilter("Match(Upper(texto),'" + lit(pattern) + "')");
  dw_1->Filter();
  if (dw_1->GetRow() > 0) {
    dw_1->SelectRow(0, false);
    dw_1->SelectRow(1, true);
    dw_1->SetRow(1);
  }
  sle_buscar->SetFocus();
  return dw_1->RowCount();
}

int ws_campos_filtra_facil::wf_agregar_valor(int64_t row, std::string tipo, std::string column) {
  DataWindow& datos = *istr_filtra_facil.dw_datos.as<DataWindow>();
  Value value;
  if (tipo == "decimal" || tipo == "int" || tipo == "long" || tipo == "number" || tipo == "real" ||
      tipo == "ulong") {
    value = String(datos.GetItemNumber(row, column));
  } else if (tipo == "char") {
    value = datos.GetItemString(row, column);
  } else if (tipo == "date") {
    value = String(datos.GetItemDate(row, column), Value("dd/mm/yyyy"));
  } else {
    return -1;
  }
  // Only the search key is escaped; the row stores the value as it is. A null does not match a
  // listed null, so nulls repeat until an empty text is listed.
  std::string key = wf_escapar_comillas(value);
  int64_t found = dw_1->Find("texto='" + key + "'", 1, 999999);
  if (found < 0) {
    MessageBox("Fila =" + std::to_string(found), "texto='" + key + "'");
    return 1;
  }
  if (found > 0) return 1;
  int64_t nueva = dw_1->InsertRow(0);
  dw_1->SetItem(nueva, "texto", value);
  return 1;
}

void ws_campos_filtra_facil::create() {
  Super::create();
  dw_1->DataObject("d_campos_filtra_facil");
}

// Replaces the base's open: the parameter is a structure and nothing is retrieved.
void ws_campos_filtra_facil::open() {
  const auto* parm = Message().PowerObjectParm.structure<str_filtra_facil>();
  if (!parm) throw RuntimeError("Referencia a un objeto que no existe: str_filtra_facil");
  istr_filtra_facil = *parm;
  auto* datos = istr_filtra_facil.dw_datos.as<DataWindow>();
  auto* campos = istr_filtra_facil.dw_campos.as<DataWindow>();
  if (!datos || !campos) throw RuntimeError("Referencia a un objeto que no existe: str_filtra_facil");

  std::string filtro = datos->Describe("datawindow.table.filter");
  // "?" means that no filter is set, and writing it back would install it as an expression.
  if (filtro == "?") filtro = "";
  int64_t row = campos->GetRow();
  // Both early closes come before the filter is touched, so the caller's rows stay as they were.
  if (row == 0) {
    Close(*this);
    return;
  }
  Value column = campos->GetItemString(row, "campo");
  if (column.is_null()) {
    Close(*this);
    return;
  }
  std::string tipo = Lower(Value(datos->Describe(column.as_string() + ".coltype"))).as_string();
  // Drops the length or scale: "char(40)" has "(" at 5, so the first 4 characters give "char".
  if (int64_t p = Pos(Value(tipo), Value("(")).as_long(); p > 0) tipo = Left(Value(tipo), Value(p - 1)).as_string();

  // Rows hidden by the filter must be listed too, and RowCount counts only those in view.
  datos->SetFilter("");
  datos->Filter();
  for (int64_t i = 1; i <= datos->RowCount(); ++i) wf_agregar_valor(i, tipo, column.as_string());
  datos->SetFilter(filtro);
  datos->Filter();

  dw_1->SetTransObject(&gnv_transaccion.of_transaccion());
  if (dw_1->RowCount() != 0) wf_marcar_fila(1);
  sle_buscar->SetFocus();
}

}  // namespace tq5::selection
