#pragma once
// A view that follows the object `gangster` at the offset it started with, easing toward it, and
// turns to face it horizontally while keeping its starting pitch.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {
class Object;
}

class SmoothLook : public eng::Behaviour {
public:
  float smoothSpeed = 5.0f;
  eng::Object* gangster = nullptr;

  void Start() override;
  void LateUpdate() override;

private:
  glm::vec3 offset_{0.0f};
  float fixedX_ = 0.0f;
};
