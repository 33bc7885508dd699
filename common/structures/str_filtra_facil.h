// str_filtra_facil: the parameter of the column value picker ws_campos_filtra_facil.
// The caller creates it, passes it as the object parameter of OpenWithParm and
// destroys it after the picker has closed.
#pragma once

#include <string_view>

#include "common/object.h"

namespace tq5 {

struct str_filtra_facil : StructureOf<str_filtra_facil> {
  static constexpr std::string_view kClassName = "str_filtra_facil";
  ObjectRef dw_datos;   // the caller's list whose values are offered (a DataWindow control)
  ObjectRef dw_campos;  // the caller's list of columns: its current row's "campo" names the column
};

}  // namespace tq5
