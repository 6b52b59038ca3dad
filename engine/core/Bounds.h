#pragma once
// An axis-aligned box in world space, shared by the renderer (culling) and physics (collider
// bounds).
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

}  // namespace eng
