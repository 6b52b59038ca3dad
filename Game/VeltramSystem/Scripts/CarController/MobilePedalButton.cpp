/*
 * Turns pedal presses and releases into the shared throttle of MobileInputManager, and does
 * nothing while no manager is published.
 */
#include "Game/VeltramSystem/Scripts/CarController/MobilePedalButton.h"

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"

namespace VeltramSystem {

void MobilePedalButton::OnPointerDown(const eng::PointerEvent&) {
  MobileInputManager* m = MobileInputManager::Instance;
  if (!m) return;
  switch (pedalType) {
    case PedalType::Accelerate: m->throttle = 1.0f; break;
    case PedalType::Brake: m->throttle = 0.0f; break;  // the brake only cuts the throttle
    case PedalType::Reverse: m->throttle = -1.0f; break;
  }
}

// The pedal type does not matter here: letting go of Brake while Accelerate is still held leaves
// the throttle at 0.
void MobilePedalButton::OnPointerUp(const eng::PointerEvent&) {
  if (MobileInputManager* m = MobileInputManager::Instance) m->throttle = 0.0f;
}

}  // namespace VeltramSystem
