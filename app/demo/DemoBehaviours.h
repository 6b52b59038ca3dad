#pragma once
// Small components that keep the demo city moving.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace demo {

// Circles a point, looking at it.
class Orbit : public eng::Component {
public:
  glm::vec3 center{0.0f};
  float radius = 160.0f;
  float height = 70.0f;
  float degreesPerSecond = 4.0f;
  float angle = 200.0f;
  void LateUpdate() override;
};

// Drives along its forward axis and wraps around at the edge of the city.
class Mover : public eng::Component {
public:
  float speed = 8.0f;
  float limit = 260.0f;  // |x| and |z| beyond this wrap to the other side
  void Update() override;
};

// Keeps its object above another one (the rain above the camera).
class Follow : public eng::Component {
public:
  eng::Ref<eng::Object> target;
  glm::vec3 offset{0.0f};
  void LateUpdate() override;
};

}  // namespace demo
