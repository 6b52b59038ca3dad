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
  Time::reset();
  Log::setFrameSource([] { return Time::frameCount(); });
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*world_);
}

App::~App() {
  shutdown();
  scenes_->unloadAll();
  world_->destroyEverything();
  scenes_.reset();
  world_.reset();
  if (g_current == this) g_current = nullptr;
  Log::setFrameSource({});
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
  int steps = Time::beginFrame(unscaledSeconds);
  Time::State& t = Time::state();
  using Stage = FrameStage;
  timed(Stage::Behaviours, [&] { world_->runStarts(); });
  for (int i = 0; i < steps; ++i) {
    t.inFixedStep = true;
    float dt = float(t.fixedDeltaTime);
    forEachSystem([dt](SceneSystem& s) { s.preFixedUpdate(dt); });
    timed(Stage::Behaviours, [&] { world_->runFixedUpdate(); });
    forEachSystem([dt](SceneSystem& s) { s.fixedStep(dt); });
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = false;
  }
  timed(Stage::Behaviours, [&] {
    world_->runStarts();
    world_->runUpdate();
    world_->runSequencesAndInvokes();
  });
  float dt = float(t.deltaTime);
  forEachSystem([dt](SceneSystem& s) { s.preLateUpdate(dt); });
  timed(Stage::Behaviours, [&] { world_->runLateUpdate(); });
  forEachSystem([dt](SceneSystem& s) { s.postLateUpdate(dt); });
  timed(Stage::Behaviours, [&] { world_->runEndOfFrame(); });
  scenes_->endOfFrame();
}

void App::notifyPause(bool paused) {
  for (auto& h : pauseHooks_) h(paused);
}

void App::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (auto& h : quitHooks_) h();
}

}  // namespace eng
