/*
 * Spins the pickup and, on contact with the player, grants the weapon, announces it and destroys
 * the object.
 */
#include "Game/VeltramSystem/Scripts/WeaponScript.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/PickupSpin.h"
#include "engine/physics/Collider.h"

namespace VeltramSystem {

void WeaponScript::Update() { SpinPickup(object(), {0, 1, 0}); }

void WeaponScript::OnTriggerEnter(eng::Collider& other) {
  // Without the isDestroying test, a second player collider could collect the same pickup again.
  if (!other.compareTag("Player") || object().isDestroying()) return;
  if (HeroController* h = HeroController::instance) h->GrabWeapon(weaponType);
  Publish(ItemPickedUp{Pickup::Weapon, weaponType});
  object().destroy();
}

}  // namespace VeltramSystem
