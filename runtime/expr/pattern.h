// The Match dialect, compiled. A pattern is a sequence of items, each one
// character, "." (any character), "[...]" (a class; "[^...]" negated; "a-z" a range
// inside it) or "\c" (the character c itself), followed by an optional "*" (zero or
// more), "+" (one or more) or "?" (zero or one). A "^" at the very start anchors the
// match at the start of the text and a "$" at the very end at its end; elsewhere they
// stand for themselves. Matching is unanchored otherwise, and case-sensitive.
// Invalid: an unclosed "[", a trailing "\", a quantifier with nothing before it.
//
// Text and pattern are UTF-8 and matched by character (code point). A byte that is not
// part of valid UTF-8 counts as one character of its own, in text and pattern alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq5::expr {

// Decodes the code point at p (p < end) and advances p. Invalid bytes decode one at a
// time to U+DC80..U+DCFF so that they compare equal only to themselves.
inline char32_t next_code_point(const unsigned char*& p, const unsigned char* end) {
  unsigned char b = *p;
  if (b < 0x80) {
    ++p;
    return b;
  }
  int len = b >= 0xF5 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (len == 0 || end - p < len) {
    ++p;
    return 0xDC00 + b;
  }
  char32_t cp = b & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    unsigned char c = p[i];
    if ((c & 0xC0) != 0x80) {
      ++p;
      return 0xDC00 + b;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++p;
    return 0xDC00 + b;
  }
  p += len;
  return cp;
}

class Pattern {
 public:
  // Nullopt when the pattern is not valid (see the header comment).
  static std::optional<Pattern> compile(std::string_view pattern);

  // Does some part of `text` match? Allocates nothing for patterns of up to 63 items.
  bool search(std::string_view text) const;

 private:
  struct Item {
    enum Kind : uint8_t { Literal, AnyChar, Class } kind = Literal;
    bool negated = false;
    bool optional = false;  // may be skipped: "*" or "?"
    bool repeat = false;    // may repeat: "*" or "+"
    char32_t ch = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // Class: inclusive ranges
    bool accepts(char32_t c) const;
  };

  void prepare();
  uint64_t mask_of(char32_t c) const;
  bool search_fast(std::string_view text) const;
  bool search_general(std::string_view text) const;

  std::vector<Item> items_;
  bool anchored_start_ = false;
  bool anchored_end_ = false;

  // Bit-parallel form (items_.size() <= 63): bit 0 is the state before the first item,
  // bit i the state after item i.
  bool fast_ = false;
  uint64_t low_[256] = {};  // accepting items of each code point below 256
  uint64_t any_mask_ = 0;   // "." items
  std::vector<int> high_items_;  // items other than "." that may accept a code point >= 256
  uint64_t repeat_mask_ = 0;
  uint64_t opt_all_ = 0, opt_first_ = 0, opt_last_ = 0;  // blocks of optional items
  uint64_t accept_ = 0;
  // Bytes that may begin a character the first item accepts: an unanchored search with
  // no partial match skips every other byte. Unused when the first item is optional.
  bool skip_ = false;
  bool first_byte_[256] = {};
  // The longest run of plain characters that every match contains: a text without it
  // cannot match, which one substring search tells.
  std::string required_;
  // The most characters a match can hold before that run, or -1 when the items before
  // it may repeat. When known, no match starts more than that many characters before
  // the first place the run appears, so an unanchored search begins there.
  int required_lead_ = -1;
};

}  // namespace tq5::expr
