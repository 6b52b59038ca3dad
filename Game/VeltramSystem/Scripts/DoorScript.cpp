/*
 * Turns each accepted try on a door into one of four results: unlock, refuse, open or close.
 * TryToOpen reads isLocked before isOpened, and a successful unlock hands over to openAfterUnlock,
 * which calls TryToOpen again to do the opening. Both share LastTimeTry, which spaces the tries.
 */
#include "Game/VeltramSystem/Scripts/DoorScript.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<DoorScript> kDoorOps{{"TryToOpen", &DoorScript::TryToOpen}};

void DoorScript::Start() { anim = getComponent<eng::ClipPlayer>(); }

// Without a clip player the door still changes state, only with no animation.
void DoorScript::play(const std::string& clip) {
  if (eng::ClipPlayer* a = anim.get()) a->play(clip);
}

void DoorScript::TryToOpen() {
  const float now = eng::Time::time();
  // The wait is between tries: a first try in the scene's first second is no repeat.
  if (tried_ && !(now > LastTimeTry + kRetrySeconds)) return;
  tried_ = true;
  LastTimeTry = now;
  AudioManager* audio = AudioManager::instance;

  if (isLocked) {
    HeroController* hero = HeroController::instance;
    bool hasKey = hero && std::find(hero->Keys_Grabbed.begin(), hero->Keys_Grabbed.end(), KeyID_ToOpen) != hero->Keys_Grabbed.end();
    if (hasKey) {
      // Cleared before the sequence starts, so its later try goes past this branch and opens the
      // door. The key stays in the hero's list.
      isLocked = false;
      if (audio) audio->Play_Door_UnLock();
      startSequence(openAfterUnlock());
    } else {
      if (audio) audio->Play_Door_TryOpen();
      if (GameCanvas_Controller* hud = GameCanvas_Controller::instance) hud->Show_Warning("LOCKED!");
      play("TryToOpen_" + doorType);
    }
    return;
  }

  if (!isOpened) {
    isOpened = true;
    play("Open_Door_" + doorType);
    if (audio) audio->Play_Door_Open(doorMaterial);
    ReportCollected(object());
  } else {
    isOpened = false;
    if (audio) audio->Play_Door_Close();
    play("Close_Door_" + doorType);
  }
}

eng::Sequence DoorScript::openAfterUnlock() {
  // Moved back so the second try is not refused as a repeat.
  LastTimeTry -= kRetrySeconds;
  // For an unlock at 10.0 the stamp becomes 9.0, so the try at 10.5 passes 10.5 > 10.0; unmoved,
  // it would fail 10.5 > 11.0.
  co_await eng::Wait(kUnlockToOpenSeconds);
  TryToOpen();
}

}  // namespace VeltramSystem
