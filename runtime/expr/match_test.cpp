/*
 * Checks the pattern matcher against tables of fixed cases and against a small reference matcher
 * written for clarity, not speed. ref_match decodes text and pattern to code points, ref_parse
 * turns the pattern into atoms, and ref_here tries them from each start position. The fixed cases
 * run through both matchers, so the reference is tested too before generated inputs rely on it.
 * The generators use fixed seeds, and a failure prints the text and pattern that caused it. The
 * last test covers the built-in that works on script values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/builtins.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/pattern.h"

namespace tq5::expr {
namespace {

// ---------------------------------------------------------------------------------
// A slow, obvious reference: a backtracker over code points that tries every start
// position and every repeat count.

std::u32string decode(std::string_view s) {
  // next_code_point moves p forward, which is what ends the loop. Text and pattern are both
  // decoded here, so a stray byte is read by the same rules in each.
  std::u32string out;
  auto* p = reinterpret_cast<const unsigned char*>(s.data());
  auto* end = p + s.size();
  while (p < end) out += next_code_point(p, end);
  return out;
}

// One pattern item with its quantifier. opt allows zero repeats and rep allows more than one: "*"
// sets both, "+" only rep, "?" only opt, and with neither the item must occur exactly once.
struct RefAtom {
  char32_t ch = 0;
  bool any = false, is_class = false, negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;
  bool opt = false, rep = false;
  bool accepts(char32_t c) const {
    if (any) return true;
    if (!is_class) return c == ch;
    bool in = false;
    for (auto [lo, hi] : ranges) in = in || (lo <= c && c <= hi);
    // Negation flips the result. An empty class has no ranges, so "[]" accepts no character.
    return in != negated;
  }
};

struct RefPattern {
  std::vector<RefAtom> atoms;
  bool start = false, end = false;
};

// Gives nullopt for a malformed pattern: a quantifier with nothing before it, a backslash at the
// end or a class left open. The anchors are taken off first, so a "^" or "$" that the loop meets
// later is an ordinary character.
std::optional<RefPattern> ref_parse(std::string_view text) {
  std::u32string p = decode(text);
  RefPattern out;
  size_t i = 0, n = p.size();
  if (n && p[0] == U'^') out.start = true, i = 1;
  if (n > i && p[n - 1] == U'$') {
    // A final "$" is an anchor only after an even number of backslashes. In x\$ the one backslash
    // escapes it; in x\\$ the two form a literal backslash and the "$" still anchors.
    size_t k = n - 1, slashes = 0;
    while (k > i && p[k - 1] == U'\\') --k, ++slashes;
    if (slashes % 2 == 0) out.end = true, --n;
  }
  while (i < n) {
    char32_t c = p[i++];
    if (c == U'*' || c == U'+' || c == U'?') {
      // The leading "^" isn't an atom, so "^+" fails here just as "*a" does.
      if (out.atoms.empty()) return std::nullopt;
      // Flags add up on the last atom, so "a+?" allows zero or more, the same as "a*".
      if (c != U'+') out.atoms.back().opt = true;
      if (c != U'?') out.atoms.back().rep = true;
      continue;
    }
    RefAtom a;
    if (c == U'.') {
      a.any = true;
    } else if (c == U'\\') {
      if (i >= n) return std::nullopt;
      a.ch = p[i++];
    } else if (c == U'[') {
      a.is_class = true;
      if (i < n && p[i] == U'^') a.negated = true, ++i;
      std::vector<char32_t> members;  // resolved escapes, then ranges
      bool closed = false;
      while (i < n) {
        char32_t x = p[i++];
        if (x == U']') {
          closed = true;
          break;
        }
        // The escape is resolved before the range test, so the dash in [a\-] is a plain member.
        if (x == U'\\') {
          if (i >= n) return std::nullopt;
          x = p[i++];
        }
        // A dash makes a range only if something other than "]" follows it, so "[a-]" holds "a"
        // and "-". The bound on i + 1 keeps both reads inside the pattern.
        if (i + 1 < n && p[i] == U'-' && p[i + 1] != U']') {
          char32_t y = p[i + 1];
          // Steps over the dash and the upper bound. If that bound was a backslash, i now stands
          // on the character it escapes.
          i += 2;
          if (y == U'\\') {
            if (i >= n) return std::nullopt;
            y = p[i++];
          }
          // Bounds in reverse order are swapped, so "[c-a]" means the same as "[a-c]".
          a.ranges.push_back({std::min(x, y), std::max(x, y)});
        } else {
          a.ranges.push_back({x, x});
        }
      }
      if (!closed) return std::nullopt;
    } else {
      a.ch = c;
    }
    out.atoms.push_back(a);
  }
  return out;
}

// memo[ai][ti]: 0 unknown, 1 no, 2 yes (keeps long generated cases fast).
bool ref_here(const RefPattern& p, size_t ai, const std::u32string& t, size_t ti,
              std::vector<std::vector<char>>& memo) {
  // With all atoms used up, the match succeeds at once unless "$" requires the text to end here.
  if (ai == p.atoms.size()) return !p.end || ti == t.size();
  // The reference stays valid through the recursive calls because memo is never resized. Each call
  // goes on with a later atom, so it can't come back to this entry while it is being worked out.
  char& m = memo[ai][ti];
  if (m) return m == 2;
  const RefAtom& a = p.atoms[ai];
  // Tries zero repeats first, then one more at a time. Only success or failure matters, not which
  // match is found, so the order doesn't affect the result.
  bool found = a.opt && ref_here(p, ai + 1, t, ti, memo);
  size_t max = a.rep ? t.size() - ti : 1;
  // Stops at the first character that the atom refuses, since longer runs would contain it too. k
  // grows before the recursion, so the first try takes one character.
  for (size_t k = 0; !found && k < max && ti + k < t.size() && a.accepts(t[ti + k]);) {
    ++k;
    found = ref_here(p, ai + 1, t, ti + k, memo);
  }
  m = found ? 2 : 1;
  return found;
}

std::optional<bool> ref_match(std::string_view text, std::string_view pattern) {
  std::optional<RefPattern> p = ref_parse(pattern);
  if (!p) return std::nullopt;
  std::u32string t = decode(text);
  // One table serves all start positions, because an entry depends only on the atom and the text
  // position and not on where the attempt began. The extra row and column hold the positions past
  // the last atom and the last character.
  std::vector<std::vector<char>> memo(p->atoms.size() + 1, std::vector<char>(t.size() + 1, 0));
  // The end of the text is also a start position, which lets an empty pattern match an empty text.
  for (size_t s = 0; s <= t.size(); ++s) {
    if (ref_here(*p, 0, t, s, memo)) return true;
    if (p->start) break;
  }
  return false;
}

// ---------------------------------------------------------------------------------

struct MatchCase {
  const char* text;
  const char* pattern;
  std::optional<bool> expected;
};

TEST(Match, DialectCases) {
  const MatchCase cases[] = {
      // Unanchored, by character.
      {"0123", "1", true},
      {"123678", "5", false},
      {"", "", true},
      {"abc", "", true},
      {"ÁNGEL", ".*[AÁ]NGEL", true},
      {"ÃNGEL", "^[AÁ]NGEL", false},  // Ã shares its first byte with Á
      {"Á", "^.$", true},
      {"ÁÁ", "^.$", false},
      {"ªºª", "^...$", true},
      {"CRÉDITO X NC-1", ".*CR[EÉ]D[IÍ]T[OÓ].*NC\\-1", true},
      {"CREDITO NC1", ".*CR[EÉ]D[IÍ]T[OÓ].*NC\\-1", false},
      {"( - )", "\\(\\ *\\-\\ *\\)", true},
      {"(-)", "\\(\\ *\\-\\ *\\)", true},
      {"( x )", "\\(\\ *\\-\\ *\\)", false},
      {"A1.5", ".*1\\.5", true},
      {"A105", ".*1\\.5", false},
      {"XAYB", ".*[AÁ].*B", true},
      {"XBYA", ".*[AÁ].*B", false},
      // Escapes: "\c" is c itself, operators included.
      {"a*b", "a\\*b", true},
      {"aab", "a\\*b", false},
      {"1+1", "1\\+1", true},
      {"a^b", "a\\^b", true},
      {"x$", "x\\$", true},
      {"x", "x\\$", false},
      {"a\\b", "a\\\\b", true},
      {"O'Brien", "O\\'B", true},
      {"a~", "a\\~", true},
      // Quantifiers and anchors.
      {"ac", "ab?c", true},
      {"abbc", "ab?c", false},
      {"ac", "ab+c", false},
      {"abbbc", "^ab+c$", true},
      {"xabc", "^abc", false},
      {"abcx", "abc$", false},
      {"a^b", "a^b", true},   // "^" past the start is itself
      {"a$b", "a$b", true},   // "$" before the end is itself
      {"b", "[a-c]", true},
      {"d", "[a-c]", false},
      {"d", "[^a-c]", true},
      {"-", "[a\\-]", true},
      {"-", "[a-]", true},
      {"x", "[]", false},
      // Malformed patterns match nothing (nullopt).
      {"abc", "[abc", std::nullopt},
      {"abc", "abc\\", std::nullopt},
      {"abc", "*a", std::nullopt},
      {"abc", "^+", std::nullopt},
  };
  // Running both matchers on each row shows whether a failure lies in the matcher or in the
  // reference.
  for (const auto& c : cases) {
    EXPECT_EQ(Match(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(ref_match(c.text, c.pattern), c.expected) << "reference: " << c.text << " ~ " << c.pattern;
  }
}

// Each stray byte counts as one character. In the second pattern "." takes the lone \xC3, the
// escaped parenthesis matches itself and the last "." takes \xFF.
TEST(Match, InvalidUtf8NeverCrashesAndMatchesItself) {
  std::string bad = "a\xC3(\xFF";
  EXPECT_EQ(Match(bad, "\xFF"), true);
  EXPECT_EQ(Match(bad, "^a.\\(.$"), true);
  EXPECT_EQ(Match("\xC3\x81", "\xC3"), false);  // Á is not its first byte
}

// Generated texts and patterns, against the reference. Long patterns (more than 63
// items) take the general path.
TEST(Match, AgreesWithReferenceOnGeneratedInputs) {
  std::mt19937 rng(20240315);
  const std::vector<std::string> text_chars = {"a", "b", "c", "Á", "ª", "-", ".", "*", " "};
  const std::vector<std::string> atoms = {"a", "b", "Á", "ª", ".", "[aÁ]", "[^a]", "[a-c]", "\\.", "\\*", "\\-", " ", "[ª-]"};
  // Three of the six entries are empty, so about half of the atoms get no quantifier.
  const std::vector<std::string> quants = {"", "", "", "*", "+", "?"};
  auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  auto make_text = [&](size_t max_len) {
    std::string t;
    for (size_t n = rng() % (max_len + 1); n > 0; --n) t += pick(text_chars);
    return t;
  };
  auto make_pattern = [&](size_t max_atoms) {
    std::string p = rng() % 5 == 0 ? "^" : "";
    for (size_t n = rng() % (max_atoms + 1); n > 0; --n) p += pick(atoms) + pick(quants);
    if (rng() % 5 == 0) p += "$";
    return p;
  };
  int matched = 0;
  const int kShort = 20000;
  for (int i = 0; i < kShort; ++i) {
    std::string p = make_pattern(6), t = make_text(12);
    std::optional<bool> want = ref_match(t, p);
    ASSERT_EQ(Match(t, p), want) << "text '" << t << "' pattern '" << p << "'";
    // Counts real matches only; a nullopt would count as no match.
    matched += want.value_or(false);
  }
  // The generator must exercise both outcomes.
  EXPECT_GT(matched, kShort / 5);
  // Together with the check above, this requires between 4000 and 16000 matches out of 20000, so
  // the comparison can't pass on inputs that almost all match or almost all fail.
  EXPECT_LT(matched, kShort * 4 / 5);
  // Patterns here have up to 90 atoms, so lengths fall on both sides of 63.
  for (int i = 0; i < 300; ++i) {
    std::string p = make_pattern(90), t = make_text(100);
    ASSERT_EQ(Match(t, p), ref_match(t, p)) << "text '" << t << "' pattern '" << p << "'";
  }
}

// A search starts a few characters before the first place the pattern's longest plain
// run appears. Texts with stray bytes (continuation bytes alone, lead bytes without
// their continuation) check that it starts on a character as the full text reads it.
TEST(Match, SearchFromTheRequiredRunAgreesWithReference) {
  // In "NGEL NGEL" the first run can't be used, as no "L" comes before it; the match starts at the
  // "L" that ends it. In "aXbNGEL" two characters lie between "a" and the run, one more than ".?"
  // can take.
  const MatchCase cases[] = {
      {"PEDRO 1ªºªÁNGEL 2", ".*[AÁ]NGEL", true},
      {"NGEL", "[AÁ]NGEL", false},
      {"ÃNGEL", "[AÁ]NGEL", false},
      {"x\x81NGEL", ".NGEL", true},
      {"\xC3NGEL", "..NGEL", false},
      {"ab\xC3NGEL", "b.?NGEL", true},
      {"NGEL NGEL", "L.NGEL", true},
      {"aXbNGEL", "a.?NGEL", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Match(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(ref_match(c.text, c.pattern), c.expected) << "reference: " << c.text << " ~ " << c.pattern;
  }
  std::mt19937 rng(7);
  const std::vector<std::string> text_chars = {"a", "b", "Á", "\x81", "\xC3", "ª", " ", "N", "G"};
  const std::vector<std::string> lead_atoms = {".", "[aÁ]", "[^a]", "Á", "a?", ".?", "\xC3", "\x81", "b"};
  // \xC3 followed by \x81 is the encoding of Á, so two separate picks can join into one character,
  // in the pattern as well as in the text.
  const std::vector<std::string> run_chars = {"N", "G", "a", "Á", "\x81", "\xC3", "ª"};
  auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  for (int i = 0; i < 20000; ++i) {
    std::string p = rng() % 8 == 0 ? "^" : "";
    for (size_t n = rng() % 4; n > 0; --n) p += pick(lead_atoms);
    // Takes one to three plain pieces, so each pattern has some literal text to search for.
    for (size_t n = 1 + rng() % 3; n > 0; --n) p += pick(run_chars);
    if (rng() % 3 == 0) p += pick(lead_atoms);
    if (rng() % 8 == 0) p += "$";
    std::string t;
    for (size_t n = rng() % 16; n > 0; --n) t += pick(text_chars);
    ASSERT_EQ(Match(t, p), ref_match(t, p)) << "text '" << t << "' pattern '" << p << "'";
  }
}

TEST(Match, LongLiteralPatternsUseTheGeneralPath) {
  // Eighty plain characters make eighty items, above the limit of 63. The text one character
  // shorter must fail, and so must the anchored pattern after a leading "x".
  std::string word(80, 'a');
  EXPECT_EQ(Match("x" + word + "y", word), true);
  EXPECT_EQ(Match(word.substr(1), word), false);
  EXPECT_EQ(Match("x" + word, "^" + word), false);
}

// The script's built-in: the same dialect, and false (never null) where the
// expression's Match gives null or nothing.
TEST(Match, BuiltInGivesFalseForNullNonTextAndInvalidPatterns) {
  const Value null_text = Value::null(ValueType::String);
  struct Case {
    Value text, pattern;
    bool expected;
  };
  const Case cases[] = {
      {"(  -)", "\\(\\ *\\-\\ *\\)", true},
      {"(A-)", "\\(\\ *\\-\\ *\\)", false},
      {"ÁNGEL", "[AÁ]NG", true},
      {null_text, "a", false},
      {"a", null_text, false},
      {Value(), Value(), false},
      {Value(12), "1", false},
      {"abc", "[abc", false},
  };
  for (const Case& c : cases) {
    // The prefix is needed: in this namespace plain Match is the expression's version, which
    // returns an optional, while tq5::Match takes and returns a Value.
    const Value got = tq5::Match(c.text, c.pattern);
    // The null check comes before as_bool, because a null result would already break the rule that
    // this test states.
    ASSERT_FALSE(got.is_null()) << c.text.to_display();
    EXPECT_EQ(got.as_bool(), c.expected) << c.text.to_display() << " ~ " << c.pattern.to_display();
  }
}

}  // namespace
}  // namespace tq5::expr
