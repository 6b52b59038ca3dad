/*
 * Every draw comes from one process-wide 64-bit Mersenne Twister with a fixed starting seed, so a
 * run repeats its sequence unless seed() is given another value.
 */
#include "engine/core/Random.h"

namespace eng {

std::mt19937_64& Random::engine() {
  static std::mt19937_64 e(0x5eed1234u);
  return e;
}

void Random::seed(std::uint64_t s) { engine().seed(s); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution's bounds are both inclusive, hence the minus one: range(0, 3) draws 0, 1 or
  // 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(engine());
}

float Random::range(float min, float max) {
  if (max < min) std::swap(min, max);
  // Draw on a 24-bit lattice over [0, 1] so both ends are reachable exactly.
  constexpr std::uint32_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  float t = float(d(engine())) / float(kSteps);
  return min + (max - min) * t;
}

float Random::value() { return range(0.0f, 1.0f); }

}  // namespace eng
