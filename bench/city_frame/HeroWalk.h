#pragma once
// The hero on foot: a capsule mover walking a circle round a crossing at a steady speed, falling
// under gravity and held on the ground by it.
#include <chrono>
#include <cmath>

#include "bench/city_frame/WorkCounters.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace cityframe {

class HeroWalk : public eng::Component {
public:
  glm::vec3 centre{-19.0f, 0.0f, -19.0f};
  float radius = 4.0f;
  float speed = 2.0f;
  float gravity = 9.81f;
  eng::CharacterController* mover = nullptr;
  WorkCounters* counters = nullptr;

  void Update() override {
    const float dt = eng::Time::deltaTime();
    angle_ += speed / radius * dt;
    const glm::vec3 goal = centre + radius * glm::vec3(std::cos(angle_), 0.0f, std::sin(angle_));
    glm::vec3 step = goal - transform().position();
    step.y = 0.0f;
    fallSpeed_ += gravity * dt;
    step.y = -fallSpeed_ * dt;
    const auto t0 = std::chrono::steady_clock::now();
    mover->move(step);
    counters->heroMoveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Standing: keep a small downward speed so the next move still finds the ground.
    if (mover->isGrounded()) fallSpeed_ = 1.0f;
  }

private:
  float angle_ = 0.0f;
  float fallSpeed_ = 0.0f;
};

}  // namespace cityframe
