/*
 * Writes the shared steering value on press and release, and does nothing while no manager is
 * published.
 */
#include "Game/VeltramSystem/Scripts/CarController/MobileSteeringButton.h"

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"

namespace VeltramSystem {

void MobileSteeringButton::OnPointerDown(const eng::PointerEvent&) {
  if (MobileInputManager* m = MobileInputManager::Instance) m->steering = direction == Direction::Left ? -1.0f : 1.0f;
}

// Holding Left, then tapping Right, gives -1, 1 and then 0.
void MobileSteeringButton::OnPointerUp(const eng::PointerEvent&) {
  if (MobileInputManager* m = MobileInputManager::Instance) m->steering = 0.0f;
}

}  // namespace VeltramSystem
