/*
 * Checks how frame times turn into fixed steps, how time scales are limited, and which values the
 * random ranges can give. Time and Random are static, so the tests set the scale, accumulator or
 * seed they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CoreTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace eng;

TEST(TimeTest, FixedStepsFollowScaledTimeAndAreBounded) {
  App app;
  EXPECT_EQ(Time::beginFrame(0.02), 1);
  // Time left over is carried on: 0.01 alone makes no step, and the next 0.01 completes the 0.02
  // that one step takes.
  EXPECT_EQ(Time::beginFrame(0.01), 0);
  EXPECT_EQ(Time::beginFrame(0.01), 1);
  Time::setTimeScale(0.0f);
  EXPECT_EQ(Time::beginFrame(0.5), 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
  Time::setTimeScale(1.0f);
  // A stall turns into a bounded number of steps, not a burst.
  EXPECT_LE(Time::beginFrame(10.0), Time::maxStepsPerFrame());
  // Sixty frames of 1/60 s make fifty steps.
  int steps = 0;
  // Drops what the stall left behind, which could otherwise add a step to the count of fifty.
  Time::state().accumulator = 0;
  for (int i = 0; i < 60; ++i) steps += Time::beginFrame(1.0 / 60.0);
  EXPECT_EQ(steps, 50);
}

TEST(TimeTest, AbsurdTimeScalesAreClamped) {
  App app;
  struct Case { float in, out; };
  for (Case c : {Case{-1, 0}, Case{NAN, 0}, Case{INFINITY, 100}, Case{1e9f, 100}, Case{0.5f, 0.5f}}) {
    Time::setTimeScale(c.in);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.out);
  }
}

TEST(RandomTest, IntegerUpperBoundExcludedFloatBothEndsIncludedAndSeedable) {
  Random::seed(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(Random::range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  Random::seed(7);
  int a = Random::range(0, 1000000);
  Random::seed(7);
  EXPECT_EQ(Random::range(0, 1000000), a);
}
