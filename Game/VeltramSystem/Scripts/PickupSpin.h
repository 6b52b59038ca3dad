#pragma once
// Pick-ups turn on the spot so they catch the eye: 75 degrees a second about a local axis.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VeltramSystem {

inline constexpr float kPickupSpinDegreesPerSecond = 75.0f;

inline void SpinPickup(eng::Object& o, const glm::vec3& localAxis) {
  eng::Transform& t = o.transform();
  float degrees = kPickupSpinDegreesPerSecond * eng::Time::deltaTime();
  t.setLocalRotation(t.localRotation() * eng::angleAxis(degrees, localAxis));
}

}  // namespace VeltramSystem
