/*
 * Checks Decimal and the 256-bit division beneath it, mostly against results written out as text.
 * Operands are built with D and results are often compared through to_string, so a fault in
 * parsing or printing also shows up in the arithmetic cases. Comparing two Decimals directly
 * ignores their scales, which is why scale is asserted separately where it matters. The tests
 * share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "common/value.h"
#include "runtime/value/wide.h"

namespace tq5 {
namespace {

// A text that does not parse is recorded as a failure and replaced by zero, so the test goes on to
// its other cases.
Decimal D(std::string_view s) {
  auto d = Decimal::parse(s);
  EXPECT_TRUE(d.has_value()) << s;
  return d.value_or(Decimal());
}

TEST(Decimal, ParseAndToString) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"-123", "-123"},   {"12.50", "12.5"}, {"+0.005", "0.005"}, {" 7 ", "7"},
      {"100", "100"},     {"0.010", "0.01"}, {"-0.0", "0"},      {".5", "0.5"},
      {"5.", "5"},        {"00123", "123"},
      {"1.0000000000000000005", "1.000000000000000001"},   // 19th digit rounds half up
      {"-1.0000000000000000004999", "-1"},                 // later digits cannot tip it
      {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678"},
      {"123456789012345678901.123456789012345678", "123456789012345678901.123456789012345678"},
      // keeps the fractional digits that fit
      {"1234567890123456789012.123456789012345678", "1234567890123456789012.12345678901234568"},
  };
  for (const auto& c : cases) EXPECT_EQ(D(c.in).to_string(), c.out) << c.in;
  for (const char* bad : {"", " ", "-", ".", "1.2.3", "12a", "a1", "1,5", "1e5", "--1", "+ 1"})
    EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
  // 10^40 still fits the 256-bit magnitude, so it is make that overflows at scale 0 and parse that
  // turns this into an empty result.
  EXPECT_FALSE(Decimal::parse("1" + std::string(40, '0')).has_value());  // beyond 128 bits
}

TEST(Decimal, RoundHalfAwayFromZero) {
  struct Case {
    const char* x;
    int places;
    const char* out;
  } cases[] = {
      {"0.005", 2, "0.01"}, {"-0.005", 2, "-0.01"}, {"0.004", 2, "0"},    {"-0.004", 2, "0"},
      {"2.345", 2, "2.35"}, {"2.5", 0, "3"},        {"-2.5", 0, "-3"},    {"1.2", 5, "1.2"},
      {"1250", -2, "1300"}, {"-1249", -2, "-1200"}, {"0.5", -1, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(D(c.x).round(c.places).to_string(), c.out) << c.x << " " << c.places;
  // The rounded value may keep scale 2, yet it equals a zero of scale 0 because equality goes
  // through the ordering operator.
  EXPECT_EQ(D("0.004").round(2), Decimal(0));
  EXPECT_EQ(D("-2.99").truncate(0).to_string(), "-2");
  EXPECT_EQ(D("123.987").truncate(2).to_string(), "123.98");
  EXPECT_EQ(D("1299").truncate(-2).to_string(), "1200");
  // Covers the branch for more than 38 dropped digits, and a zero mantissa arriving at from_parts
  // with a negative scale.
  EXPECT_EQ(D("1299").truncate(-40), Decimal(0));
  EXPECT_EQ(D("-1299").round(-45), Decimal(0));
}

TEST(Decimal, Arithmetic) {
  EXPECT_EQ((D("0.1") + D("0.2")).to_string(), "0.3");
  EXPECT_EQ((D("1.50") - D("2")).to_string(), "-0.5");
  EXPECT_EQ((D("1.25") * D("-4.4")).to_string(), "-5.5");
  EXPECT_EQ((D("900") / D("1.12")).to_string(), "803.571428571428571429");
  EXPECT_EQ((D("900") / D("1.12")).scale(), 18);
  EXPECT_EQ((D("1") / D("3")).to_string(), "0.333333333333333333");
  EXPECT_EQ((D("2") / D("3")).to_string(), "0.666666666666666667");
  EXPECT_EQ((D("-2") / D("3")).to_string(), "-0.666666666666666667");
  EXPECT_EQ((D("10") / D("4")).to_string(), "2.5");
  EXPECT_EQ((D("10") / D("4")).scale(), 1);  // quotients drop trailing zeros
  // A product whose scale passes 18 digits is rounded back, not cut.
  EXPECT_EQ((D("0.000000001") * D("0.0000000015")).to_string(), "0.000000000000000002");
  // Large values go through the wide path without losing digits.
  Decimal big = D("12345678901234567890.123456789");
  EXPECT_EQ((big * D("1000")).to_string(), "12345678901234567890123.456789");
  EXPECT_EQ((big / D("0.001")).to_string(), "12345678901234567890123.456789");
  // The quotient is stored as 33.333333333333333333, so multiplying back leaves the last digit
  // short of 100.
  EXPECT_EQ(((D("100") / D("3")) * D("3")).to_string(), "99.999999999999999999");
  EXPECT_THROW(D("1") / D("0"), std::domain_error);
  // The left operand fits by itself; the product does not, and at scale 0 there are no fractional
  // digits to give up.
  EXPECT_THROW(D("100000000000000000000000000000000000000") * D("10"), std::overflow_error);
}

TEST(Decimal, Comparison) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-2"), D("-1.999999999999999999"));
  EXPECT_GT(D("0.01"), D("0"));
  // Aligning scales would overflow: the larger magnitude still orders correctly.
  Decimal huge = D("100000000000000000000000000000000000");
  // Bringing huge to scale 18 would multiply it by 10^18, so this takes the overflow branch of the
  // comparison.
  EXPECT_GT(huge, D("0.000000000000000001"));
  EXPECT_LT(-huge, D("-0.5"));
}

TEST(Decimal, Conversions) {
  EXPECT_EQ(Decimal::from_double(0.1).to_string(), "0.1");
  EXPECT_EQ(Decimal::from_double(1234.56).to_string(), "1234.56");
  // The binary sum is slightly off -0.2; keeping 15 significant digits removes the error.
  EXPECT_EQ(Decimal::from_double(-0.3 + 0.1).to_string(), "-0.2");
  EXPECT_EQ(Decimal::from_double(1e15).to_string(), "1000000000000000");
  EXPECT_EQ(Decimal::from_double(0).to_string(), "0");
  EXPECT_EQ(D("-12.9").to_int64(), -12);
  EXPECT_DOUBLE_EQ(D("803.57").to_double(), 803.57);
  EXPECT_EQ(Decimal(-5).to_string(), "-5");
}

// The 256-bit division against multiplication: (x*y + r) / y rounds to x or x+1.
TEST(Decimal, WideDivisionAgreesWithProduct) {
  using detail::u128;
  // The fixed seed makes each run use the same numbers, so the index printed on failure identifies
  // the case.
  std::mt19937_64 rng(7);
  auto wide = [&] { return (u128{rng()} << 64) | rng(); };
  for (int i = 0; i < 2000; ++i) {
    // Random shifts vary the operand sizes from full width down to a few dozen bits or fewer, and
    // the final | 1 keeps the divisor from being zero.
    u128 x = wide() >> (rng() % 100), y = (wide() >> (rng() % 127)) | 1;
    // With r below y, dividing x * y + r gives exactly x with remainder r, so the expected
    // rounding is known.
    u128 r = y > 1 ? wide() % y : 0;
    detail::U256 n = detail::mul(x, y);
    u128 lo = n.lo + r;
    // Carries by hand: an unsigned sum smaller than one of its terms has wrapped.
    n.hi += lo < n.lo;
    n.lo = lo;
    detail::U256 q = detail::div_round(n, y);
    // Means 2r >= y, written so that doubling r cannot overflow.
    u128 want = x + (r >= y - r ? 1 : 0);
    EXPECT_EQ(q.lo, want) << i;
    // When x is the largest 128-bit number and rounds up, want wraps to 0 and the carry belongs in
    // the high half.
    EXPECT_EQ(q.hi, want < x ? 1u : 0u) << i;
  }
}

}  // namespace
}  // namespace tq5
