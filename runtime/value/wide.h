// Unsigned 128/256-bit helpers for the decimal arithmetic. Internal to the value module.
#pragma once

#include <cstdint>
#include <string>

namespace tq5::detail {

using u128 = tq5::uint128;

struct U256 {
  u128 hi = 0;
  u128 lo = 0;
};

// 10^n for n in [0, 38].
inline u128 pow10(int n) {
  static const auto table = [] {
    struct T {
      u128 v[39];
    } t{};
    t.v[0] = 1;
    for (int i = 1; i < 39; ++i) t.v[i] = t.v[i - 1] * 10;
    return t;
  }();
  return table.v[n];
}

inline U256 mul(u128 a, u128 b) {
  uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
  uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
  u128 p00 = static_cast<u128>(a0) * b0, p01 = static_cast<u128>(a0) * b1;
  u128 p10 = static_cast<u128>(a1) * b0, p11 = static_cast<u128>(a1) * b1;
  u128 mid = (p00 >> 64) + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
  U256 r;
  r.lo = (mid << 64) | static_cast<uint64_t>(p00);
  r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  return r;
}

// x * m + add, for small m and add.
inline U256 mul_add(U256 x, unsigned m, unsigned add) {
  U256 lo = mul(x.lo, m);
  lo.hi += x.hi * m;
  u128 before = lo.lo;
  lo.lo += add;
  if (lo.lo < before) ++lo.hi;
  return lo;
}

// Quotient of n / d rounded half away from zero (both magnitudes). d != 0.
inline U256 div_round(U256 n, u128 d) {
  U256 q;
  u128 r;
  if (n.hi == 0) {
    q.lo = n.lo / d;
    r = n.lo % d;
  } else {
    r = 0;
    for (int i = 255; i >= 0; --i) {
      bool carry = (r >> 127) != 0;
      u128 bit = i >= 128 ? (n.hi >> (i - 128)) & 1 : (n.lo >> i) & 1;
      r = (r << 1) | bit;
      if (carry || r >= d) {
        r -= d;
        if (i >= 128)
          q.hi |= u128{1} << (i - 128);
        else
          q.lo |= u128{1} << i;
      }
    }
  }
  if (r >= d - r) {  // 2r >= d without overflow
    if (++q.lo == 0) ++q.hi;
  }
  return q;
}

inline std::string to_digits(u128 v) {
  char buf[48];
  int i = 48;
  do {
    buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  return std::string(buf + i, buf + 48);
}

}  // namespace tq5::detail
