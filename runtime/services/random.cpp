// Rand: a seeded generator with a queue of forced results in front of it.
#include <chrono>
#include <deque>
#include <random>

#include "common/services.h"
#include "runtime/services/internal.h"

namespace tq5 {
namespace {

constexpr uint64_t kStartSeed = 1;

struct RandomState {
  std::mt19937_64 engine{kStartSeed};
  std::deque<int64_t> forced;
};

RandomState g_random;

// Uniform in [0, n) without the bias of a plain modulo.
uint64_t uniform_below(uint64_t n) {
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t r;
  do {
    r = g_random.engine();
  } while (r >= limit);
  return r % n;
}

}  // namespace

int64_t Rand(int64_t n) {
  if (n < 1) return 0;
  if (!g_random.forced.empty()) {
    int64_t r = g_random.forced.front();
    g_random.forced.pop_front();
    return r;
  }
  return 1 + static_cast<int64_t>(uniform_below(static_cast<uint64_t>(n)));
}

void Randomize(int64_t seed) {
  if (seed == 0) {
    seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  }
  g_random.engine.seed(static_cast<uint64_t>(seed));
}

namespace services_detail {
void reset_random() {
  g_random.engine.seed(kStartSeed);
  g_random.forced.clear();
}
}  // namespace services_detail

namespace script {
void seed_rand(uint64_t seed) { g_random.engine.seed(seed); }
void force_rand(int64_t result) { g_random.forced.push_back(result); }
}  // namespace script
}  // namespace tq5
