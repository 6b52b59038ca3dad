#pragma once
// The attention animation of a HUD button: while switched on, the button swells and shrinks a
// little, twice a second; switched off, it is back at its own size.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class ButtonPulse : public eng::Behaviour {
public:
  float amount = 0.12f;      // largest growth, as a share of the size
  float cyclesPerSecond = 2.0f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  glm::vec3 rest_{1.0f};
  float clock_ = 0.0f;
};
