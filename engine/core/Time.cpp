#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"

namespace eng {

Time::State& Time::state() { return App::current().time(); }

namespace {
// Without an app the clocks read as at its start: nothing has run.
const Time::State& read() {
  static const Time::State kBeforeAnyApp{};
  return App::exists() ? App::current().time() : kBeforeAnyApp;
}
}  // namespace

void Time::reset() { state() = State{}; }

float Time::time() { return float(read().time); }
float Time::deltaTime() { return read().inFixedStep ? float(read().fixedDeltaTime) : float(read().deltaTime); }
float Time::unscaledTime() { return float(read().unscaledTime); }
float Time::unscaledDeltaTime() { return float(read().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return float(read().unscaledTime); }
float Time::fixedDeltaTime() { return float(read().fixedDeltaTime); }
float Time::fixedTime() { return float(read().fixedTime); }
float Time::timeScale() { return read().timeScale; }
std::int64_t Time::frameCount() { return read().frameCount; }
bool Time::inFixedStep() { return read().inFixedStep; }
int Time::maxStepsPerFrame() { return read().maxStepsPerFrame; }

void Time::setTimeScale(float scale) {
  // NaN needs its own case because clamp would hand it back unchanged.
  if (!std::isfinite(scale)) scale = std::isnan(scale) ? 0.0f : 100.0f;
  state().timeScale = std::clamp(scale, 0.0f, 100.0f);
}

int Time::beginFrame(double unscaledSeconds) {
  State& s = state();
  // Bad input counts as a frame of no length; frameCount still rises, so waits for a later frame
  // go on.
  if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
  // A long stall (debugger, window drag) must not turn into a burst of simulation.
  unscaledSeconds = std::min(unscaledSeconds, 1.0 / 3.0);
  ++s.frameCount;
  s.unscaledDeltaTime = unscaledSeconds;
  s.unscaledTime += unscaledSeconds;
  s.deltaTime = unscaledSeconds * s.timeScale;
  s.time += s.deltaTime;
  s.accumulator += s.deltaTime;
  // With 1/60 s frames and a 0.02 s step, the first six frames owe 0, 1, 1, 1, 1 and 1 steps: 0.1
  // s either way.
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  while (s.accumulator + 1e-9 >= s.fixedDeltaTime && steps < s.maxStepsPerFrame) {
    s.accumulator -= s.fixedDeltaTime;
    ++steps;
  }
  // At the step limit the backlog is cut to one step. A 1/3 s frame runs 5 steps (0.1 s) and keeps
  // 0.02 of the remaining 0.233 s.
  if (steps == s.maxStepsPerFrame) s.accumulator = std::min(s.accumulator, s.fixedDeltaTime);
  return steps;
}

}  // namespace eng
