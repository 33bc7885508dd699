/*
 * Reads the order flag and applies the account mask and sort order to a lookup's list.
 */
#include "tq5ws01/pickers/master_data/cuentas_comun.h"

#include "common/builtins.h"
#include "common/host/context.h"

namespace tq5::pickers::cuentas {

Value bandera(const Value& parameter) { return Upper(Left(parameter, Value(int64_t{1}))); }

void fijar_mascara(DataWindow& dw) { dw.Modify("cuenta.editmask.mask='" + lit(gs_mascara_cuenta) + "'"); }

void ordenar(DataWindow& dw, const Value& flag) {
  if (flag.is_null() || flag.as_string() != "D") return;
  // SetSort only stores the criteria; Sort applies them to the loaded rows.
  dw.SetSort("cuenta  D");
  dw.Sort();
}

}  // namespace tq5::pickers::cuentas
