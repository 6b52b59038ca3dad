/*
 * Hands the key's identifier to the hero and announces the pick-up before destroying the object,
 * which makes a repeated grab return early.
 */
#include "Game/VeltramSystem/Scripts/KeyScript.h"

#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "engine/core/Object.h"

namespace VeltramSystem {

void KeyScript::GrabIt() {
  if (object().isDestroying()) return;  // already taken this frame
  if (HeroController* h = HeroController::instance) h->Grab_Key(Key_ID);
  Publish(ItemPickedUp{Pickup::Key});
  object().destroy();
}

}  // namespace VeltramSystem
