#pragma once
// The touch controls show only to a player on touch. With keyboard, mouse or gamepad the on-foot
// panel, the pedals and steering, and the joystick and fire button (wherever the aircraft have
// moved them) stay hidden, whatever the vehicles, the tutorial or the boarding ask of them: the
// panels decide by the control scheme, so no vehicle has to. Lives on the HUD root; it checks
// before the frame's presses and again before drawing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

class TouchPanels : public eng::Behaviour {
public:
  std::vector<eng::Ref<eng::Object>> touchOnly;

  // Hides what a player not on touch must not see (nothing without a game manager: its scheme
  // is unknown then).
  void gate();

  void Update() override { gate(); }
  void LateUpdate() override { gate(); }
};

}  // namespace VeltramSystem
