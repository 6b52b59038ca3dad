#pragma once
// Removes its own object a fixed time after it starts (effects, dropped loot, stray bullets).
#include "engine/core/Component.h"

namespace VeltramSystem {

class DestroyYourSelf : public eng::Behaviour {
public:
  float DestroyTime = 3.0f;

  void Start() override;
};

}  // namespace VeltramSystem
