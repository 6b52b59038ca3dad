#pragma once
// The application: one world of objects, the scene build list and the frame. Hosts (the SDL
// window host, the headless host) and test fixtures feed the devices, call frame() and draw;
// everything between belongs to frame(), in the order docs/architecture.md lays out.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameTimings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace eng {

class App {
public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& current();
  static bool exists();

  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  // The app's clocks (read through eng::Time).
  Time::State& time() { return time_; }
  // Where the frames' time went; each frame opens its count, its steps fill it, the host's
  // drawing adds to it.
  FrameTimings& timings() { return timings_; }
  // Runs fn, its time counted under the stage.
  template <typename F>
  void timed(FrameStage stage, F&& fn) {
    FrameTimings::Scope scope(timings_, stage);
    fn();
  }

  // The whole frame of `unscaledSeconds`: input and UI, behaviours, fixed steps, late update,
  // render preparation, removals and scene loads.
  void frame(double unscaledSeconds);

  // Application lifecycle, forwarded by the host (the store flushes here).
  void addPauseHook(std::function<void(bool paused)> hook) { pauseHooks_.push_back(std::move(hook)); }
  void addQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }
  void notifyPause(bool paused);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Runs the quit hooks once; the host calls it when it stops.
  void shutdown();

  // Graphics and platform settings the game writes; hosts apply them.
  int qualityLevel = 2;
  int sleepTimeout = -1;  // -1 never sleep, -2 system setting, otherwise seconds

private:
  // The steps of frame(), in order.
  void readInput();
  void runFixedSteps(int steps);
  void runBehaviours();
  void runLateUpdate();
  void prepareRender();
  void endFrame();

  // Each call timed under the system's stage.
  void forEachSystem(const std::function<void(SceneSystem&)>& fn);

  Time::State time_;
  FrameTimings timings_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::function<void(bool)>> pauseHooks_;
  std::vector<std::function<void()>> quitHooks_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace eng
