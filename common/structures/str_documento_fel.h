// str_documento_fel: the result of the electronic-invoice window ws_documentos_fel,
// created by that window (on accept and on cancel) and only read by the caller.
#pragma once

#include <string_view>

#include "common/object.h"
#include "common/value.h"

namespace tq5 {

struct str_documento_fel : StructureOf<str_documento_fel> {
  static constexpr std::string_view kClassName = "str_documento_fel";
  bool elegido = false;                                   // 1 true when an invoice was accepted
  Value fecha = Value::null(ValueType::Date);             // 2 invoice date
  Value tipo = Value::null(ValueType::String);            // 3 SAT document type, without "DTE:"
  Value serie = Value::null(ValueType::String);           // 4
  Value numero = Value::null(ValueType::Long);        // 5
  Value nit = Value::null(ValueType::String);             // 6 counterpart NIT
  Value nombre = Value::null(ValueType::String);          // 7 counterpart name
  Value iva = Value::null(ValueType::Decimal);            // 8 VAT amount
  Value total = Value::null(ValueType::Decimal);          // 9 total amount
  Value nombre_archivo = Value::null(ValueType::String);  // 10 the invoice's file name
  Value sucursal = Value::null(ValueType::String);        // 11 establishment number of the issuing branch
  Value procesamiento = Value::null(ValueType::String);   // 12
  Value comentario = Value::null(ValueType::String);      // 13 the invoice's comment
  Value moneda = Value::null(ValueType::String);          // 14 currency code
  Value tasa_de_cambio = Value::null(ValueType::Decimal); // 15 exchange rate
  Value descripcion = Value::null(ValueType::String);     // 16 the product description
};

}  // namespace tq5
