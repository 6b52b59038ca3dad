#pragma once
// The normalised linear blend of two rotations the vehicles turn with: component-wise
// interpolation along the shorter way round, then normalised. Cheap and smooth for the small
// per-frame steps it is used for.
#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace VeltramSystem {

inline glm::quat BlendRotation(const glm::quat& from, const glm::quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  glm::quat end = glm::dot(from, to) < 0.0f ? -to : to;
  glm::quat q = from * (1.0f - t) + end * t;
  float len = glm::length(q);
  return len > 1e-6f ? q / len : from;
}

}  // namespace VeltramSystem
