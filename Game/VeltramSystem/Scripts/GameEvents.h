#pragma once
// What happens in play that the HUD and the game audio react to. The one who makes it happen
// publishes (Publish below); the listeners subscribe in their Awake for as long as they live.
// docs/architecture.md ("Game events") lists who publishes each event, who listens, and when.
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/World.h"

namespace eng {
class Object;
}

namespace VeltramSystem {

// Things the hero takes on contact or by interacting.
enum class Pickup { Cash, Medkit, Ammo, Weapon, Key };

// A pick-up was taken (before its object goes).
struct ItemPickedUp {
  Pickup item = Pickup::Cash;
  WeaponType weapon = WeaponType::None;  // the weapon or the ammunition's gun
  int amount = 0;                        // coins or rounds; 0 for the rest
};

// The hero owns `weapon` now: picked up, or restored from the store.
struct WeaponOwned {
  WeaponType weapon = WeaponType::None;
};

// The hero's coins changed by `change` to `coins` (already stored).
struct CoinsChanged {
  int coins = 0;
  int change = 0;
};

// The hero's health was set without a hit: the start of play, a bonus, a full heal.
struct HeroHealthChanged {
  int health = 0;
  float totalHealth = 0.0f;
  bool fullHeal = false;  // restored to full by Heal
};

// The hero took damage; `killed` when it took his last health.
struct HeroHit {
  int damage = 0;
  int health = 0;
  bool killed = false;
};

// A civilian fought back: from now on it is an enemy, with nothing to say.
struct PersonTurnedHostile {
  eng::Object* person = nullptr;
};

// A mission step was completed and its reward credited (`reward` coins, maybe 0).
struct ObjectiveCompleted {
  int objectiveIndex = 0;
  int reward = 0;
};

// Publishes on the world's hub: delivered to every listener before this returns.
template <class E>
void Publish(const E& event) {
  eng::World::current().events().publish(event);
}

}  // namespace VeltramSystem
