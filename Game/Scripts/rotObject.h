#pragma once
// The garage's turntable: a horizontal drag spins the model, a tap stops it, and released it
// settles back to a slow spin in the last direction. In a scene named "Game" it only spins.
// All amounts are per frame.
#include "engine/core/Component.h"

class rotObject : public eng::Behaviour {
public:
  float f_lastX = 0.0f;
  float f_difX = 0.5f;
  int i_direction = 1;

  void Awake() override;
  void Update() override;
};
