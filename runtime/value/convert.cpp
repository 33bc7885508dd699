// Conversions (Date, Time, Dec, Long, ...) and number built-ins.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/builtins.h"

namespace tq5 {

namespace {

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads min..max digits at s[i]; -1 when there are fewer than min.
int digits(std::string_view s, size_t& i, int min, int max) {
  int v = 0, n = 0;
  while (n < max && i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i++] - '0');
    ++n;
  }
  return n < min ? -1 : v;
}

// Moves i only on a match, so an optional separator can be tested and then left for the next
// check.
bool take(std::string_view s, size_t& i, char c) {
  if (i < s.size() && s[i] == c) {
    ++i;
    return true;
  }
  return false;
}

// "hh:mm[:ss[.ffffff]]" filling the whole text.
std::optional<TimeValue> parse_time(std::string_view s) {
  size_t i = 0;
  int h = digits(s, i, 1, 2);
  if (h < 0 || !take(s, i, ':')) return std::nullopt;
  // Minutes and seconds need exactly two digits while the hour may have one: "9:05" passes and
  // "9:5" does not.
  int m = digits(s, i, 2, 2), sec = 0, us = 0;
  if (m < 0) return std::nullopt;
  if (take(s, i, ':')) {
    sec = digits(s, i, 2, 2);
    if (sec < 0) return std::nullopt;
    if (take(s, i, '.')) {
      size_t start = i;
      us = digits(s, i, 1, 6);
      if (us < 0) return std::nullopt;
      // Scales the fraction to microseconds by the number of digits read: ".5" gives us = 5 with
      // one digit, and five multiplications make it 500000.
      for (size_t n = i - start; n < 6; ++n) us *= 10;
    }
  }
  // Leftover characters reject the text, among them a seventh fraction digit or a blank before a
  // removed zone. The values themselves are passed to TimeValue::make as read.
  if (i != s.size()) return std::nullopt;
  return TimeValue::make(h, m, sec, us);
}

// A time of day without its zone: "Z" or "+hh:mm" / "-hh:mm" at the end is dropped.
std::string_view without_zone(std::string_view t) {
  if (t.ends_with('Z')) return t.substr(0, t.size() - 1);
  auto digit = [&](size_t k) { return t[k] >= '0' && t[k] <= '9'; };
  size_t n = t.size();
  // The length test comes first because the indexes count back from the end. For "10:30-06:00" the
  // sign is found at index 5 and "10:30" remains.
  if (n >= 6 && (t[n - 6] == '+' || t[n - 6] == '-') && digit(n - 5) && digit(n - 4) && t[n - 3] == ':' &&
      digit(n - 2) && digit(n - 1))
    return t.substr(0, n - 6);
  return t;
}

// "dd/mm/yyyy", "yyyy-mm-dd" or "yyyy/mm/dd" (day and month of one or two digits),
// optionally followed by a blank or "T" and a time, which may end in a zone ("Z",
// "-06:00"); the zone is not applied: the date and time are those written.
struct Parsed {
  DateValue date;
  TimeValue time;
};

std::optional<Parsed> parse_datetime(std::string_view text) {
  std::string_view s = trimmed(text);
  size_t i = 0;
  int y, m, d;
  // Counts the leading digits without consuming them, because the count decides the order: exactly
  // four mean year first, anything else is tried as day first.
  size_t lead = 0;
  while (lead < s.size() && s[lead] >= '0' && s[lead] <= '9') ++lead;
  if (lead == 4) {
    y = digits(s, i, 4, 4);
    char sep = i < s.size() ? s[i] : 0;
    if (sep != '-' && sep != '/') return std::nullopt;
    ++i;
    m = digits(s, i, 1, 2);
    // The second separator must repeat the first, so "2024-01/05" is refused.
    if (m < 0 || !take(s, i, sep)) return std::nullopt;
    d = digits(s, i, 1, 2);
  } else {
    d = digits(s, i, 1, 2);
    if (d < 0 || !take(s, i, '/')) return std::nullopt;
    m = digits(s, i, 1, 2);
    if (m < 0 || !take(s, i, '/')) return std::nullopt;
    y = digits(s, i, 4, 4);
  }
  // Catches the last field of either branch: d where the year came first, y where the day did.
  if (d < 0 || y < 0) return std::nullopt;
  auto date = DateValue::make(y, m, d);
  if (!date) return std::nullopt;
  Parsed p{*date, TimeValue{}};
  // Trailing blanks are already trimmed, so whatever remains has to be a separator and a time. A
  // bare "T" at the end fails, since parse_time needs at least an hour and minutes.
  if (i == s.size()) return p;
  if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
  auto t = parse_time(without_zone(trimmed(s.substr(i + 1))));
  if (!t) return std::nullopt;
  p.time = *t;
  return p;
}

