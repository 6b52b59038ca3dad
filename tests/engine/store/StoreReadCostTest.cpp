// Per-frame reads must stay cheap: a cache hit (or miss) allocates nothing. This binary
// counts every allocation through a replaced operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "engine/store/Store.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(StoreReadCost, LookupsAllocateNothing) {
  eng::Store s;
  for (int n = 0; n < 100; ++n) s.setInt("Skin_" + std::to_string(n), n);
  // Keys longer than the small-string buffer, so building a std::string for the lookup
  // would show up here.
  s.setInt("PistolAmmoAmount", 30);
  s.setFloat("MouseSensivityLong", 1.5f);
  s.setString("LastClaimTime_UTC", "a value long enough to live outside the small-string buffer");
  const std::string_view sensitivity = "MouseSensivityLong";

  long before = allocations.load();
  int sum = 0;
  float f = 0.f;
  for (int frame = 0; frame < 100; ++frame) {
    sum += s.getInt("Skin_42") + s.getInt("PistolAmmoAmount") + s.getInt("AbsentButLongerThanSso", 1) +
           s.getInt(sensitivity, 2);
    f += s.getFloat(sensitivity, 1.f) + s.getFloat("Skin_1", 0.f);
    sum += s.hasKey("LastClaimTime_UTC") + int(s.typeOf("LastClaimTime_UTC")) + s.hasKey("NopeLongerThanSsoBuffer");
  }
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(sum, 100 * (42 + 30 + 1 + 2 + 1 + 3));
  EXPECT_EQ(f, 150.f);
}

}  // namespace
