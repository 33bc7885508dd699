// str_parametro_fel: the parameter of the electronic-invoice window ws_documentos_fel.
// The caller creates and owns it; the DataStore field refers to the caller's own
// DataStore of imported invoices (definition "ds_archivos_fel"), which the window reads
// at open and replaces with its whole list when an invoice is accepted.
#pragma once

#include <string_view>

#include "common/datawindow_control.h"
#include "common/object.h"
#include "common/value.h"

namespace tq5 {

struct str_parametro_fel : StructureOf<str_parametro_fel> {
  static constexpr std::string_view kClassName = "str_parametro_fel";
  DataStoreRef ds_documentos;                       // 1 the caller's imported invoices (not a copy)
  Value parametros = Value::null(ValueType::String);  // 2 forma_que_afecta_iva "|" period id "|" type id
};

}  // namespace tq5
