// What the chart-of-accounts lookups share: the order flag of their parameter, the
// company's mask on the list's codes and the order by code descending.
#pragma once

#include "common/datawindow_control.h"
#include "common/value.h"

namespace tq5::pickers::cuentas {

// The order flag: the parameter's first character, upper-cased (null for a null text).
Value bandera(const Value& parameter);

// The company's mask on the list's codes. The mask is a literal of the expression, so
// a quote or a tilde in it is kept as it is.
void fijar_mascara(DataWindow& dw);

// "D": by code descending, for the life of the window (the search sorts again with it).
void ordenar(DataWindow& dw, const Value& flag);

}  // namespace tq5::pickers::cuentas
