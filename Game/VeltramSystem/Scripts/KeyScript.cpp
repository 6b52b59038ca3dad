/*
 * Passes the key's ID to the hero and plays the grab sound, skipping either when its instance is
 * absent, then destroys the key's object.
 */
#include "Game/VeltramSystem/Scripts/KeyScript.h"

#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "engine/core/Object.h"

namespace VeltramSystem {

void KeyScript::GrabIt() {
  if (object().isDestroying()) return;  // already taken this frame
  if (HeroController* h = HeroController::instance) h->Grab_Key(Key_ID);
  if (AudioManager* a = AudioManager::instance) a->Play_Grab();
  object().destroy();
}

}  // namespace VeltramSystem
