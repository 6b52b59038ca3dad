#include "Game/VeltramSystem/Scripts/KeepUpright.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

void KeepUpright::Awake() { rb_ = getComponent<eng::RigidBody>(); }

void KeepUpright::FixedUpdate() {
  if (!rb_ || rb_->isSleeping()) return;
  glm::quat q = rb_->rotation();
  glm::vec3 forward = q * glm::vec3(0, 0, 1);
  glm::vec3 right = q * glm::vec3(1, 0, 0);
  // Roll: how far the right axis dips below the horizontal, measured about the forward axis.
  glm::vec3 level = glm::cross(glm::vec3(0, 1, 0), forward);
  if (glm::length(level) < 1e-3f) return;  // pointing straight up or down: no roll to speak of
  level = glm::normalize(level);
  float roll = std::atan2(glm::dot(glm::cross(level, right), forward), glm::dot(level, right));
  if (std::abs(roll) < 1e-4f) return;
  glm::vec3 w = rb_->angularVelocity();
  float along = glm::dot(w, forward);
  rb_->setAngularVelocity(w + forward * (-rate * roll - along));
}

}  // namespace VeltramSystem
