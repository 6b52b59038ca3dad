#pragma once
// Axis-aligned boxes, planes and view frustums for culling.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace eng {

// A plane n·p + d = 0 with n pointing to the inside.
struct Plane {
  glm::vec3 normal{0, 1, 0};
  float d = 0;
  float distance(const glm::vec3& p) const { return glm::dot(normal, p) + d; }
};

class Frustum {
public:
  Frustum() = default;
  // From a view-projection matrix with clip depth -1..1 (GL).
  explicit Frustum(const glm::mat4& viewProjection);
  bool intersects(const Bounds& b) const;
  bool intersectsSphere(const glm::vec3& c, float radius) const;
  bool contains(const glm::vec3& p) const;
  const std::array<Plane, 6>& planes() const { return planes_; }

private:
  std::array<Plane, 6> planes_{};
  std::array<glm::vec3, 6> absNormals_{};  // |normal| per plane, for box tests from centre and extents
};

}  // namespace eng
