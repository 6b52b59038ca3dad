#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace eng;

TEST(FrameTimings, MeanAndMaximumArePerFrameAndTheOpenFrameCounts) {
  FrameTimings t;
  t.beginFrame();
  t.add(FrameStage::Physics, 2);  // two fixed steps in one frame
  t.add(FrameStage::Physics, 3);
  t.add(FrameStage::RenderSubmit, 1);
  t.beginFrame();
  t.add(FrameStage::Physics, 1);
  // The frame still open (its render just done) is read with the rest.
  EXPECT_EQ(t.frames(), 2);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::Physics).meanMs, 3.0);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::Physics).maxMs, 5.0);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::RenderSubmit).meanMs, 0.5);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::Input).maxMs, 0.0);
  // A report starts over: nothing of the frames before it is left.
  t.reset();
  EXPECT_EQ(t.frames(), 0);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::Physics).maxMs, 0.0);
  t.beginFrame();
  t.add(FrameStage::Physics, 0.5);
  t.add(FrameStage::Physics, -1);  // a clock that went back adds nothing
  EXPECT_EQ(t.frames(), 1);
  EXPECT_DOUBLE_EQ(t.figure(FrameStage::Physics).maxMs, 0.5);
  EXPECT_NE(t.summary().find("physics 0.500 / 0.500"), std::string::npos) << t.summary();
}

namespace {
// Keeps the clock busy for a while each fixed step, under the physics stage.
struct SlowPhysics : SceneSystem {
  explicit SlowPhysics(Scene&) {}
  void fixedStep(float) override {
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  FrameStage stage() const override { return FrameStage::Physics; }
};
}  // namespace

TEST(FrameTimings, AppFrameCountsEachSystemUnderItsOwnStage) {
  Log::setEcho(false);
  App app;
  app.scenes().add("S", [](Scene& s) { s.system<SlowPhysics>(); });
  app.scenes().loadNow("S");
  app.frame(2 * Time::fixedDeltaTime() + 1e-6);  // two fixed steps
  EXPECT_GE(app.timings().figure(FrameStage::Physics).meanMs, 0.6);
  EXPECT_DOUBLE_EQ(app.timings().figure(FrameStage::Other).maxMs, 0.0);
}
