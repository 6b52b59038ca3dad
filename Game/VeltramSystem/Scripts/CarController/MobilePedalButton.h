#pragma once
// An on-screen pedal. Pressing writes its throttle into the mobile input holder, releasing clears
// it. There is no per-finger bookkeeping: the last press wins and any release clears.
#include "engine/core/Component.h"

namespace VeltramSystem {

class MobilePedalButton : public eng::Behaviour {
public:
  enum class PedalType : int { Accelerate = 0, Brake = 1, Reverse = 2 };
  PedalType pedalType = PedalType::Accelerate;

  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
};

}  // namespace VeltramSystem
