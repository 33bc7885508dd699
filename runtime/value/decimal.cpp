// Decimal arithmetic over a signed 128-bit mantissa. Products and quotients pass
// through a 256-bit magnitude so that no digit is lost before the final rounding.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "common/value.h"
#include "runtime/value/wide.h"

namespace tq5 {

using detail::u128;
using detail::U256;

namespace {

constexpr u128 kMaxMagnitude = (~u128{0}) >> 1;  // largest positive int128

[[noreturn]] void overflow() { throw std::overflow_error("decimal overflow"); }

// Negates in unsigned arithmetic because the lowest int128, -2^127, has no positive counterpart;
// there the subtraction wraps to exactly 2^127.
u128 magnitude(int128 m) { return m < 0 ? u128{0} - static_cast<u128>(m) : static_cast<u128>(m); }

// Builds a decimal from a sign, a magnitude and a scale that may exceed kMaxScale
// (rounded back to it half away from zero). When the value does not fit at that
// scale, it keeps as many fractional digits as fit.
Decimal make(bool negative, U256 mag, int scale) {
  for (int target = std::min(scale, Decimal::kMaxScale);; --target) {
    // Each pass divides the untouched magnitude again. Rounding an already rounded value could
    // carry a half up twice.
    U256 m = mag;
    if (scale - target > 38)
      m = U256{0, 0};
    else if (scale > target)
      m = detail::div_round(mag, detail::pow10(scale - target));
    // The same limit holds for both signs, so negating v cannot overflow. A 40-digit mantissa at
    // scale 18 fails here and, if it fits with 39 digits, is returned at scale 17.
    if (m.hi == 0 && m.lo <= kMaxMagnitude) {
      int128 v = static_cast<int128>(m.lo);
      return Decimal::from_parts(negative ? -v : v, target);
    }
    // With no fractional digit left to give up, the whole part itself is too large.
    if (target == 0) overflow();
  }
}

// Drops trailing fractional zeros so quotients keep small mantissas.
Decimal normalized(int128 m, int scale) {
  // The scale test also ends the loop for zero, whose remainder is 0 forever; zero comes out with
  // scale 0.
  while (scale > 0 && m % 10 == 0) {
    m /= 10;
    --scale;
  }
  return Decimal::from_parts(m, scale);
}

// Mantissas of a and b brought to the same scale.
void align(const Decimal& a, const Decimal& b, int128& ma, int128& mb, int& scale) {
  scale = std::max(a.scale(), b.scale());
  ma = a.mantissa();
  mb = b.mantissa();
  if (a.scale() < scale &&
      __builtin_mul_overflow(ma, static_cast<int128>(detail::pow10(scale - a.scale())), &ma))
    overflow();
  if (b.scale() < scale &&
      __builtin_mul_overflow(mb, static_cast<int128>(detail::pow10(scale - b.scale())), &mb))
    overflow();
}

}  // namespace

Decimal::Decimal(int64_t whole) : mantissa_(whole), scale_(0) {}

Decimal Decimal::from_parts(int128 mantissa, int scale) {
  // Zero needs no multiplication, so any negative scale is accepted for it. Rounding to -45 places
  // relies on this.
  if (scale < 0 && mantissa == 0) scale = 0;
  // A stored scale is never negative: mantissa 13 with scale -2 is kept as 1300 with scale 0.
  if (scale < 0) {
    int128 m;
    if (scale < -38 || __builtin_mul_overflow(mantissa, static_cast<int128>(detail::pow10(-scale)), &m))
      overflow();
    mantissa = m;
    scale = 0;
  }
  if (scale > kMaxScale) {
    return make(mantissa < 0, U256{0, magnitude(mantissa)}, scale);
  }
  Decimal d;
  d.mantissa_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
  size_t i = 0, n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < n && blank(text[i])) ++i;
  while (n > i && blank(text[n - 1])) --n;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  U256 mag{0, 0};
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    ++digits;
    if (point) {
      // Half away from zero needs one guard digit past kMaxScale; later digits
      // cannot change the rounding.
      if (scale > kMaxScale) continue;
      ++scale;
    }
    mag = detail::mul_add(mag, 10, static_cast<unsigned>(c - '0'));
    // Tested after every digit, so the magnitude before the next step is below 2^248 and
    // multiplying it by 10 stays within 256 bits.
    if ((mag.hi >> 120) != 0) return std::nullopt;  // far beyond any decimal
  }
  if (digits == 0) return std::nullopt;
  // Turns the overflow thrown by make into an empty result, so too large a number is reported like
  // malformed text.
  try {
    return make(negative, mag, scale);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

Decimal Decimal::from_double(double d) {
  if (!std::isfinite(d)) throw std::domain_error("decimal from a non-finite double");
  if (d == 0) return Decimal();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", d);  // 15 significant digits
  char* e = nullptr;
  const char* p = buf;
  bool negative = *p == '-';
  if (negative) ++p;
  int128 m = 0;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
  // The 15 digits were collected as a whole number, hence the 14 taken off. For 0.1, m is 10^14
  // and exp10 is -15, which normalized reduces to mantissa 1 at scale 1.
  long exp10 = std::strtol(p + 1, &e, 10) - 14;
  if (exp10 > 38) overflow();
  if (negative) m = -m;
  if (exp10 >= 0) return from_parts(m, -static_cast<int>(exp10));
  // m has 15 digits, so a value this small rounds to zero at kMaxScale; leaving early also bounds
  // the scale handed to from_parts.
  if (exp10 < -(kMaxScale + 16)) return Decimal();
  Decimal r = from_parts(m, static_cast<int>(-exp10));
  return normalized(r.mantissa_, r.scale_);
}

std::string Decimal::to_string() const {
  u128 mag = magnitude(mantissa_);
  std::string digits = detail::to_digits(mag);
  if (scale_ > 0) {
    // Guarantees a digit before the point: mantissa 5 at scale 3 becomes "0005", then "0.005".
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale_, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (mantissa_ < 0 && digits != "0") digits.insert(0, 1, '-');
  return digits;
}

double Decimal::to_double() const {
  // Whole numbers in the int64 range convert directly; the others go through their decimal text,
  // so strtod does the rounding to binary.
  if (scale_ == 0 && mantissa_ >= INT64_MIN && mantissa_ <= INT64_MAX)
    return static_cast<double>(static_cast<int64_t>(mantissa_));
  std::string s = to_string();
  return std::strtod(s.c_str(), nullptr);
}

int64_t Decimal::to_int64() const {
  // Integer division drops the fraction toward zero, so -12.9 gives -12.
  int128 whole = mantissa_ / static_cast<int128>(detail::pow10(scale_));
  if (whole < INT64_MIN || whole > INT64_MAX) overflow();
  return static_cast<int64_t>(whole);
}

Decimal Decimal::round(int places) const {
  if (places >= scale_) return *this;
  // Negative places round left of the point: 1250 at -2 drops two digits, 12.5 becomes 13, and
  // from_parts restores 1300.
  int drop = scale_ - places;
  u128 mag = magnitude(mantissa_);
  // Works on the magnitude so halves move away from zero for both signs. Dropping more than 38
  // digits gives zero without asking pow10 for such a power.
  u128 kept = drop > 38 ? 0 : detail::div_round(U256{0, mag}, detail::pow10(drop)).lo;
  int128 m = static_cast<int128>(kept);
  return from_parts(mantissa_ < 0 ? -m : m, places);
}

Decimal Decimal::truncate(int places) const {
  if (places >= scale_) return *this;
  int drop = scale_ - places;
  int128 m = drop > 38 ? 0 : mantissa_ / static_cast<int128>(detail::pow10(drop));
  return from_parts(m, places);
}

Decimal Decimal::abs() const { return mantissa_ < 0 ? -*this : *this; }

Decimal Decimal::operator-() const {
  Decimal d = *this;
  // The lowest int128 cannot be negated, so it throws before the assignment.
  if (mantissa_ == -static_cast<int128>(kMaxMagnitude) - 1) overflow();
  d.mantissa_ = -mantissa_;
  return d;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  int128 ma, mb, sum;
  int scale;
  align(a, b, ma, mb, scale);
  if (__builtin_add_overflow(ma, mb, &sum)) overflow();
  return Decimal::from_parts(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  int128 ma, mb, diff;
  int scale;
  align(a, b, ma, mb, scale);
  if (__builtin_sub_overflow(ma, mb, &diff)) overflow();
  return Decimal::from_parts(diff, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  int128 p;
  int scale = a.scale() + b.scale();
  // The short way serves products that fit in 128 bits and need no rounding. The others are
  // multiplied in 256 bits, where make can round or shed fractional digits.
  if (scale <= Decimal::kMaxScale && !__builtin_mul_overflow(a.mantissa(), b.mantissa(), &p))
    return Decimal::from_parts(p, scale);
  U256 mag = detail::mul(magnitude(a.mantissa()), magnitude(b.mantissa()));
  return make((a.mantissa() < 0) != (b.mantissa() < 0), mag, scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.mantissa() == 0) throw std::domain_error("decimal division by zero");
  // The quotient's mantissa at kMaxScale: |a| * 10^(kMaxScale + sb - sa) / |b|.
  int shift = Decimal::kMaxScale + b.scale() - a.scale();
  U256 num = detail::mul(magnitude(a.mantissa()), detail::pow10(shift));
  U256 q = detail::div_round(num, magnitude(b.mantissa()));
  // A quotient too large for full scale loses fractional digits in make; normalized then removes
  // trailing zeros, so 10 / 4 has scale 1.
  Decimal r = make((a.mantissa() < 0) != (b.mantissa() < 0), q, Decimal::kMaxScale);
  return normalized(r.mantissa(), r.scale());
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.scale() == b.scale()) return a.mantissa() <=> b.mantissa();
  int sa = a.sign(), sb = b.sign();
  // Settling different signs first means that an overflow below concerns two numbers of the same
  // sign, so one sign decides the answer.
  if (sa != sb) return sa <=> sb;
  // Same sign: scale the one with fewer fractional digits; if that overflows it is
  // the larger in magnitude.
  int scale = std::max(a.scale(), b.scale());
  int128 ma = a.mantissa(), mb = b.mantissa();
  if (a.scale() < scale &&
      __builtin_mul_overflow(ma, static_cast<int128>(detail::pow10(scale - a.scale())), &ma))
    return sa > 0 ? std::strong_ordering::greater : std::strong_ordering::less;
  if (b.scale() < scale &&
      __builtin_mul_overflow(mb, static_cast<int128>(detail::pow10(scale - b.scale())), &mb))
    return sa > 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  return ma <=> mb;
}

}  // namespace tq5
