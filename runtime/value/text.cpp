// Text built-ins. Positions and lengths count characters: a character starts at
// every byte that is not a UTF-8 continuation byte. Plain ASCII takes a byte path.
#include <unicode/ucasemap.h>

#include <memory>
#include <stdexcept>

#include "common/builtins.h"
#include "runtime/value/text_case.h"

namespace tq5 {

namespace {

// Bytes after the first in a multi-byte character have 10 as their top bits, so "é" (C3 A9) counts
// as one character.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }


// Byte offset of character `n` (0-based); s.size() when n is at or past the end.
size_t offset_of(std::string_view s, int64_t n) {
  // Zero and negative positions mean the start of the text, so callers need no lower clamp.
  if (n <= 0) return 0;
  size_t i = 0;
  for (; i < s.size(); ++i) {
    if (!continuation(static_cast<unsigned char>(s[i]))) {
      // n counts down at each character start, and the start met with n at 0 is the answer. In
      // "éa", character 1 is found at byte 2, past the continuation byte.
      if (n == 0) return i;
      --n;
    }
  }
  return s.size();
}

// Characters [start, start + len) of s, 0-based, clipped to the text.
std::string_view slice(std::string_view s, int64_t start, int64_t len) {
  if (len <= 0) return {};
  size_t b = offset_of(s, start);
  std::string_view rest = s.substr(b);
  // The length is measured from b onward, so start + len is never computed and a huge len cannot
  // overflow.
  return rest.substr(0, offset_of(rest, len));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

Value null_text() { return Value::null(ValueType::String); }
Value null_long() { return Value::null(ValueType::Long); }

using CaseFn = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string icu_case(std::string_view s, CaseFn fn) {
  // Each thread opens its own case map on first use and keeps it for later calls; ucasemap_close
  // runs when the thread ends.
  static thread_local std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
    UErrorCode e = U_ZERO_ERROR;
    return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(ucasemap_open("", 0, &e), ucasemap_close);
  }();
  // Case mapping can lengthen a text, so a few spare bytes usually avoid a second call.
  std::string out(s.size() + 8, '\0');
  UErrorCode e = U_ZERO_ERROR;
  int32_t n = fn(map.get(), out.data(), static_cast<int32_t>(out.size()), s.data(),
                 static_cast<int32_t>(s.size()), &e);
  // On overflow ICU returns the length it needs, and the second call uses exactly that. The error
  // code must be reset first, because ICU functions do nothing when handed a failure.
  if (e == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n), '\0');
    e = U_ZERO_ERROR;
    n = fn(map.get(), out.data(), n, s.data(), static_cast<int32_t>(s.size()), &e);
  }
  // A text that ICU cannot map is returned unchanged. The warning for a missing terminator, which
  // an exact fit produces, is not a failure here.
  if (U_FAILURE(e)) return std::string(s);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

size_t utf8_length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += !continuation(c);
  return n;
}

void erase_last_char(std::string& s) {
  // Without this, size() - 1 would wrap around for an empty string.
  if (s.empty()) return;
  size_t i = s.size() - 1;
  while (i > 0 && continuation(static_cast<unsigned char>(s[i]))) --i;  // start of the last character
  s.erase(i);
}

std::string icu_upper(std::string_view s) { return icu_case(s, ucasemap_utf8ToUpper); }
std::string icu_lower(std::string_view s) { return icu_case(s, ucasemap_utf8ToLower); }

std::string utf8_upper(std::string_view s) { return upper_text(s); }
std::string utf8_lower(std::string_view s) { return lower_text(s); }

Value Len(const Value& s) {
  if (s.is_null()) return null_long();
  return Value(static_cast<int64_t>(utf8_length(s.as_string())));
}

Value Left(const Value& s, const Value& n) {
  if (s.is_null() || n.is_null()) return null_text();
  const int64_t count = n.as_long();
  // A text of no more bytes than that has no more characters either: all of it.
  if (count >= 0 && s.as_string().size() <= static_cast<uint64_t>(count)) return s;
  return Value(slice(s.as_string(), 0, count));
}

Value Right(const Value& s, const Value& n) {
  if (s.is_null() || n.is_null()) return null_text();
  const std::string& t = s.as_string();
  int64_t count = n.as_long();
  if (count <= 0) return Value("");
  int64_t len = static_cast<int64_t>(utf8_length(t));
  // Turns the count into a start position, with counts above the length giving the whole text. For
  // "héllo" and 2 the start is character 3, byte 4, leaving "lo".
  return Value(std::string_view(t).substr(offset_of(t, len - std::min(count, len))));
}

Value Mid(const Value& s, const Value& start) {
  if (s.is_null() || start.is_null()) return null_text();
  int64_t from = start.as_long();
  if (from < 1) return Value("");
  // Positions are 1-based for callers and 0-based in offset_of. A start past the end yields the
  // text's size, for which substr returns an empty view rather than throwing.
  return Value(std::string_view(s.as_string()).substr(offset_of(s.as_string(), from - 1)));
}

