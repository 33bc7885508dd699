// str_cuenta_recomendada: the object parameter of ws_cuentas_contables_recomendadas
// (Ctrl+F2 on an account of a journal line): the document type and the header's NIT
// the recommendations are for.
#pragma once

#include <string_view>

#include "common/object.h"
#include "common/value.h"

namespace tq5 {

struct str_cuenta_recomendada : StructureOf<str_cuenta_recomendada> {
  static constexpr std::string_view kClassName = "str_cuenta_recomendada";
  Value id_tipo_documento = Value::null(ValueType::String);  // 1
  Value nit_documento = Value::null(ValueType::String);      // 2
};

}  // namespace tq5
