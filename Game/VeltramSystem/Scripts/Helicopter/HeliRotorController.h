#pragma once
// Spins one rotor of the helicopter about a local axis at a speed the helicopter's engine force
// sets (degrees per second, 0 to 3000).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace VeltramSystem {

class HeliRotorController : public eng::Behaviour {
public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  static constexpr float kMaxSpeed = 3000.0f;

  bool InverceRotate = false;
  Axis RotateAxis = Axis::Y;
  float rotateDegree = 0.0f;
  glm::vec3 OriginalRotate{0.0f};

  float RotarSpeed() const { return _rotarSpeed; }
  void RotarSpeed(float speed);

  void Start() override;
  void Update() override;

private:
  float _rotarSpeed = 0.0f;
};

}  // namespace VeltramSystem
