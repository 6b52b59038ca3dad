/*
 * Drops a box onto the streets again and again: each fixed step adds to a count, and at
 * kStepsBetweenDrops the box moves back above a random street point, spinning but with no fall
 * speed, and the count restarts.
 */
#include "bench/city_frame/DroppedBox.h"

#include "bench/city_frame/StreetGrid.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace cityframe {
namespace {

constexpr float kGravity = 9.81f;

glm::quat randomRotation() {
  return eng::quatFromEuler({eng::Random::range(0.0f, 360.0f), eng::Random::range(0.0f, 360.0f),
                             eng::Random::range(0.0f, 360.0f)});
}

glm::vec3 randomSpin() {
  return {eng::Random::range(-4.0f, 4.0f), eng::Random::range(-4.0f, 4.0f), eng::Random::range(-4.0f, 4.0f)};
}

}  // namespace

void DroppedBox::startAsDroppedBefore(int stepsAgo, float halfHeight) {
  glm::vec3 p = grid->randomStreetPoint();
  const float height = eng::Random::range(20.0f, 45.0f);
  const float t = float(stepsAgo) * eng::Time::fixedDeltaTime();
  // Free fall from rest, without drag: with t = 1 s, a box from 30 m has fallen 4.9 m and starts
  // at 25.1 m, moving down at 9.81 m/s.
  const float fallen = 0.5f * kGravity * t * t;
  glm::vec3 velocity(0.0f);
  if (height - fallen > halfHeight + 0.05f) {
    p.y = height - fallen;
    velocity.y = -kGravity * t;
  } else {
    p.y = halfHeight + 0.02f;  // landed already
  }
  transform().setPositionAndRotation(p, randomRotation());
  body->setVelocity(velocity);
  body->setAngularVelocity(randomSpin());
  // Boxes given different ages drop again on different steps; an age of kStepsBetweenDrops - 1
  // drops at the first FixedUpdate.
  stepsSinceDrop_ = stepsAgo;
}

void DroppedBox::FixedUpdate() {
  if (++stepsSinceDrop_ >= kStepsBetweenDrops) drop();
}

void DroppedBox::drop() {
  glm::vec3 p = grid->randomStreetPoint();
  p.y = eng::Random::range(20.0f, 45.0f);
  // Writing the transform is a teleport that keeps velocity: set both.
  transform().setPositionAndRotation(p, randomRotation());
  body->setVelocity(glm::vec3(0.0f));
  body->setAngularVelocity(randomSpin());
  stepsSinceDrop_ = 0;
  ++counters->boxDrops;
}

}  // namespace cityframe
