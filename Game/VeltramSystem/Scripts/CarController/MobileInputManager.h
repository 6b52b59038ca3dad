#pragma once
// What the on-screen pedals and steering buttons hold for the car, the motorbike and the boat to
// read every physics step: steering -1 left .. +1 right, throttle +1 forward .. -1 reverse.
#include "engine/core/Component.h"

namespace VeltramSystem {

class MobileInputManager : public eng::Behaviour {
public:
  static MobileInputManager* Instance;
  float steering = 0.0f;
  float throttle = 0.0f;

  void Awake() override { publishInstance(Instance); }
};

}  // namespace VeltramSystem
