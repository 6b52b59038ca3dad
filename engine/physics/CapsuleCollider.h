#pragma once
// An upright capsule (along the object's Y axis): `height` is the full height including both
// caps, never less than 2 × radius.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f))
      : radius_(radius), height_(height) {
    setCenter(center);
  }
  float radius() const { return radius_; }
  float height() const { return height_; }
  void setRadius(float r);
  void setHeight(float h);

  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
  float volume(const glm::vec3& scale) const override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace eng
