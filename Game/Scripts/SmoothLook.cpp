/*
 * Start records the offset and pitch that LateUpdate then holds, so `gangster` has to be set
 * before Start runs.
 */
#include "Game/Scripts/SmoothLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

void SmoothLook::Start() {
  if (!gangster) return;
  offset_ = object().transform().position() - gangster->transform().position();
  fixedX_ = object().transform().eulerAngles().x;
}

void SmoothLook::LateUpdate() {
  if (!gangster) return;
  auto& t = object().transform();
  glm::vec3 target = gangster->transform().position() + offset_;
  // At speed 5 a 0.02 s frame covers a tenth of the gap; the clamp keeps a long frame from
  // overshooting.
  t.setPosition(glm::mix(t.position(), target, std::clamp(eng::Time::deltaTime() * smoothSpeed, 0.0f, 1.0f)));
  glm::vec3 to = gangster->transform().position() - t.position();
  to.y = 0.0f;
  // Straight above or below there is no horizontal direction, so the last rotation stays.
  if (glm::dot(to, to) < 1e-10f) return;
  // Yaw of a look along the horizontal direction (+Z forward, yaw from +Z toward +X).
  float yaw = glm::degrees(std::atan2(to.x, to.z));
  t.setEulerAngles({fixedX_, yaw, 0.0f});
}
