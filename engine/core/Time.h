#pragma once
// Game time (scaled), unscaled time and the fixed physics step. The app advances it once per
// frame; everything else only reads it. A time scale of 0 freezes game time and physics while
// frame callbacks go on with a frame time of 0. The clocks belong to the App (a new app starts
// at 0); reading them needs one.
#include <cstdint>

namespace eng {

class Time {
public:
  static float time();              // game seconds since the app started (scaled)
  static float deltaTime();         // this frame's scaled time; the fixed step inside FixedUpdate
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();  // same clock as unscaledTime
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  // Values outside [0, 100] or not finite are clamped (0 for NaN).
  static void setTimeScale(float scale);
  static std::int64_t frameCount();
  static bool inFixedStep();
  static int maxStepsPerFrame();

  // Driven by the app.
  struct State {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    double deltaTime = 0, unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double accumulator = 0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    int maxStepsPerFrame = 5;
  };
  static State& state();
  static void reset();
  // Advances the clocks by one frame of `unscaledSeconds` and returns the fixed steps it owes.
  static int beginFrame(double unscaledSeconds);
};

}  // namespace eng
