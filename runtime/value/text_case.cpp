#include "runtime/value/text_case.h"

#include <cstdint>
#include <cstring>

namespace tq5 {

namespace {

constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t bytes(unsigned char b) { return 0x0101010101010101ull * b; }

// Eight bytes at once: the ASCII letters from First to Last move by 0x20, down (to
// upper case) or up (to lower case). Only the bytes before the first non-ASCII one come
// out right (a byte of 0x80 or more may carry into the bytes after it); the caller
// keeps just those.
template <char First, char Last, bool Down>
uint64_t map_ascii_word(uint64_t x) {
  uint64_t ge_first = x + bytes(static_cast<unsigned char>(0x80 - First));
  uint64_t gt_last = x + bytes(static_cast<unsigned char>(0x80 - Last - 1));
  uint64_t flip = ((ge_first & ~gt_last) & kHigh) >> 2;
  return Down ? x - flip : x + flip;
}

// Byte tables for one direction: `ascii` maps a byte below 0x80; after a lead byte
// 0xC2 (row 0) or 0xC3 (row 1), `second` maps the byte that follows and `bad` marks one
// that is not a continuation byte or whose character maps outside Latin-1 (then the
// general mapping takes the whole text).
struct CaseTables {
  unsigned char ascii[128];
  unsigned char second[2][256];
  bool bad[2][256];
};

constexpr CaseTables make_tables(bool upper) {
  CaseTables t{};
  for (int c = 0; c < 128; ++c) {
    auto b = static_cast<unsigned char>(c);
    if (upper && c >= 'a' && c <= 'z') b = static_cast<unsigned char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') b = static_cast<unsigned char>(c + 32);
    t.ascii[c] = b;
  }
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    bool cont = c >= 0x80 && c <= 0xBF;
    // After 0xC2: U+0080..U+00BF, unchanged both ways; the micro sign upper-cases
    // outside Latin-1.
    t.second[0][c] = b;
    t.bad[0][c] = !cont || (upper && c == 0xB5);
    // After 0xC3: U+00C0..U+00FF.
    unsigned char m = b;
    bool bad = !cont;
    if (upper) {
      if (c == 0x9F || c == 0xBF) bad = true;  // sharp s, y with diaeresis
      if (c >= 0xA0 && c <= 0xBE && c != 0xB7) m = static_cast<unsigned char>(c - 0x20);
    } else if (c >= 0x80 && c <= 0x9E && c != 0x97) {
      m = static_cast<unsigned char>(c + 0x20);
    }
    t.second[1][c] = m;
    t.bad[1][c] = bad;
  }
  return t;
}

constexpr CaseTables kUpper = make_tables(true);
constexpr CaseTables kLower = make_tables(false);

// Maps the two-byte character at s[i] (a byte of 0x80 or more) into w; false when it
// is not a Latin-1 letter the tables handle.
inline bool map_pair(const CaseTables& t, const unsigned char* s, size_t n, size_t i, char* w) {
  unsigned char lead = s[i];
  if ((lead != 0xC2 && lead != 0xC3) || i + 1 == n) return false;
  int row = lead - 0xC2;
  unsigned char next = s[i + 1];
  if (t.bad[row][next]) return false;
  w[i] = static_cast<char>(lead);
  w[i + 1] = static_cast<char>(t.second[row][next]);
  return true;
}

// Writes the mapping of s (same length in ASCII and Latin-1) to w; false when some
// character is outside what the tables handle.
// Eight bytes are read at a time; the ASCII bytes before the first other byte are kept,
// and that character is mapped by table.
template <char First, char Last, bool Down>
bool map_latin1(const CaseTables& t, std::string_view text, char* w) {
  const size_t n = text.size();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i + 8 <= n) {
    uint64_t x;
    std::memcpy(&x, s + i, 8);
    uint64_t mapped = map_ascii_word<First, Last, Down>(x);
    uint64_t high = x & kHigh;
    if (high == 0) {
      std::memcpy(w + i, &mapped, 8);
      i += 8;
      continue;
    }
    // Little-endian: the lowest set bit is the first non-ASCII byte.
    size_t ascii = static_cast<size_t>(__builtin_ctzll(high)) / 8;
    std::memcpy(w + i, &mapped, ascii);
    i += ascii;
    if (!map_pair(t, s, n, i, w)) return false;
    i += 2;
  }
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      w[i++] = static_cast<char>(t.ascii[c]);
      continue;
    }
    if (!map_pair(t, s, n, i, w)) return false;
    i += 2;
  }
  return true;
}

}  // namespace

bool upper_latin1(std::string_view s, char* out) { return map_latin1<'a', 'z', true>(kUpper, s, out); }
bool lower_latin1(std::string_view s, char* out) { return map_latin1<'A', 'Z', false>(kLower, s, out); }

template <bool (*Map)(std::string_view, char*), std::string (*General)(std::string_view)>
void append_mapped(std::string_view s, std::string& out) {
  // Mapping reads s and writes the new room (reading back bytes just copied would
  // stall on the stores); text the tables cannot map is redone in full.
  size_t start = out.size();
  out.resize(start + s.size());
  if (Map(s, out.data() + start)) return;
  out.resize(start);
  out += General(s);
}

void append_upper(std::string_view s, std::string& out) { append_mapped<upper_latin1, icu_upper>(s, out); }
void append_lower(std::string_view s, std::string& out) { append_mapped<lower_latin1, icu_lower>(s, out); }

std::string upper_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_upper(s, out);
  return out;
}

std::string lower_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_lower(s, out);
  return out;
}

}  // namespace tq5
