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
  // Whether the box, moved anywhere along `sweep`, touches the frustum (what a shadow caster's
  // shadow can reach along the light). Conservative: never false for a box that touches.
  bool intersectsSwept(const Bounds& b, const glm::vec3& sweep) const;
  bool intersectsSphere(const glm::vec3& c, float radius) const;
  bool contains(const glm::vec3& p) const;
  const std::array<Plane, 6>& planes() const { return planes_; }

private:
  std::array<Plane, 6> planes_{};
  // The planes by component, padded to eight with planes that accept everything, so a box test
  // is one pass the compiler runs four planes at a time: normal, |normal| and offset.
  struct Lanes {
    alignas(16) float nx[8], ny[8], nz[8], ax[8], ay[8], az[8], d[8];
  } lanes_{};
};

}  // namespace eng
