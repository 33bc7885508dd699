// What the accounting document lookups share: the three parts of the parameter with
// which the document window opens its document lookups, loading the lookups of one
// period and type, and the search filter of the receivable/payable lookups.
#pragma once

#include <cstdint>
#include <string>

#include "common/value.h"
#include "tq5ws01/selection/ws_basica.h"

namespace tq5::pickers {

// "period.type.document": the period before the first dot; of the rest (at most 255
// characters) the type before its first dot and the document after it (at most 255).
// Only the first two dots split. One dot, or none after the type, gives an empty
// document; a parameter without a dot is all type. Null gives three nulls.
struct ParametroDocumento {
  Value periodo;
  Value tipo;
  Value documento;
};
ParametroDocumento partir_parametro_documento(const Value& parameter);

// The first row whose id_documento_contable is `documento`, looked for in rows 1 to
// 99999; 0 when none (an empty id, an id not listed, or an id that makes the find
// expression invalid, such as one holding a quote: the id goes in as it is).
int64_t fila_del_documento(DataWindowEngine& dw, const Value& documento);

// wf_recuperar of the lookups of one period's documents of one type: parses the
// parameter, retrieves dw_1 (period, type) and marks the given document's row
// (fila_del_documento) with wf_marcar_fila. Whether a row was marked.
bool recuperar_documentos_del_periodo(selection::ws_basica& w, const Value& parameter);

// The receivable/payable lookups' search: the base's Match filter over the search
// columns (the pattern through lit) and the sort applied again; when a current row is
// left, row 1 becomes the only selected and the current row, without scrolling; the
// focus goes to the search box. Returns the number of rows left, 0 without search
// columns (nothing filtered).
int64_t filtrar_documentos_cxx(selection::ws_basica& w, const std::string& text);

}  // namespace tq5::pickers
