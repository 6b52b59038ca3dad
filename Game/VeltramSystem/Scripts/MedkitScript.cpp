/*
 * Spins the pick-up each frame and, once taken, credits the inventory if there is one, announces
 * the pick-up and removes the object.
 */
#include "Game/VeltramSystem/Scripts/MedkitScript.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/PickupSpin.h"

namespace VeltramSystem {

void MedkitScript::Update() { SpinPickup(object(), {0, 1, 0}); }

void MedkitScript::Get() {
  // An object already being destroyed gives nothing, so a repeated contact cannot add a second
  // medkit.
  if (object().isDestroying()) return;
  if (InventoryManager* inv = InventoryManager::Instance) inv->GetMedkit();
  Publish(ItemPickedUp{Pickup::Medkit});
  object().destroy();
}

}  // namespace VeltramSystem
