#pragma once
// An on-screen steering button: pressed writes -1 (left) or +1 (right) into the mobile input
// holder, released writes 0, whichever other button is still held.
#include "engine/core/Component.h"

namespace VeltramSystem {

class MobileSteeringButton : public eng::Behaviour {
public:
  enum class Direction : int { Left = 0, Right = 1 };
  Direction direction = Direction::Left;

  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
};

}  // namespace VeltramSystem
