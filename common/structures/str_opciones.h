// str_opciones: the parameter of the option chooser ws_multiselector. The caller
// creates and fills it and passes it as the object parameter of OpenWithParm; the
// chooser works on its own copy.
#pragma once

#include <string_view>
#include <vector>

#include "common/object.h"
#include "common/value.h"

namespace tq5 {

struct str_opciones : StructureOf<str_opciones> {
  static constexpr std::string_view kClassName = "str_opciones";
  Value titulo = Value("");                          // the chooser's title
  std::vector<Value> opciones;                       // one row each, in this order
  std::vector<Value> comentarios;                    // the comment beside the option at the same position
  Value fila_inicial = Value::null(ValueType::Long);  // the row made current after filling
};

}  // namespace tq5
