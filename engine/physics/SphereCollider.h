#pragma once
// A sphere of `radius` around `center`; a non-uniform scale uses its largest axis.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f)) : radius_(radius) {
    setCenter(center);
  }
  float radius() const { return radius_; }
  void setRadius(float r);

  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
  float volume(const glm::vec3& scale) const override;

private:
  float radius_ = 0.5f;
};

}  // namespace eng
