// The headless host: frame order, fixed time, determinism, quitting.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Screen.h"

namespace {

// Records what Update sees each frame.
struct Probe : eng::Component {
  std::vector<bool> spaceHeld;
  std::vector<float> times;
  std::vector<int> draws;
  void Update() override {
    spaceHeld.push_back(eng::Input::keyboard().isPressed(eng::Key::Space));
    times.push_back(eng::Time::time());
    draws.push_back(eng::Random::range(0, 1000000));
  }
};

struct HeadlessHostTest : ::testing::Test {
  // The scene's setup function fills in probe while loadNow runs, so the load has to come before a
  // test touches probe. The nullptr initializer of probe has already run by then and cannot wipe
  // the value.
  HeadlessHostTest() {
    eng::Log::setEcho(false);
    eng::Input::reset();
    app.scenes().add("S", [this](eng::Scene& s) { probe = s.createObject("Probe")->addComponent<Probe>(); });
    app.scenes().loadNow("S");
  }
  // Input and Screen are reached through static calls and outlive the fixture. Without these
  // resets, a held key or an 800x600 screen would carry over into the next test.
  ~HeadlessHostTest() override {
    eng::Input::reset();
    eng::Screen::reset();
  }
  eng::App app;
  Probe* probe = nullptr;
};

TEST_F(HeadlessHostTest, ScriptedInputReachesTheSameFrame) {
  eng::HeadlessHost host(app);
  // The hook gets a frame number counted from 0 and runs before that frame's Update, so frame 2
  // shows up as the third entry of spaceHeld.
  host.setInputHook([](std::int64_t frame) { eng::Input::keyboard().setKey(eng::Key::Space, frame == 2); });
  EXPECT_EQ(host.run(4), 4);
  EXPECT_EQ(probe->spaceHeld, (std::vector<bool>{false, false, true, false}));
}

TEST_F(HeadlessHostTest, FixedFrameTimeAndScreenSize) {
  eng::HeadlessHostOptions o;
  o.frameTime = 0.05;
  o.width = 800;
  o.height = 600;
  eng::HeadlessHost host(app, o);
  EXPECT_EQ(eng::Screen::width(), 800);
  EXPECT_EQ(host.runSeconds(1.0), 20);
  ASSERT_EQ(probe->times.size(), 20u);
  // 20 steps of 0.05 s add up to 1.0 on the last Update. The clock therefore moves before Update:
  // the first frame sees 0.05, not 0.
  EXPECT_NEAR(probe->times.back(), 1.0f, 1e-4f);
  EXPECT_EQ(host.stats().frames, 20);
  EXPECT_FALSE(host.hasGL());
}

TEST_F(HeadlessHostTest, SameSeedSameRun) {
  std::vector<int> first;
  {
    eng::HeadlessHostOptions o;
    o.seed = 99;
    eng::HeadlessHost host(app, o);
    host.run(5);
    first = probe->draws;
  }
  // App and probe are the same in both runs, so equal draws must come from the new host seeding
  // the generator again, not from a fresh scene.
  probe->draws.clear();
  eng::HeadlessHostOptions o;
  o.seed = 99;
  eng::HeadlessHost host(app, o);
  host.run(5);
  EXPECT_EQ(probe->draws, first);
}

TEST_F(HeadlessHostTest, QuitStopsTheRunAndQuitHooksRunOnce) {
  int quits = 0;
  // The hook holds a reference to a local, while app lives on until the fixture is destroyed.
  app.addQuitHook([&] { ++quits; });
  {
    eng::HeadlessHost host(app);
    host.setInputHook([&](std::int64_t frame) {
      if (frame == 2) app.requestQuit();
    });
    // A quit requested in frame 2 does not cut that frame short: frames 0, 1 and 2 count, giving
    // 3.
    EXPECT_EQ(host.run(100), 3);
    host.shutdown();
    EXPECT_EQ(quits, 1);
  }
  EXPECT_EQ(quits, 1);  // the destructor does not run them again
}

TEST_F(HeadlessHostTest, OverlaysAreCollectedWithoutGL) {
  struct Hud : eng::SceneSystem, eng::Overlay2D {
    explicit Hud(eng::Scene&) {}
    void drawOverlay(eng::Batch2D& b, int w, int h) override { b.quad({0, 0, float(w), float(h) * 0.1f}, {1, 0, 0, 1}); }
  };
  app.scenes().active()->system<Hud>();
  eng::HeadlessHost host(app);
  host.step();
  // One quad is stored as two separate triangles, hence 6 vertices. Vertex 1 is a right-hand
  // corner, so its x equals the default width of 1920.
  ASSERT_EQ(host.renderer().overlay().vertices().size(), 6u);
  EXPECT_EQ(host.renderer().overlay().vertices()[1].position.x, 1920.0f);
  EXPECT_FALSE(host.screenshot("/tmp/veltram-never.png"));  // no GL: refused, logged
}

TEST_F(HeadlessHostTest, AbsurdOptionsAreTamed) {
  eng::HeadlessHostOptions o;
  o.frameTime = -1;
  o.width = 0;
  eng::HeadlessHost host(app, o);
  EXPECT_DOUBLE_EQ(host.options().frameTime, 1.0 / 60.0);
  EXPECT_EQ(host.options().width, 1);
  EXPECT_EQ(host.runSeconds(-5), 0);
}

}  // namespace
