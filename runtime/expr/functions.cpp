/*
 * Adapts the built-in functions to one signature, an array of argument values and their count, so
 * that a call can go through a plain function pointer. A table gives each name its argument
 * limits, wrapper, result type and wanted argument types. find_function looks a name up in it, and
 * fits tells whether a type known at compile time suits an argument. The wrappers index their
 * arguments without checking the count, so they rely on the limits in the table being applied
 * before the call.
 */
#include "runtime/expr/functions.h"

#include <algorithm>

#include "common/builtins.h"

namespace tq5::expr {

namespace {

using V = const Value*;
using W = Want;

Value fn_abs(V a, size_t) { return tq5::Abs(a[0]); }
Value fn_round(V a, size_t) { return tq5::Round(a[0], a[1]); }
Value fn_truncate(V a, size_t) { return tq5::Truncate(a[0], a[1]); }
Value fn_rgb(V a, size_t) { return tq5::RGB(a[0], a[1], a[2]); }
Value fn_len(V a, size_t) { return tq5::Len(a[0]); }
Value fn_left(V a, size_t) { return tq5::Left(a[0], a[1]); }
Value fn_right(V a, size_t) { return tq5::Right(a[0], a[1]); }
// The table allows two or three arguments, so any count other than 2 means that a[2] exists.
Value fn_mid(V a, size_t n) { return n == 2 ? tq5::Mid(a[0], a[1]) : tq5::Mid(a[0], a[1], a[2]); }
Value fn_pos(V a, size_t n) { return n == 2 ? tq5::Pos(a[0], a[1]) : tq5::Pos(a[0], a[1], a[2]); }
Value fn_trim(V a, size_t) { return tq5::Trim(a[0]); }
Value fn_lefttrim(V a, size_t) { return tq5::LeftTrim(a[0]); }
Value fn_righttrim(V a, size_t) { return tq5::RightTrim(a[0]); }
Value fn_replace(V a, size_t) { return tq5::Replace(a[0], a[1], a[2], a[3]); }
Value fn_fill(V a, size_t) { return tq5::Fill(a[0], a[1]); }
Value fn_space(V a, size_t) { return tq5::Space(a[0]); }
Value fn_string(V a, size_t n) { return n == 1 ? tq5::String(a[0]) : tq5::String(a[0], a[1]); }
Value fn_isnumber(V a, size_t) { return tq5::IsNumber(a[0]); }
Value fn_isdate(V a, size_t) { return tq5::IsDate(a[0]); }
Value fn_year(V a, size_t) { return tq5::Year(a[0]); }
Value fn_month(V a, size_t) { return tq5::Month(a[0]); }
Value fn_day(V a, size_t) { return tq5::Day(a[0]); }
// A null or a value that is already a Time comes back unchanged, and a DateTime gives its time
// part. Only other types reach the built-in conversion.
Value fn_time(V a, size_t) {
  if (a[0].is_null() || a[0].type() == ValueType::Time) return a[0];
  if (a[0].type() == ValueType::DateTime) return Value(a[0].as_time());
  return tq5::Time(a[0]);
}
Value fn_datetime(V a, size_t n) {
  // The count comes first, because with two arguments both go to the built-in, whatever the type
  // of the first.
  if (n == 2) return tq5::DateTime(a[0], a[1]);
  if (a[0].is_null() || a[0].type() == ValueType::DateTime) return a[0];
  return Value(a[0].as_datetime());
}
// With three arguments a[0] is the year and not a value to convert, so that form is handled before
// any look at its type. In the conversion form, a DateTime is cut to its date part, and a text
// such as '05/03/2024' goes to the built-in.
Value fn_date(V a, size_t n) {
  if (n == 3) return tq5::Date(a[0], a[1], a[2]);
  if (a[0].is_null() || a[0].type() == ValueType::Date) return a[0];
  if (a[0].type() == ValueType::DateTime) return Value(a[0].as_date());
  return tq5::Date(a[0]);
}
// Conversions: a number converts by value, a text as the script's function reads it.
Value fn_dec(V a, size_t) {
  // A null text or other non-number falls through to the built-in.
  if (a[0].is_number()) return Value(a[0].as_decimal());
  return tq5::Dec(a[0]);
}
Value fn_double(V a, size_t) {
  if (a[0].is_number()) return Value(a[0].as_double());
  return tq5::Double(a[0]);
}
Value fn_long(V a, size_t) {
  if (a[0].is_number()) return Value(a[0].as_long());
  return tq5::Long(a[0]);
}
// Numbers take the same path as in fn_long, and the table gives Long as the result type for both.
Value fn_integer(V a, size_t) {
  if (a[0].is_number()) return Value(a[0].as_long());
  return tq5::Integer(a[0]);
}
// Keeps the type of a number it is given, so a Long stays a Long, while a text such as '12'
// becomes a Double. The result type therefore depends on the value, which is why the table says
// Any.
Value fn_number(V a, size_t) {
  if (a[0].is_number() || a[0].is_null()) return a[0];
  return tq5::Double(a[0]);
}
// Shared by the two-argument max and min. A null on either side, or two values that can't be
// compared, gives a null of the first argument's type.
Value pick(V a, bool greater) {
  if (a[0].is_null() || a[1].is_null()) return Value::null(a[0].type());
  std::optional<int> c = compare(a[0], a[1]);
  if (!c) return Value::null(a[0].type());
  // On a tie both directions return the first argument, since >= and <= both accept 0.
  return (greater ? *c >= 0 : *c <= 0) ? a[0] : a[1];
}
Value fn_max2(V a, size_t) { return pick(a, true); }
Value fn_min2(V a, size_t) { return pick(a, false); }

// Columns are the name, the least and greatest argument count, the wrapper, the result type,
// whether the result takes the type of the first argument, and the wanted type of each argument.
// Wants must cover the greatest count, because entries left out default to Want::Any and are not
// checked. Names must be in lower case, or find_function can't find them.
const FunctionSpec kFunctions[] = {
    {"abs", 1, 1, fn_abs, ValueType::Any, true, {W::Number}},
    {"date", 1, 3, fn_date, ValueType::Date, false, {W::Any, W::Number, W::Number}},
    {"datetime", 1, 2, fn_datetime, ValueType::DateTime, false, {W::Any, W::Any}},
    {"day", 1, 1, fn_day, ValueType::Long, false, {W::DateLike}},
    {"dec", 1, 1, fn_dec, ValueType::Decimal, false, {W::Any}},
    {"double", 1, 1, fn_double, ValueType::Double, false, {W::Any}},
    {"fill", 2, 2, fn_fill, ValueType::String, false, {W::Text, W::Number}},
    {"integer", 1, 1, fn_integer, ValueType::Long, false, {W::Any}},
    {"isdate", 1, 1, fn_isdate, ValueType::Boolean, false, {W::Any}},
    {"isnumber", 1, 1, fn_isnumber, ValueType::Boolean, false, {W::Any}},
    {"left", 2, 2, fn_left, ValueType::String, false, {W::Text, W::Number}},
    {"lefttrim", 1, 1, fn_lefttrim, ValueType::String, false, {W::Text}},
    {"len", 1, 1, fn_len, ValueType::Long, false, {W::Text}},
    {"long", 1, 1, fn_long, ValueType::Long, false, {W::Any}},
    {"max", 2, 2, fn_max2, ValueType::Any, true, {W::Any, W::Any}},
    {"mid", 2, 3, fn_mid, ValueType::String, false, {W::Text, W::Number, W::Number}},
    {"min", 2, 2, fn_min2, ValueType::Any, true, {W::Any, W::Any}},
    {"month", 1, 1, fn_month, ValueType::Long, false, {W::DateLike}},
    {"number", 1, 1, fn_number, ValueType::Any, false, {W::Any}},
    {"pos", 2, 3, fn_pos, ValueType::Long, false, {W::Text, W::Text, W::Number}},
    {"real", 1, 1, fn_double, ValueType::Double, false, {W::Any}},
    {"replace", 4, 4, fn_replace, ValueType::String, false, {W::Text, W::Number, W::Number, W::Text}},
    {"rgb", 3, 3, fn_rgb, ValueType::Long, false, {W::Number, W::Number, W::Number}},
    {"right", 2, 2, fn_right, ValueType::String, false, {W::Text, W::Number}},
    {"righttrim", 1, 1, fn_righttrim, ValueType::String, false, {W::Text}},
    {"round", 2, 2, fn_round, ValueType::Any, true, {W::Number, W::Number}},
    {"space", 1, 1, fn_space, ValueType::String, false, {W::Number}},
    {"string", 1, 2, fn_string, ValueType::String, false, {W::Any, W::Text}},
    {"time", 1, 1, fn_time, ValueType::Time, false, {W::Any}},
    {"trim", 1, 1, fn_trim, ValueType::String, false, {W::Text}},
    {"truncate", 2, 2, fn_truncate, ValueType::Any, true, {W::Number, W::Number}},
    {"year", 1, 1, fn_year, ValueType::Long, false, {W::DateLike}},
};

}  // namespace

// Compares exactly, so the caller must lower the name first. The pointer leads into a static table
// and stays valid while the program runs.
const FunctionSpec* find_function(std::string_view lower_name) {
  for (const auto& f : kFunctions)
    if (f.name == lower_name) return &f;
  return nullptr;
}

bool fits(Want w, ValueType t) {
  // A type of Any means that the real type isn't known yet, so the argument is let through
  // whatever is wanted.
  if (t == ValueType::Any) return true;
  switch (w) {
    case Want::Any: return true;
    case Want::Text: return t == ValueType::String;
    case Want::Number: return t == ValueType::Long || t == ValueType::Decimal || t == ValueType::Double;
    // Time is left out, so year, month and day refuse an argument known to be a Time.
    case Want::DateLike: return t == ValueType::Date || t == ValueType::DateTime;
  }
  return false;
}

}  // namespace tq5::expr
