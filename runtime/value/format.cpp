// String(x) and String(x, format): number formats, "#" digit masks, "@" text
// formats and date/time formats.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/builtins.h"
#include "runtime/value/wide.h"

namespace tq5 {

namespace {

std::string whole_digits(const Decimal& d) {  // digits of |d| truncated, no sign
  int128 w = d.truncate(0).mantissa();
  detail::u128 mag = static_cast<detail::u128>(w);
  return detail::to_digits(w < 0 ? detail::u128{0} - mag : mag);
}

// Fraction digits of |d| at exactly `places` digits (d already rounded to them).
std::string fraction_digits(const Decimal& d, int places) {
  if (places == 0) return {};
  Decimal f = (d - d.truncate(0)).abs();
  int128 m = f.mantissa();
  int s = f.scale();
  for (; s < places; ++s) m *= 10;
  std::string digits = detail::to_digits(static_cast<detail::u128>(m));
  return std::string(static_cast<size_t>(places) - digits.size(), '0') + digits;
}

bool placeholder(char c) { return c == '0' || c == '#'; }

// A numeric format: [prefix] integer placeholders with "," grouping [. fraction
// placeholders] [suffix]. "0" is a required digit, "#" an optional one.
std::string number_format(const Decimal& value, std::string_view fmt, bool with_sign) {
  size_t first = fmt.find_first_of("#0"), last = fmt.find_last_of("#0");
  if (first == std::string_view::npos) return std::string(fmt);
  std::string_view prefix = fmt.substr(0, first), suffix = fmt.substr(last + 1);
  std::string_view core = fmt.substr(first, last + 1 - first);
  size_t point = core.find('.');
  std::string_view int_part = core.substr(0, point);
  std::string_view frac_part = point == std::string_view::npos ? std::string_view() : core.substr(point + 1);

  int int_min = 0, frac_min = 0, frac_max = 0;
  for (char c : int_part) int_min += c == '0';
  for (char c : frac_part) {
    frac_max += placeholder(c);
    frac_min += c == '0';
  }
  int group = 0;
  if (size_t comma = int_part.rfind(','); comma != std::string_view::npos) {
    for (char c : int_part.substr(comma + 1)) group += placeholder(c);
    if (group == 0) group = 3;
  }

  Decimal r = value.round(frac_max);
  std::string whole = whole_digits(r);
  std::string frac = fraction_digits(r, frac_max);
  while (static_cast<int>(frac.size()) > frac_min && frac.back() == '0') frac.pop_back();
  if (whole == "0" && int_min == 0) whole.clear();
  if (static_cast<int>(whole.size()) < int_min) whole.insert(0, int_min - whole.size(), '0');
  if (group > 0) {
    for (int at = static_cast<int>(whole.size()) - group; at > 0; at -= group) whole.insert(at, 1, ',');
  }
  std::string out;
  if (with_sign && r.sign() < 0) out += '-';
  out += prefix;
  out += whole;
  if (!frac.empty()) out += '.' + frac;
  out += suffix;
  return out;
}

// A "#" mask: the digits of the whole number fill the "#" places from the right;
// every other character is literal. Once the digits run out, the mask to the left
// of them is dropped; digits beyond the mask go before its first place.
std::string digit_mask(const Decimal& value, std::string_view mask) {
  Decimal r = value.round(0);
  std::string digits = whole_digits(r);
  size_t first_hash = mask.find('#');
  std::string rev;
  size_t left = digits.size();
  for (size_t i = mask.size(); i-- > 0;) {
    char c = mask[i];
    if (c == '#') {
      if (left == 0) break;
      rev += digits[--left];
      if (i == first_hash)
        while (left > 0) rev += digits[--left];
    } else {
      if (left == 0 && i > first_hash) break;
      rev += c;
    }
  }
  std::string out(rev.rbegin(), rev.rend());
  if (r.sign() < 0) out.insert(0, 1, '-');
  return out;
}

size_t char_end(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// An "@" text format: each "@" takes the next character of the text; other
// characters are literal, kept while text remains or when no "@" follows them.
// Characters left over go at the end.
std::string text_format(std::string_view text, std::string_view fmt) {
  std::string out;
  size_t t = 0;
  for (size_t i = 0; i < fmt.size();) {
    size_t next = char_end(fmt, i);
    if (fmt[i] == '@') {
      if (t < text.size()) {
        size_t e = char_end(text, t);
        out += text.substr(t, e - t);
        t = e;
      }
    } else if (t < text.size() || fmt.find('@', i) == std::string_view::npos) {
      out += fmt.substr(i, next - i);
    }
    i = next;
  }
  out += text.substr(t);
  return out;
}

std::string padded(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Date/time format: runs of d, m, y, h, s, f (any case) are fields; everything else
// is literal. An "m" run is the minute when it follows an hour field or precedes a
// seconds field, otherwise the month. An "f" run of n letters gives the first n
// digits of the fraction of the second.
std::string date_format(const DateTimeValue& dt, std::string_view fmt) {
  struct Run {
    char kind;  // 0 for a literal
    size_t begin, len;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < fmt.size();) {
    char k = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    size_t j = i + 1;
    if (k == 'd' || k == 'm' || k == 'y' || k == 'h' || k == 's' || k == 'f') {
      while (j < fmt.size() && std::tolower(static_cast<unsigned char>(fmt[j])) == k) ++j;
      runs.push_back({k, i, j - i});
    } else {
      runs.push_back({0, i, 1});
    }
    i = j;
  }
  std::string out;
  for (size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    size_t w = run.len >= 2 ? 2 : 1;
    switch (run.kind) {
      case 0: out += fmt.substr(run.begin, 1); break;
      case 'd': out += padded(dt.date.day, w); break;
      case 'y': out += run.len >= 3 ? padded(dt.date.year, 4) : padded(dt.date.year % 100, 2); break;
      case 'h': out += padded(dt.time.hour, w); break;
      case 's': out += padded(dt.time.second, w); break;
      case 'f': out += padded(dt.time.microsecond, 6).substr(0, std::min<size_t>(run.len, 6)); break;
      case 'm': {
        bool minute = false;
        for (size_t p = r; p-- > 0;)
          if (runs[p].kind != 0) {
            minute = runs[p].kind == 'h';
            break;
          }
        for (size_t n = r + 1; !minute && n < runs.size(); ++n)
          if (runs[n].kind != 0) {
            minute = runs[n].kind == 's';
            break;
          }
        out += padded(minute ? dt.time.minute : dt.date.month, w);
        break;
      }
    }
  }
  return out;
}

}  // namespace

Value String(const Value& x) {
  if (x.is_null()) return Value::null(ValueType::String);
  return Value(x.to_display());
}

Value String(const Value& x, const Value& format) {
  if (x.is_null() || format.is_null()) return Value::null(ValueType::String);
  const std::string& fmt = format.as_string();
  if (fmt.empty()) return String(x);
  switch (x.type()) {
    case ValueType::String:
      if (fmt.find('@') != std::string::npos) return Value(text_format(x.as_string(), fmt));
      return x;
    case ValueType::Long:
    case ValueType::Decimal:
    case ValueType::Double: {
      if (x.type() == ValueType::Double && !std::isfinite(x.as_double())) return String(x);
      if (fmt.find('0') != std::string::npos || fmt.find('#') != std::string::npos) {
        Decimal d = x.as_decimal();
        // "positive;negative": the second section shows negatives, without a sign.
        size_t semi = fmt.find(';');
        std::string_view pos = std::string_view(fmt).substr(0, semi);
        if (semi != std::string::npos && d.sign() < 0)
          return Value(number_format(d.abs(), std::string_view(fmt).substr(semi + 1), false));
        if (pos.find('0') != std::string_view::npos) return Value(number_format(d, pos, true));
        return Value(digit_mask(d, pos));
      }
      if (fmt.find('@') != std::string::npos) return Value(text_format(x.to_display(), fmt));
      return String(x);
    }
    case ValueType::Date:
    case ValueType::DateTime: return Value(date_format(x.as_datetime(), fmt));
    case ValueType::Time:
      return Value(date_format(DateTimeValue{DateValue{1900, 1, 1}, x.as_time()}, fmt));
    default: return String(x);
  }
}

}  // namespace tq5
