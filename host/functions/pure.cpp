// Host functions that need no database.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include <unistd.h>

#include "common/builtins.h"
#include "common/host/context.h"
#include "common/host/functions.h"
#include "host/functions/recording.h"

namespace tq5 {
namespace {

using host_detail::dispatch;

// One code point of UTF-8 text at `pos`, advancing `pos`. Malformed bytes come back
// one at a time as themselves.
char32_t next_code_point(std::string_view s, size_t& pos) {
  // The caller must ensure pos < s.size(). Every path moves pos forward by at least one byte,
  // which is what ends the loops that call this.
  unsigned char b = static_cast<unsigned char>(s[pos]);
  // The high bits of the first byte tell how many bytes follow: 110 means one, 1110 two, 11110
  // three. Anything else above 0x7F cannot start a character and gives -1.
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra <= 0 || pos + extra >= s.size()) {
    ++pos;
    return b;
  }
  // Keeps the payload bits of the first byte: five, four or three of them. For C2 A0 that is 2,
  // and 2 << 6 | 0x20 gives 0xA0, the no-break space.
  char32_t cp = b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = static_cast<unsigned char>(s[pos + i]);
    // On a broken sequence only the first byte is consumed, so the byte that broke it is read
    // again as a possible start.
    if ((c >> 6) != 0x2) {
      ++pos;
      return b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

// Splits text into one view per character, keeping the original bytes, so joining the pieces gives
// the text back unchanged, malformed bytes included. The views point into s, which must outlive
// them.
std::vector<std::string_view> code_points(std::string_view s) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t start = pos;
    next_code_point(s, pos);
    out.push_back(s.substr(start, pos - start));
  }
  return out;
}

// Gives the Spanish name of a character that cannot be seen, or an empty string for a visible one,
// which callers take as "nothing to report". The named cases come first because several also fall
// in the general ranges below.
std::string describe_invisible(char32_t cp) {
  switch (cp) {
    case 0x0D: return "retorno de carro char(0013)";
    case 0x0A: return "cambio de línea char(0010)";
    case 0x09: return "tabulador char(0009)";
    case 0xA0: return "espacio no separable";
    case 0xAD: return "guion invisible";
    case 0xFEFF: return "marca de orden de bytes";
    default: break;
  }
  // Control characters without a name of their own are shown by decimal code, padded to four
  // digits: 0x01 becomes char(0001) and 0x7F becomes char(0127).
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
    std::string code = std::to_string(static_cast<unsigned>(cp));
    return "carácter de control char(" + std::string(4 - std::min<size_t>(4, code.size()), '0') + code + ")";
  }
  if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x2060 && cp <= 0x2064) ||
      cp == 0x180E || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A))
    return "espacio o marca invisible";
  return {};
}

// Changes a to z and nothing else, whatever the locale, so bytes of a longer UTF-8 character pass
// through intact.
char to_upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The Guatemalan NIT check: the digits of the body weighted 2, 3, 4, ... from the right;
// the check digit is (11 - sum mod 11) mod 11, where 10 is written "K".
bool nit_check_digit_matches(std::string_view body, char check) {
  if (body.empty()) return false;
  int64_t sum = 0;
  int64_t weight = 2;
  // Testing before decrementing lets the unsigned index stop at 0 without wrapping. For the body
  // 1669394 the sum is 8 + 27 + 12 + 45 + 36 + 42 + 8 = 178; 178 mod 11 is 2, so the check digit
  // is 9.
  for (size_t i = body.size(); i-- > 0;) {
    if (body[i] < '0' || body[i] > '9') return false;
    sum += (body[i] - '0') * weight++;
  }
  // The outer mod matters when the sum is a multiple of 11: 11 - 0 would be 11, and it turns that
  // into 0.
  int64_t r = (11 - sum % 11) % 11;
  char expected = r == 10 ? 'K' : static_cast<char>('0' + r);
  return to_upper_ascii(check) == expected;
}

// Accepts "CF" in exactly that form, or a body and its check digit with at most one hyphen between
// them. Nothing is trimmed: a blank or a hyphen elsewhere reaches the digit test and fails there.
bool is_valid_nit(std::string_view nit) {
  if (nit == "CF") return true;
  if (nit.size() < 2) return false;
  char check = nit.back();
  std::string_view body = nit.substr(0, nit.size() - 1);
  if (!body.empty() && body.back() == '-') body.remove_suffix(1);
  return nit_check_digit_matches(body, check);
}

// Reads one to four digits, so it serves the year as well as day and month. It clears ok on bad
// input but never sets it, so a caller can chain several fields and test ok once.
int two_digit_field(std::string_view s, bool& ok) {
  if (s.empty() || s.size() > 4) {
    ok = false;
    return 0;
  }
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') {
      ok = false;
      return 0;
    }
    v = v * 10 + (c - '0');
  }
  return v;
}

constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The loop runs at least once so that 0 gives "0" and not an empty text. Digits come out lowest
// first, hence the insertion at the front: 36 gives "10".
std::string base36(uint64_t n) {
  std::string out;
  do {
    out.insert(out.begin(), kBase36[n % 36]);
    n /= 36;
  } while (n > 0);
  return out;
}

// `last` is the time part of the last key; `tag` tells this process's keys from every
// other process's: "G" + a value of the database sequence, or "P" + the process id.
struct KeyGenerator {
  int64_t last = 0;
  std::string tag = "P" + base36(static_cast<uint64_t>(::getpid()));
};

// Built on first use, which is also when the process id for the starting tag is read.
KeyGenerator& key_generator() {
  static KeyGenerator g;
  return g;
}

}  // namespace

namespace host_detail {

// Forgets the time and keeps the tag, so later keys still carry this process's mark.
void reset_key_generator() { key_generator().last = 0; }

// Removes blanks, hyphens and every character of extra from the NIT and returns the rest in upper
// case.
std::string clean_nit(std::string_view nit, std::string_view extra) {
  // Blanks and hyphens (the one before the check digit) are never part of the number.
  const std::string dropping = " -" + std::string(extra);
  // The view needs the named string above; taken from a temporary, it would dangle after this
  // line.
  const std::string_view drop = dropping;
  auto ascii = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  if (ascii(nit) && ascii(drop)) {
    // The usual NIT: byte by byte.
    std::string out;
    out.reserve(nit.size());
    for (char c : nit) {
      if (drop.find(c) != std::string_view::npos) continue;
      out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
  }
  // With other characters present the comparison is by whole character. Byte by byte, dropping "·"
  // would also remove bytes it shares with other characters and leave broken text.
  std::vector<std::string_view> dropped = code_points(drop);
  std::string out;
  for (std::string_view ch : code_points(nit)) {
    bool skip = false;
    for (std::string_view d : dropped) skip = skip || d == ch;
    if (!skip) out += ch;
  }
  return utf8_upper(out);
}

}  // namespace host_detail

// Makes a key from a time part and the tag of this process.
Value gf_nuevo_id() {
  std::vector<Value> args;
  return dispatch("gf_nuevo_id", args, [](std::vector<Value>&) {
    // Microseconds of the real clock, forced to grow by at least one per key, written in
    // base 36 with a fixed width of 11 (so keys sort in the order they were made).
    using namespace std::chrono;
    int64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    KeyGenerator& g = key_generator();
    // Two keys within one microsecond, or a clock set back, take last + 1, so the time part never
    // repeats or falls while last is kept.
    g.last = now > g.last ? now : g.last + 1;
    std::string time = base36(static_cast<uint64_t>(g.last));
    // Eleven base 36 digits cover more than 4,000 years of microseconds. The min keeps the
    // unsigned subtraction from wrapping if the text were ever longer.
    return Value(std::string(11 - std::min<size_t>(11, time.size()), '0') + time + g.tag);
  });
}

// Asks the database sequence for this process's tag. On an error, no row, a null, a non-number or
// a negative it returns false and the current tag stays in use. The negative test must precede the
// unsigned cast, which would turn -5 into a huge number.
bool start_key_generator(Transaction& transaction) {
  std::vector<Value> out;
  if (transaction.run("siguiente_valor_sec_nuevo_id", {}, &out) != 0 || out.empty() || out[0].is_null() ||
      !out[0].is_number() || out[0].as_long() < 0)
    return false;
  key_generator().tag = "G" + base36(static_cast<uint64_t>(out[0].as_long()));
  return true;
}

// Hands its argument back unchanged, null included. Going through dispatch is what lets a call be
// recorded or forced.
Value gf_id_empresa_recordada(const Value& value) {
  std::vector<Value> args{value};
  return dispatch("gf_id_empresa_recordada", args, [](std::vector<Value>& a) { return a[0]; });
}

Value gf_nivel_privilegiado(const Value& level) {
  std::vector<Value> args{level};
  return dispatch("gf_nivel_privilegiado", args, [](std::vector<Value>& a) {
    if (a[0].is_null() || a[0].type() != ValueType::String) return Value(false);
    // The list is read on every call, so a changed setting takes effect at once. The comparison is
    // exact: a level of " 9" does not match "9".
    for (const std::string& n : setting_list(kNivelesPrivilegiados))
      if (n == a[0].as_string()) return Value(true);
    return Value(false);
  });
}

Value gf_formato_cuenta(const Value& code, const Value& mask) {
  std::vector<Value> args{code, mask};
  return dispatch("gf_formato_cuenta", args, [](std::vector<Value>& a) {
    if (a[0].is_null()) return Value::null(ValueType::String);
    const std::string& raw = a[0].as_string();
    if (a[1].is_null() || a[1].as_string().empty()) return Value(raw);
    std::vector<std::string_view> m = code_points(a[1].as_string());
    // Every mask character other than "#" counts as a separator and is stripped from the code
    // first. That is why formatting an already formatted code with the same mask changes nothing.
    auto is_separator = [&](std::string_view ch) {
      for (std::string_view x : m)
        if (x != "#" && x == ch) return true;
      return false;
    };
    std::vector<std::string_view> digits;
    for (std::string_view ch : code_points(raw))
      if (!is_separator(ch)) digits.push_back(ch);
    std::string out;
    size_t next = 0;
    for (std::string_view x : m) {
      // Stopping before the next mask character is written avoids a trailing separator: "11" under
      // "#-#-##-###" gives "1-1" and not "1-1-".
      if (next >= digits.size()) break;
      if (x == "#")
        out += digits[next++];
      else
        out += x;
    }
    // Characters beyond the mask's places are appended as they are, so a long code is never cut.
    for (; next < digits.size(); ++next) out += digits[next];
    return Value(std::move(out));
  });
}

Value gf_mascara_para_sql(const Value& mask) {
  std::vector<Value> args{mask};
  return dispatch("gf_mascara_para_sql", args, [](std::vector<Value>& a) {
    if (a[0].is_null()) return Value::null(ValueType::String);
    std::string s = a[0].as_string();
    for (char& c : s)
      if (c == '#') c = '@';
    return Value(std::move(s));
  });
}

Value gf_fecha_para_sql(const Value& text) {
  std::vector<Value> args{text};
  return dispatch("gf_fecha_para_sql", args, [](std::vector<Value>& a) {
    // Every refusal returns a null that still has the Date type.
    const Value none = Value::null(ValueType::Date);
    if (a[0].is_null() || a[0].type() != ValueType::String) return none;
    std::string_view s = a[0].as_string();
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    size_t p1 = s.find('/');
    // If the first slash is missing p2 becomes npos as well, so the single test below covers no
    // slash and one slash.
    size_t p2 = p1 == std::string_view::npos ? p1 : s.find('/', p1 + 1);
    if (p2 == std::string_view::npos) return none;
    std::string_view ys = s.substr(p2 + 1);
    // Day and month may have one or two digits and the year must have four. A third slash ends up
    // inside the year and fails by length or as a non-digit.
    bool ok = ys.size() == 4 && p1 >= 1 && p1 <= 2 && p2 - p1 - 1 >= 1 && p2 - p1 - 1 <= 2;
    int d = two_digit_field(s.substr(0, p1), ok);
    int m = two_digit_field(s.substr(p1 + 1, p2 - p1 - 1), ok);
    int y = two_digit_field(ys, ok);
    if (!ok) return none;
    // Date::make decides whether the day exists, so 29/02/2023 gives null. The word struct names
    // the type even where something else called Date hides it.
    std::optional<struct Date> date = Date::make(y, m, d);
    return date ? Value(*date) : none;
  });
}

Value gf_nit_valido(const Value& nit) {
  std::vector<Value> args{nit};
  return dispatch("gf_nit_valido", args, [](std::vector<Value>& a) {
    // A null NIT counts as valid, while an empty text does not. Any other type is false without
    // being read as text.
    if (a[0].is_null()) return Value(true);
    return Value(a[0].type() == ValueType::String && is_valid_nit(a[0].as_string()));
  });
}

Value gf_caracteres_raros(const Value& nit) {
  std::vector<Value> args{nit};
  return dispatch("gf_caracteres_raros", args, [](std::vector<Value>& a) {
    if (a[0].is_null()) return Value("");
    std::string_view s = a[0].as_string();
    std::string found;
    size_t pos = 0;
    // Positions count characters from 1, not bytes, so they match what a user sees when counting
    // along the text.
    int index = 0;
    while (pos < s.size()) {
      char32_t cp = next_code_point(s, pos);
      ++index;
      std::string what = describe_invisible(cp);
      if (what.empty()) continue;
      if (!found.empty()) found += ", ";
      found += what + " en la posición " + std::to_string(index);
    }
    return Value(found.empty() ? std::string() : "Se encontró: " + found);
  });
}

// The imports ask it for every file read.
Value gf_nit_limpio(const Value& nit, const Value& quitar) {
  return host_detail::dispatch_values(
      "gf_nit_limpio",
      [](const Value& n, const Value& q) {
        if (n.is_null()) return Value::null(ValueType::String);
        // A null quitar still removes blanks and hyphens, since clean_nit adds those itself. The
        // temporary string lives until the call has returned, so the view passed in stays valid.
        return Value(host_detail::clean_nit(n.as_string(), q.is_null() ? "" : q.as_string()));
      },
      nit, quitar);
}

}  // namespace tq5
