#pragma once
// Wall-clock split of one app frame, taken from outside the engine by three marker systems that
// the scene runs among its own systems:
//
//   fixedStep:      Open | PhysicsWorld::fixedStep      | Split | NavSystem::fixedStep (empty)    | Close
//   preLateUpdate:  Open | PhysicsWorld::preLateUpdate  | Split | NavSystem::preLateUpdate (crowd) | Close
//
// Open runs first (order -1000) and Close last (order 1000). Split shares the order of the physics
// world and the navigation (-100) and is created between them, so the scene's stable ordering puts
// it between the two; the benchmark checks that order before it runs. Everything else in the frame
// (component hooks, starts, sequences, end of frame) is game logic.
#include <chrono>

#include "engine/core/SceneSystem.h"

namespace eng {
class Scene;
}

namespace cityframe {

struct FrameClock {
  using Clock = std::chrono::steady_clock;
  Clock::time_point open, split;
  // Seconds accumulated since the last take().
  double physics = 0.0;     // PhysicsWorld::fixedStep
  double navigation = 0.0;  // the crowd step
  double other = 0.0;       // PhysicsWorld::preLateUpdate (interpolation pass) and the empty nav fixed step

  static double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
  void reset() { physics = navigation = other = 0.0; }
};

enum class Mark { Open, Split, Close };

template <Mark M>
class FrameMarker : public eng::SceneSystem {
public:
  explicit FrameMarker(eng::Scene&) {}
  FrameClock* clock = nullptr;

  int order() const override { return M == Mark::Open ? -1000 : M == Mark::Split ? -100 : 1000; }

  void fixedStep(float) override {
    if (!clock) return;
    if constexpr (M == Mark::Open) {
      clock->open = FrameClock::Clock::now();
    } else if constexpr (M == Mark::Split) {
      clock->physics += FrameClock::since(clock->open);
      clock->split = FrameClock::Clock::now();
    } else {
      clock->other += FrameClock::since(clock->split);
    }
  }

  void preLateUpdate(float) override {
    if (!clock) return;
    if constexpr (M == Mark::Open) {
      clock->open = FrameClock::Clock::now();
    } else if constexpr (M == Mark::Split) {
      clock->other += FrameClock::since(clock->open);
      clock->split = FrameClock::Clock::now();
    } else {
      clock->navigation += FrameClock::since(clock->split);
    }
  }
};

using OpenMarker = FrameMarker<Mark::Open>;
using SplitMarker = FrameMarker<Mark::Split>;
using CloseMarker = FrameMarker<Mark::Close>;

}  // namespace cityframe
