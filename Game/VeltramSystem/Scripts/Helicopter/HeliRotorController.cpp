/*
 * Start stores the mounted angles; Update then advances one angle and writes all three back, so
 * the other two axes keep their starting values.
 */
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VeltramSystem {

void HeliRotorController::RotarSpeed(float speed) { _rotarSpeed = std::clamp(speed, 0.0f, kMaxSpeed); }

void HeliRotorController::Start() { OriginalRotate = transform().localEulerAngles(); }

void HeliRotorController::Update() {
  float s = InverceRotate ? -_rotarSpeed : _rotarSpeed;
  // At 3000 degrees per second a 0.02 s frame adds 60 degrees; fmod keeps the sum between -360 and
  // 360.
  rotateDegree = std::fmod(rotateDegree + s * eng::Time::deltaTime(), 360.0f);
  glm::vec3 e = OriginalRotate;
  e[int(RotateAxis)] = rotateDegree;
  transform().setLocalEulerAngles(e);
}

}  // namespace VeltramSystem
