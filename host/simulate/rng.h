// The simulation's random numbers: one seeded stream (SplitMix64), the same on every
// machine and library, so that a seed always plays the same session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq5::sim {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  // A stream of its own for part of a run (a user, a life after a kill).
  Rng fork(uint64_t salt) const { return Rng(state_ ^ (0x9E3779B97F4A7C15ULL * (salt + 1))); }

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0..n-1 (n > 0).
  int64_t below(int64_t n) { return static_cast<int64_t>(next() % static_cast<uint64_t>(n)); }
  int64_t between(int64_t lo, int64_t hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<size_t>(below(static_cast<int64_t>(v.size())))];
  }
  // An index by weight; weights of 0 are never chosen. -1 when every weight is 0.
  int weighted(const std::vector<int>& weights) {
    int64_t total = 0;
    for (int w : weights) total += w;
    if (total <= 0) return -1;
    int64_t r = below(total);
    for (size_t i = 0; i < weights.size(); ++i) {
      if (r < weights[i]) return static_cast<int>(i);
      r -= weights[i];
    }
    return -1;
  }

 private:
  uint64_t state_;
};

}  // namespace tq5::sim
