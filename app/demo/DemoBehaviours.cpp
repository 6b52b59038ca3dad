/*
 * Moves objects a little each frame, with speeds scaled by the frame time so that they hold at any
 * frame rate.
 */
#include "app/demo/DemoBehaviours.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace demo {

void Orbit::LateUpdate() {
  angle += degreesPerSecond * eng::Time::deltaTime();
  float a = glm::radians(angle);
  transform().setPosition(center + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius));
  transform().lookAt(center);
}

void Mover::Update() {
  glm::vec3 p = transform().position() + transform().forward() * speed * eng::Time::deltaTime();
  // Shifts by the full width and keeps the overshoot: with limit 210, 210.5 becomes -209.5.
  auto wrap = [&](float v) { return v > limit ? v - 2 * limit : v < -limit ? v + 2 * limit : v; };
  p.x = wrap(p.x);
  p.z = wrap(p.z);
  transform().setPosition(p);
}

void Follow::LateUpdate() {
  // Without a target the object stays put. offset.y is a fixed height, not added to the target's.
  if (eng::Object* t = target.get()) {
    glm::vec3 p = t->transform().position();
    transform().setPosition({p.x + offset.x, offset.y, p.z + offset.z});
  }
}

}  // namespace demo
