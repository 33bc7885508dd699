// Conversions between texts, values and column types, shared by the edit, the
// initial values, SetItem, Retrieve and import.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/value.h"

namespace tq5::dw {

// The value a text gives in a column of type `type`: "" gives null for every type but
// text; numbers in plain digits with "." (blanks around ignored); dates "dd/mm/yyyy",
// "yyyy-mm-dd" or "yyyy/mm/dd"; date-times a date, a blank, "hh:mm[:ss[.ffffff]]";
// times "hh:mm[:ss[.ffffff]]". nullopt when the text does not convert.
std::optional<Value> parse_text(std::string_view text, ValueType type);

// A value converted to the column type: a null of any type gives a null of `type`;
// numbers convert among themselves; a text is parsed (parse_text); anything becomes
// a text through its display form; a date-time gives its date. nullopt otherwise.
std::optional<Value> convert_value(const Value& v, ValueType type);
// `v` as an item of type `type`: moved out of `v` when it already is one (or `type` is
// Any), else converted; a null of `type` when it does not convert.
Value take_value(Value& v, ValueType type);

// The text a cell shows for a value: "" for null, otherwise Value::to_display().
std::string display_text(const Value& v);

}  // namespace tq5::dw
