#pragma once
// Seedable random draws. Integer ranges exclude the upper bound; float ranges include both ends.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
  // [minInclusive, maxExclusive); returns min when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // [min, max], both ends included.
  static float range(float min, float max);
  // [0, 1] inclusive.
  static float value();
  static void seed(std::uint64_t seed);
  static std::mt19937_64& engine();
};

}  // namespace eng
