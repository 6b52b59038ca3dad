#pragma once
// Put on a card or panel of controls that must never lie under a spot of the safe area (a
// rectangle ad, see SafeArea): while its own place overlaps a spot, it moves to the roomiest side
// of that spot inside its canvas's area, and shrinks there when it does not fit at full size.
// It goes back to its own place when the spot goes. Layout is settled on enable and after each
// frame's updates (LateUpdate), so it holds from the first frame a spot and the card are both seen.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class KeepClear : public Component {
public:
  float margin = 16.0f;  // canvas units kept free between the card and the spot

  // Places the card for the spots there are now.
  void apply();
  bool moved() const { return moved_; }

  void OnEnable() override { apply(); }
  void LateUpdate() override { apply(); }

private:
  bool moved_ = false;
  glm::vec2 home_{0.0f};
  glm::vec3 homeScale_{1.0f};
  glm::vec2 applied_{0.0f};
};

}  // namespace eng
