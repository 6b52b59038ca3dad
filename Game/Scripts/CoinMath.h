#pragma once
// Coin totals never wrap around: sums and doublings stop at the largest int (and at the smallest
// for a negative total someone wrote into the store).
#include <climits>

namespace CoinMath {

inline int Add(int a, int b) {
  long long s = (long long)a + b;
  return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : int(s);
}
inline int Double(int a) { return Add(a, a); }

}  // namespace CoinMath
