/*
 * Spins the pickup and, when taken, credits the inventory, announces it and removes the object.
 */
#include "Game/VeltramSystem/Scripts/AmmoScript.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/PickupSpin.h"

namespace VeltramSystem {

void AmmoScript::Update() { SpinPickup(object(), {0, 1, 0}); }

void AmmoScript::Get() {
  // A repeated call on an object already being destroyed must not grant the ammunition twice.
  if (object().isDestroying()) return;
  if (InventoryManager* inv = InventoryManager::Instance) inv->GetMagazine(AmmoWeaponType, AmmoAmont);
  Publish(ItemPickedUp{Pickup::Ammo, AmmoWeaponType, AmmoAmont});
  object().destroy();
}

}  // namespace VeltramSystem