// Whole number of a text or number, 0 when it is not a number or is outside [lo, hi].
Value whole(const Value& x, int64_t lo, int64_t hi) {
  if (x.is_null()) return Value::null(ValueType::Long);
  std::optional<Decimal> d;
  if (x.type() == ValueType::String)
    d = Decimal::parse(x.as_string());
  else if (x.is_number() && !(x.type() == ValueType::Double && !std::isfinite(x.as_double())))
    d = x.as_decimal();
  // Reached with d empty for unreadable text, for a non-finite double and for types that are
  // neither text nor number, such as a date.
  if (!d) return Value(0);
  // Cuts toward zero before the range test, so for Integer "32767.9" becomes 32767 and is
  // accepted, while "32768" gives 0.
  Decimal w = d->truncate(0);
  if (w < Decimal(lo) || w > Decimal(hi)) return Value(0);
  return Value(w.to_int64());
}

// Applies a decimal operation keeping the number's type.
template <class F>
Value keep_type(const Value& x, F f) {
  switch (x.type()) {
    // Rounding to negative places can push a Long past the 64-bit range, in which case to_int64
    // throws.
    case ValueType::Long: return Value(f(Decimal(x.as_long())).to_int64());
    case ValueType::Decimal: return Value(f(x.as_decimal()));
    case ValueType::Double: {
      double d = x.as_double();
      // Infinities, NaN and doubles of 1e19 or more in size come back unrounded, even when places
      // is negative.
      if (!std::isfinite(d) || std::fabs(d) >= 1e19) return x;
      return Value(f(x.as_decimal()).to_double());
    }
    default: throw std::logic_error("not a number");
  }
}

int places_of(const Value& p) {
  int64_t n = p.as_long();
  // Clamps while still in 64 bits, so the cast cannot wrap. A nonzero mantissa with a scale below
  // -38 would make Decimal::from_parts throw.
  return static_cast<int>(std::clamp<int64_t>(n, -38, 38));
}

}  // namespace

Value Date(const Value& text) {
  if (text.is_null()) return Value::null(ValueType::Date);
  if (text.type() == ValueType::Date || text.type() == ValueType::DateTime) return Value(text.as_date());
  auto p = parse_datetime(text.as_string());
  // Unreadable text turns into 1900-01-01, not null; IsDate tells that fallback from a date really
  // written so.
  return Value(p ? p->date : DateValue{1900, 1, 1});
}

Value Date(const Value& y, const Value& m, const Value& d) {
  if (y.is_null() || m.is_null() || d.is_null()) return Value::null(ValueType::Date);
  int64_t yy = y.as_long(), mm = m.as_long(), dd = d.as_long();
  // Checking the ranges in 64 bits keeps the casts below from wrapping. A day such as 31 April
  // passes here and is left to DateValue::make; unlike the text form, a bad date gives null.
  if (yy < 1 || yy > 9999 || mm < 1 || mm > 12 || dd < 1 || dd > 31) return Value::null(ValueType::Date);
  auto date = DateValue::make(static_cast<int>(yy), static_cast<int>(mm), static_cast<int>(dd));
  return date ? Value(*date) : Value::null(ValueType::Date);
}

Value DateTime(const Value& d, const Value& t) {
  if (d.is_null() || t.is_null()) return Value::null(ValueType::DateTime);
  return Value(DateTimeValue{d.as_date(), t.as_time()});
}

