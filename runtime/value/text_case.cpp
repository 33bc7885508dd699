#include "runtime/value/text_case.h"

#include <cstdint>
#include <cstring>


namespace tq5 {

namespace {

constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t bytes(unsigned char b) { return 0x0101010101010101ull * b; }

// Eight ASCII bytes: the letters from First to Last move by 0x20, down (to upper case)
// or up (to lower case). False, with nothing written, when a byte is not ASCII.
template <char First, char Last, bool Down>
bool map_ascii_word(const char* s, char* w) {
  uint64_t x;
  std::memcpy(&x, s, 8);
  if (x & kHigh) return false;
  uint64_t ge_first = x + bytes(static_cast<unsigned char>(0x80 - First));
  uint64_t gt_last = x + bytes(static_cast<unsigned char>(0x80 - Last - 1));
  uint64_t flip = ((ge_first & ~gt_last) & kHigh) >> 2;
  x = Down ? x - flip : x + flip;
  std::memcpy(w, &x, 8);
  return true;
}

// Byte tables for one direction. A byte is mapped by what the byte before it was
// (state 0: anything else, 1: 0xC2, 2: 0xC3), so a text is one branch-free pass; `bad`
// marks a byte that is not part of ASCII or two-byte Latin-1, or whose mapping leaves
// Latin-1 (then the general mapping takes the whole text).
struct CaseTables {
  unsigned char map[3][256];
  unsigned char bad[3][256];
};

constexpr CaseTables make_tables(bool upper) {
  CaseTables t{};
  for (int c = 0; c < 256; ++c) {
    auto b = static_cast<unsigned char>(c);
    bool cont = c >= 0x80 && c <= 0xBF;
    // After anything else: ASCII maps, 0xC2/0xC3 lead, every other byte is bad.
    unsigned char m0 = b;
    if (upper && c >= 'a' && c <= 'z') m0 = static_cast<unsigned char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') m0 = static_cast<unsigned char>(c + 32);
    t.map[0][c] = m0;
    t.bad[0][c] = c >= 0x80 && c != 0xC2 && c != 0xC3;
    // After 0xC2: U+0080..U+00BF, unchanged both ways; the micro sign upper-cases
    // outside Latin-1.
    t.map[1][c] = b;
    t.bad[1][c] = !cont || (upper && c == 0xB5);
    // After 0xC3: U+00C0..U+00FF.
    unsigned char m2 = b;
    bool bad2 = !cont;
    if (upper) {
      if (c == 0x9F || c == 0xBF) bad2 = true;  // sharp s, y with diaeresis
      if (c >= 0xA0 && c <= 0xBE && c != 0xB7) m2 = static_cast<unsigned char>(c - 0x20);
    } else if (c >= 0x80 && c <= 0x9E && c != 0x97) {
      m2 = static_cast<unsigned char>(c + 0x20);
    }
    t.map[2][c] = m2;
    t.bad[2][c] = bad2;
  }
  return t;
}

constexpr CaseTables kUpper = make_tables(true);
constexpr CaseTables kLower = make_tables(false);

constexpr unsigned char state_after(unsigned char c) { return c == 0xC2 ? 1 : c == 0xC3 ? 2 : 0; }

// Writes the mapping of s (same length in ASCII and Latin-1) to w; false when some
// character is outside what the tables handle. Runs of ASCII go eight bytes at a time.
template <char First, char Last, bool Down>
bool map_latin1(const CaseTables& t, std::string_view s, char* w) {
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  unsigned bad = 0;
  unsigned char prev = 0;
  size_t i = 0;
  while (i < n) {
    if (prev < 0x80 && i + 8 <= n && map_ascii_word<First, Last, Down>(s.data() + i, w + i)) {
      i += 8;
      prev = 0;
      continue;
    }
    for (size_t stop = i + 8 < n ? i + 8 : n; i < stop; ++i) {
      unsigned char c = in[i];
      unsigned char st = state_after(prev);
      w[i] = static_cast<char>(t.map[st][c]);
      bad |= t.bad[st][c];
      prev = c;
    }
  }
  return !bad && state_after(prev) == 0;
}

bool upper_latin1(std::string_view s, char* w) { return map_latin1<'a', 'z', true>(kUpper, s, w); }
bool lower_latin1(std::string_view s, char* w) { return map_latin1<'A', 'Z', false>(kLower, s, w); }

template <bool (*Map)(std::string_view, char*), std::string (*General)(std::string_view)>
void append_mapped(std::string_view s, std::string& out) {
  size_t start = out.size();
  out.resize(start + s.size());
  if (Map(s, out.data() + start)) return;
  out.resize(start);
  out += General(s);
}

}  // namespace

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
