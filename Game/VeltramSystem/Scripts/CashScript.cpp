#include "Game/VeltramSystem/Scripts/CashScript.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/PickupSpin.h"

namespace VeltramSystem {

void CashScript::Update() { SpinPickup(object(), {0, 0, 1}); }

void CashScript::Get() {
  if (object().isDestroying()) return;  // one pick-up per note, however many contacts
  // The coins' own change is heard too: a cash pick-up sounds the coin twice.
  if (HeroController* h = HeroController::instance) h->UpdateCoin(CashAmount);
  Publish(ItemPickedUp{Pickup::Cash, WeaponType::None, CashAmount});
  object().destroy();
}

}  // namespace VeltramSystem
