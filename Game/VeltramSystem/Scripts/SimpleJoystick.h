#pragma once
// The on-screen movement stick of the touch scheme. Its pointer handling comes with the touch
// controls; the values the locomotion reads exist already.
#include "engine/core/Component.h"

namespace VeltramSystem {

class SimpleJoystick : public eng::Behaviour {
public:
  static SimpleJoystick* Instance;
  float HorizontalValue = 0.0f;
  float VerticalValue = 0.0f;

  void Awake() override { publishInstance(Instance); }
};

}  // namespace VeltramSystem
