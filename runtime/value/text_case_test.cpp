#include "runtime/value/text_case.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tq5
