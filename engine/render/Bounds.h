#pragma once
// Axis-aligned boxes, planes and view frustums for culling.
#include <array>

#include <glm/glm.hpp>

namespace eng {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty = true;

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  void encapsulate(const glm::vec3& p) {
    if (empty) {
      min = max = p;
      empty = false;
    } else {
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
  }
  void encapsulate(const Bounds& b) {
    if (b.empty) return;
    encapsulate(b.min);
    encapsulate(b.max);
  }
  bool contains(const glm::vec3& p) const {
    return !empty && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  // The box around this one after `m` (an affine transform).
  Bounds transformed(const glm::mat4& m) const;
};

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
};

}  // namespace eng
