#pragma once
// The third-person camera. Its orbit, zoom, collision and shake come with the camera work; the
// fields other components read exist already.
#include "engine/core/Component.h"

namespace VeltramSystem {

class AdvancedTPSCamera : public eng::Behaviour {
public:
  static AdvancedTPSCamera* Instance;
  bool aimingMode = false;

  void Awake() override { publishInstance(Instance); }
};

}  // namespace VeltramSystem
