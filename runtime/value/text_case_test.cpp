#include "runtime/value/text_case.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/builtins.h"

namespace tq5 {
namespace {

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The fast Latin-1 path must give exactly what the general case mapping gives.
TEST(TextCase, EqualsTheGeneralMappingOverLatin1AndBeyond) {
  for (char32_t c = 1; c < 0x250; ++c) {
    std::string s = "a" + utf8(c) + "Z";
    EXPECT_EQ(upper_text(s), icu_upper(s)) << "U+" << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(lower_text(s), icu_lower(s)) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
  const char* odd[] = {"", "\xC3", "a\xC3(", "\xFF\xFE", "ángel ÑANDÚ ªº ß ÿ µ €",
                       // Long ASCII runs (eight bytes at a time) with the neighbours of the letters.
                       "@AZ[`az{ The Quick Brown Fox @@[[``{{ jumps OVER the lazy dog 0123456789",
                       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ángel abcdefgh ÑANDÚ xyz"};
  for (const char* s : odd) {
    EXPECT_EQ(upper_text(s), icu_upper(s)) << s;
    EXPECT_EQ(lower_text(s), icu_lower(s)) << s;
  }
  std::string out = "x";
  append_upper("ñu", out);
  EXPECT_EQ(out, "xÑU");
}

// Eight bytes are mapped at a time: every character must come out the same at every
// offset inside and across those words, and in texts that end just after it.
TEST(TextCase, EqualsTheGeneralMappingAtEveryOffset) {
  const std::string filler = "aZ@[`{zA0 mNoPqRsT";
  std::vector<std::string> chars = {"á", "Á", "ñ", "Ñ", "ü", "ª", "º", "ß", "ÿ", "µ", "×", "÷", "€", "ǅ", "\xC3", "\xC2", "\xFF", "\xC3("};
  for (char32_t c = 0x80; c < 0x100; c += 7) chars.push_back(utf8(c));
  for (const std::string& ch : chars) {
    for (size_t before = 0; before <= 17; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{6}, size_t{9}}) {
        std::string s = filler.substr(0, before) + ch + filler.substr(filler.size() - after) + (after > 3 ? ch : "");
        ASSERT_EQ(upper_text(s), icu_upper(s)) << s;
        ASSERT_EQ(lower_text(s), icu_lower(s)) << s;
        std::string out = "prefix ";
        append_lower(s, out);
        ASSERT_EQ(out, "prefix " + icu_lower(s)) << s;
      }
    }
  }
}

// A backspace takes the whole last character, whatever its length, and nothing before it.
TEST(TextEdit, EraseLastCharTakesAllItsBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"a", ""}, {"código", "códig"}, {"añ", "a"}, {"ñ", ""}, {"10 €", "10 "}, {"a\U0001F600", "a"}};
  for (const auto& [text, left] : cases) {
    std::string t = text;
    erase_last_char(t);
    EXPECT_EQ(t, left) << text;
  }
}

}  // namespace
}  // namespace tq5
