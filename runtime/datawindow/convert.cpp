/*
 * Turns text and values into the type a column asks for. Text goes through parse_text, which uses
 * small readers that advance a shared index; the caller then checks that nothing is left over. Two
 * outcomes must be kept apart: an empty optional means that the input does not fit the type, while
 * a null Value is a valid result for blank or null input. convert_value reports a misfit, and
 * take_value turns it into null.
 */
#include "runtime/datawindow/convert.h"

#include <charconv>
#include <cmath>

namespace tq5::dw {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads a run of 1..max digits at s[i]; advances i.
bool digits(std::string_view s, size_t& i, int max, int& out) {
  // Stops at max even if more digits follow. With max 2, "123" reads 12 and leaves the 3, which
  // the caller's check for a separator or the end then refuses.
  size_t start = i;
  out = 0;
  while (i < s.size() && i - start < static_cast<size_t>(max) && s[i] >= '0' && s[i] <= '9')
    out = out * 10 + (s[i++] - '0');
  return i > start;
}

std::optional<Date> parse_date(std::string_view s, size_t& i) {
  int a = 0, b = 0, c = 0;
  size_t start = i;
  if (!digits(s, i, 4, a)) return std::nullopt;
  // Four leading digits decide the order: "2024-3-5" and "5/3/2024" both give 5 March 2024.
  bool year_first = i - start == 4;
  if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return std::nullopt;
  char sep = s[i++];
  if (!digits(s, i, 2, b) || i >= s.size() || s[i] != sep) return std::nullopt;
  ++i;
  size_t cstart = i;
  if (!digits(s, i, 4, c)) return std::nullopt;
  if (year_first) return Date::make(a, b, c);
  // Day-first dates need a four-digit year, so "5/3/24" is refused and no century is guessed.
  if (i - cstart != 4) return std::nullopt;
  return Date::make(c, b, a);
}

std::optional<Time> parse_time(std::string_view s, size_t& i) {
  int h = 0, m = 0, sec = 0, us = 0;
  if (!digits(s, i, 2, h) || i >= s.size() || s[i] != ':') return std::nullopt;
  ++i;
  if (!digits(s, i, 2, m)) return std::nullopt;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!digits(s, i, 2, sec)) return std::nullopt;
    if (i < s.size() && s[i] == '.') {
      ++i;
      size_t start = i;
      if (!digits(s, i, 6, us)) return std::nullopt;
      // Scales the fraction to microseconds: ".25" reads 25 in two digits and is multiplied by ten
      // four times, giving 250000.
      for (size_t k = i - start; k < 6; ++k) us *= 10;
    }
  }
  return Time::make(h, m, sec, us);
}

}  // namespace

std::optional<Value> parse_text(std::string_view text, ValueType type) {
  // Must come before the trimming: strings keep their spaces, and a blank one stays a string
  // instead of becoming null.
  if (type == ValueType::String || type == ValueType::Any) return Value(std::string(text));
  std::string_view s = trim(text);
  if (s.empty()) return Value::null(type);
  switch (type) {
    case ValueType::Long: {
      int64_t v = 0;
      // std::from_chars does not accept a leading plus sign, so it is stepped over.
      const char* b = s.data() + (s.front() == '+' ? 1 : 0);
      auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
      // Refuses both overflow and leftovers such as the "x" in "12x".
      if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
      return Value(v);
    }
    case ValueType::Decimal: {
      auto d = Decimal::parse(s);
      if (!d) return std::nullopt;
      return Value(*d);
    }
    case ValueType::Double: {
      auto d = Decimal::parse(s);
      if (!d) return std::nullopt;
      return Value(d->to_double());
    }
    case ValueType::Boolean: {
      if (s == "1" || s == "true" || s == "TRUE") return Value(true);
      if (s == "0" || s == "false" || s == "FALSE") return Value(false);
      return std::nullopt;
    }
    case ValueType::Date: {
      size_t i = 0;
      auto d = parse_date(s, i);
      if (!d) return std::nullopt;
      if (i != s.size()) {  // a date-time text gives its date
        // The time is read only to validate the rest of the text; its value is dropped.
        size_t j = i + 1;
        if (s[i] != ' ' || !parse_time(s, j) || j != s.size()) return std::nullopt;
      }
      return Value(*d);
    }
    case ValueType::DateTime: {
      size_t i = 0;
      auto d = parse_date(s, i);
      if (!d) return std::nullopt;
      Time t;
      if (i != s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
        ++i;
        auto tt = parse_time(s, i);
        if (!tt || i != s.size()) return std::nullopt;
        t = *tt;
      }
      return Value(DateTime{*d, t});
    }
    case ValueType::Time: {
      size_t i = 0;
      auto t = parse_time(s, i);
      if (!t || i != s.size()) return std::nullopt;
      return Value(*t);
    }
    default:
      return std::nullopt;
  }
}

std::optional<Value> convert_value(const Value& v, ValueType type) {
  if (v.is_null()) return Value::null(type);
  if (v.type() == type || type == ValueType::Any) return v;
  // Blank text becomes a null of the target type here, as parse_text decides.
  if (v.type() == ValueType::String) return parse_text(v.as_string(), type);
  if (type == ValueType::String) return Value(v.to_display());
  if (v.is_number() || v.type() == ValueType::Boolean) {
    auto number = [&]() -> Value {
      if (v.type() == ValueType::Boolean) return Value(int64_t{v.as_bool() ? 1 : 0});
      return v;
    }();
    switch (type) {
      case ValueType::Long:
        // Infinity and NaN have no whole-number value, so they are refused before as_long sees
        // them.
        if (number.type() == ValueType::Double && !std::isfinite(number.as_double())) return std::nullopt;
        return Value(number.as_long());
      case ValueType::Decimal:
        if (number.type() == ValueType::Double && !std::isfinite(number.as_double())) return std::nullopt;
        return Value(number.as_decimal());
      case ValueType::Double: return Value(number.as_double());
      // Any number but zero is true, 0.5 included, whereas text has to be one of the listed words.
      case ValueType::Boolean: return Value(number.as_double() != 0);
      default: return std::nullopt;
    }
  }
  if (type == ValueType::Date && v.type() == ValueType::DateTime) return Value(v.as_date());
  if (type == ValueType::DateTime && v.type() == ValueType::Date) return Value(v.as_datetime());
  if (type == ValueType::Time && v.type() == ValueType::DateTime) return Value(v.as_datetime().time);
  return std::nullopt;
}

Value take_value(Value& v, ValueType type) {
  if (v.is_null()) return Value::null(type);
  // Moves the value out when no conversion is needed, so the caller must not count on v
  // afterwards.
  if (v.type() == type || type == ValueType::Any) return std::move(v);
  std::optional<Value> converted = convert_value(v, type);
  return converted ? std::move(*converted) : Value::null(type);
}

std::string display_text(const Value& v) { return v.is_null() ? std::string() : v.to_display(); }

}  // namespace tq5::dw
