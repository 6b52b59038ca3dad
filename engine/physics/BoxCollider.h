#pragma once
// A box of `size` (full edge lengths, metres) around `center`.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) : size_(size) {
    setCenter(center);
  }
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& s);

  std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const override;
  float volume(const glm::vec3& scale) const override;

private:
  glm::vec3 size_{1.0f};
};

}  // namespace eng