Value Mid(const Value& s, const Value& start, const Value& len) {
  if (s.is_null() || start.is_null() || len.is_null()) return null_text();
  int64_t from = start.as_long();
  if (from < 1) return Value("");
  // A negative length gives an empty text and one that is too long stops at the end, both through
  // slice.
  return Value(slice(s.as_string(), from - 1, len.as_long()));
}

Value Pos(const Value& s, const Value& sub) { return Pos(s, sub, Value(1)); }

Value Pos(const Value& s, const Value& sub, const Value& start) {
  if (s.is_null() || sub.is_null() || start.is_null()) return null_long();
  std::string_view t = s.as_string(), f = sub.as_string();
  int64_t from = std::max<int64_t>(start.as_long(), 1);
  // find would report an empty text as present at the start position, so this case is answered
  // with 0, the value for not found.
  if (f.empty()) return Value(0);
  size_t b = offset_of(t, from - 1);
  size_t at = t.find(f, b);
  if (at == std::string_view::npos) return Value(0);
  // The search runs on bytes, and the hit is converted back to a 1-based character position: "b"
  // in "añb" is at byte 3, after two characters, giving 3.
  return Value(static_cast<int64_t>(utf8_length(t.substr(0, at)) + 1));
}

// A null passes through both steps and comes out as a null text.
Value Trim(const Value& s) { return LeftTrim(RightTrim(s)); }

Value LeftTrim(const Value& s) {
  if (s.is_null()) return null_text();
  std::string_view t = s.as_string();
  size_t i = 0;
  while (i < t.size() && blank(t[i])) ++i;
  return Value(t.substr(i));
}

Value RightTrim(const Value& s) {
  if (s.is_null()) return null_text();
  std::string_view t = s.as_string();
  size_t n = t.size();
  while (n > 0 && blank(t[n - 1])) --n;
  return Value(t.substr(0, n));
}

Value Upper(const Value& s) {
  if (s.is_null()) return null_text();
  return Value(utf8_upper(s.as_string()));
}

Value Lower(const Value& s) {
  if (s.is_null()) return null_text();
  return Value(utf8_lower(s.as_string()));
}

Value Replace(const Value& s, const Value& start, const Value& n, const Value& with) {
  if (s.is_null() || start.is_null() || n.is_null() || with.is_null()) return null_text();
  std::string_view t = s.as_string();
  // A start below 1 counts as 1; a start past the end makes the replacement an append.
  int64_t from = std::max<int64_t>(start.as_long(), 1) - 1;
  size_t b = offset_of(t, from);
  // The end is measured from b, and a negative n counts as 0, which makes this a plain insertion.
  // With "abcd", start 2, n 2 and "X", b is 1, e is 3 and the result is "aXd".
  size_t e = b + offset_of(t.substr(b), std::max<int64_t>(n.as_long(), 0));
  std::string out(t.substr(0, b));
  out += with.as_string();
  out += t.substr(e);
  return Value(std::move(out));
}

Value Fill(const Value& chars, const Value& n) {
  if (chars.is_null() || n.is_null()) return null_text();
  std::string_view c = chars.as_string();
  int64_t count = n.as_long();
  if (c.empty() || count <= 0) return Value("");
  int64_t clen = static_cast<int64_t>(utf8_length(c));
  std::string out;
  // Adds whole copies while they fit, then a partial one cut at a character boundary: "ab" to 5
  // characters is two copies plus "a".
  for (; count >= clen; count -= clen) out += c;
  out += slice(c, 0, count);
  return Value(std::move(out));
}

Value Space(const Value& n) {
  if (n.is_null()) return null_text();
  // The clamp comes before the cast, since a negative count would otherwise become an enormous
  // size.
  return Value(std::string(static_cast<size_t>(std::max<int64_t>(n.as_long(), 0)), ' '));
}

Value IsNumber(const Value& s) {
  if (s.is_null()) return Value(false);
  if (s.is_number()) return Value(true);
  if (s.type() != ValueType::String) return Value(false);
  // Uses the parser behind Dec and Double, so text is called a number exactly when those would not
  // fall back to zero.
  return Value(Decimal::parse(s.as_string()).has_value());
}

bool IsNull(const Value& v) { return v.is_null(); }

std::string lit(std::string_view t) {
  std::string out;
  out.reserve(t.size() + 4);
  for (char c : t) {
    switch (c) {
      // The escape character has to be doubled itself, or a "~n" already in the text would read as
      // a line break.
      case '~': out += "~~"; break;
      case '\'': out += "~'"; break;
      case '"': out += "~\""; break;
      case '\t': out += "~t"; break;
      case '\r': out += "~r"; break;
      case '\n': out += "~n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string lit(const Value& t) {
  // A null leaves no trace in the output and cannot be told from an empty text.
  if (t.is_null()) return "";
  return lit(t.type() == ValueType::String ? std::string_view(t.as_string()) : t.to_display());
}

}  // namespace tq5
