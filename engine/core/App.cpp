#include "engine/core/App.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
App* g_current = nullptr;
}

App::App() {
  if (g_current) Log::warning("a second App was created; the newest one is current");
  g_current = this;
  Log::setFrameSource([] { return Time::frameCount(); });
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*world_);
}

App::~App() {
  shutdown();
  scenes_->unloadAll();
  world_->destroyEverything();
  // The app's own state goes last, with nothing left to reach it through App::current().
  if (g_current == this) {
    g_current = nullptr;
    Log::setFrameSource({});
  }
  scenes_.reset();
  world_.reset();
}

App& App::current() {
  if (!g_current) {
    std::fprintf(stderr, "engine used before an App exists\n");
    std::abort();
  }
  return *g_current;
}

bool App::exists() { return g_current != nullptr; }

void App::forEachSystem(const std::function<void(SceneSystem&)>& fn) {
  auto timed = [&](SceneSystem& s) {
    FrameTimings::Scope t(timings_, s.stage());
    fn(s);
  };
  scenes_->persistent().forEachSystem(timed);
  if (Scene* s = scenes_->active()) s->forEachSystem(timed);
}

void App::frame(double unscaledSeconds) {
  timings_.beginFrame();
  readInput();
  int steps = Time::beginFrame(unscaledSeconds);
  forEachSystem([](SceneSystem& s) { s.beforeBehaviours(); });
  timed(FrameStage::Behaviours, [&] { world_->runStarts(); });
  runFixedSteps(steps);
  runBehaviours();
  runLateUpdate();
  prepareRender();
  endFrame();
}

// The devices latch what the host fed them and the UI routes pointers: handlers of this frame's
// clicks run before any Update, and every reader of the frame sees the same input.
void App::readInput() {
  forEachSystem([](SceneSystem& s) { s.beginFrame(); });
}

void App::runFixedSteps(int steps) {
  Time::State& t = Time::state();
  for (int i = 0; i < steps; ++i) {
    t.inFixedStep = true;
    float dt = float(t.fixedDeltaTime);
    forEachSystem([dt](SceneSystem& s) { s.preFixedUpdate(dt); });
    timed(FrameStage::Behaviours, [&] { world_->runFixedUpdate(); });
    forEachSystem([dt](SceneSystem& s) { s.fixedStep(dt); });
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = false;
  }
}

void App::runBehaviours() {
  timed(FrameStage::Behaviours, [&] {
    world_->runStarts();
    world_->runUpdate();
    world_->runSequencesAndInvokes();
  });
}

// Systems move what Update asked for (bodies placed, agents, animators), then LateUpdate reads
// the frame's poses.
void App::runLateUpdate() {
  float dt = float(Time::state().deltaTime);
  forEachSystem([dt](SceneSystem& s) { s.preLateUpdate(dt); });
  timed(FrameStage::Behaviours, [&] { world_->runLateUpdate(); });
}

// The frame's movement is final: particles and audio follow it; the host draws what is left.
void App::prepareRender() {
  float dt = float(Time::state().deltaTime);
  forEachSystem([dt](SceneSystem& s) { s.postLateUpdate(dt); });
}

void App::endFrame() {
  timed(FrameStage::Behaviours, [&] { world_->runEndOfFrame(); });
  const bool loaded = scenes_->endOfFrame();
  // The host draws a scene loaded just now before its first frame runs: its components start
  // here, so that first picture shows what they fill in (a card's name and avatar) rather than
  // the bare built scene for a frame.
  if (loaded) timed(FrameStage::Behaviours, [&] { world_->runStarts(); });
}

void App::notifyPause(bool paused) {
  for (auto& h : pauseHooks_) h(paused);
}

void App::shutdown() {
  if (shutDown_) return;
  // Set before the hooks run, so a hook that calls shutdown() returns at once, as does the
  // destructor after an explicit call.
  shutDown_ = true;
  for (auto& h : quitHooks_) h();
}

}  // namespace eng