Value Time(const Value& text) {
  if (text.is_null()) return Value::null(ValueType::Time);
  if (text.type() == ValueType::Time || text.type() == ValueType::DateTime) return Value(text.as_time());
  // Only a bare time is read: text with a date in front or a zone at the end falls back to the
  // default TimeValue, although a DateTime value is accepted above.
  auto t = parse_time(trimmed(text.as_string()));
  return Value(t ? *t : TimeValue{});
}

Value IsDate(const Value& s) {
  if (s.is_null()) return Value(false);
  if (s.type() == ValueType::Date || s.type() == ValueType::DateTime) return Value(true);
  if (s.type() != ValueType::String) return Value(false);
  // Uses the same parser as Date, so true means that Date will not fall back for this text.
  return Value(parse_datetime(s.as_string()).has_value());
}

Value Year(const Value& d) {
  if (d.is_null()) return Value::null(ValueType::Long);
  return Value(d.as_date().year);
}

Value Month(const Value& d) {
  if (d.is_null()) return Value::null(ValueType::Long);
  return Value(d.as_date().month);
}

Value Day(const Value& d) {
  if (d.is_null()) return Value::null(ValueType::Long);
  return Value(d.as_date().day);
}

Value Dec(const Value& text) {
  if (text.is_null()) return Value::null(ValueType::Decimal);
  if (text.is_number()) {
    if (text.type() == ValueType::Double && !std::isfinite(text.as_double())) return Value(Decimal());
    return Value(text.as_decimal());
  }
  if (text.type() != ValueType::String) return Value(Decimal());
  // Text that Decimal::parse refuses counts as zero. That includes exponent forms such as "1e5".
  return Value(Decimal::parse(text.as_string()).value_or(Decimal()));
}

Value Integer(const Value& text) { return whole(text, INT16_MIN, INT16_MAX); }
Value Long(const Value& text) { return whole(text, INT32_MIN, INT32_MAX); }
Value LongLong(const Value& text) { return whole(text, INT64_MIN, INT64_MAX); }

Value Long(const Value& low, const Value& high) {
  if (low.is_null() || high.is_null()) return Value::null(ValueType::Long);
  // Joins two 16-bit halves: low 1 and high 2 give 1 + 131072 = 131073.
  return Value(low.as_long() + 65536 * high.as_long());
}

Value Double(const Value& text) {
  if (text.is_null()) return Value::null(ValueType::Double);
  if (text.is_number()) return Value(text.as_double());
  if (text.type() != ValueType::String) return Value(0.0);
  // Text is read as a Decimal first, so Double accepts the same spellings as Dec and IsNumber.
  auto d = Decimal::parse(text.as_string());
  return Value(d ? d->to_double() : 0.0);
}

Value Truncate(const Value& x, const Value& places) {
  // A null in either argument gives a null of the type of x, matching the type a normal result
  // would have.
  if (x.is_null() || places.is_null()) return Value::null(x.type());
  int p = places_of(places);
  // Cuts toward zero: -2.567 at 2 places gives -2.56, where Round gives -2.57.
  return keep_type(x, [p](const Decimal& d) { return d.truncate(p); });
}

Value Round(const Value& x, const Value& places) {
  if (x.is_null() || places.is_null()) return Value::null(x.type());
  int p = places_of(places);
  return keep_type(x, [p](const Decimal& d) { return d.round(p); });
}

Value Abs(const Value& x) {
  // Hands back x itself, so the null keeps its type.
  if (x.is_null()) return x;
  switch (x.type()) {
    case ValueType::Long: return Value(x.as_long() < 0 ? -x.as_long() : x.as_long());
    case ValueType::Decimal: return Value(x.as_decimal().abs());
    case ValueType::Double: return Value(std::fabs(x.as_double()));
    default: throw std::logic_error("not a number");
  }
}

Value RGB(const Value& r, const Value& g, const Value& b) {
  if (r.is_null() || g.is_null() || b.is_null()) return Value::null(ValueType::Long);
  // Puts r in the lowest byte: 10, 20, 30 give 10 + 5120 + 1966080 = 1971210.
  return Value(r.as_long() + 256 * g.as_long() + 65536 * b.as_long());
}

}  // namespace tq5
