#include "Game/VeltramSystem/Scripts/CashScript.h"

#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/PickupSpin.h"

namespace VeltramSystem {

void CashScript::Update() { SpinPickup(object(), {0, 0, 1}); }

void CashScript::Get() {
  if (object().isDestroying()) return;  // one pick-up per note, however many contacts
  if (HeroController* h = HeroController::instance) h->UpdateCoin(CashAmount);  // plays the coin sound
  if (AudioManager* a = AudioManager::instance) a->Play_Coin();
  object().destroy();
}

}  // namespace VeltramSystem
