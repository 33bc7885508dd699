/*
 * Splits a dotted parameter into period, type and document, loads the list for the first two and
 * marks the row of the third. A separate function narrows a loaded list by the search text.
 */
#include "tq5ws01/pickers/company_documents/parametro_documento.h"

#include "common/builtins.h"
#include "common/datawindow_control.h"

namespace tq5::pickers {

ParametroDocumento partir_parametro_documento(const Value& parameter) {
  if (parameter.is_null()) return {parameter, parameter, parameter};
  const Value one(int64_t{1});
  const Value max(int64_t{255});
  // "PM-T-03.TD-PD." has its first dot at 8, so the period is "PM-T-03" and the rest "TD-PD."; the
  // dot at 6 there gives type "TD-PD" and an empty document.
  const Value primero = Pos(parameter, Value("."));
  ParametroDocumento p;
  p.periodo = Left(parameter, primero - one);
  const Value resto = Mid(parameter, primero + one, max);
  const Value segundo = Pos(resto, Value("."));
  if (segundo.as_long() > 0) {
    p.tipo = Left(resto, segundo - one);
    p.documento = Mid(resto, segundo + one, max);
  } else {
    p.tipo = resto;
    p.documento = Value("");
  }
  return p;
}

int64_t fila_del_documento(DataWindowEngine& dw, const Value& documento) {
  const std::string id = documento.is_null() ? std::string() : documento.as_string();
  const int64_t row = dw.Find("id_documento_contable='" + id + "'", 1, 99999);
  // Find answers a negative number for an invalid expression; callers see that as 0, the same as
  // not found.
  return row > 0 ? row : 0;
}

bool recuperar_documentos_del_periodo(selection::ws_basica& w, const Value& parameter) {
  const ParametroDocumento p = partir_parametro_documento(parameter);
  w.dw_1->Retrieve(p.periodo, p.tipo);
  const int64_t row = fila_del_documento(*w.dw_1, p.documento);
  if (row > 0) w.wf_marcar_fila(row);
  return row > 0;
}

int64_t filtrar_documentos_cxx(selection::ws_basica& w, const std::string& text) {
  if (!w.filtrar_por_busqueda(text, "+'ªºª'+")) return 0;
  DataWindow& dw = *w.dw_1;
  if (dw.GetRow() > 0) {
    dw.SelectRow(0, false);
    dw.SelectRow(1, true);
    dw.SetRow(1);
  }
  w.sle_buscar->SetFocus();
  return dw.RowCount();
}

}  // namespace tq5::pickers
