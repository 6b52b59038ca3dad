#pragma once
// A door (tag "Door") with open, close and locked-rattle clips named after its doorType. A
// locked door opens for the hero holding its key: it unlocks at once and swings open half a
// second later. Tries within a second of the last are ignored (the first try always counts). The door's state is not saved.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class ClipPlayer;
}

namespace VeltramSystem {

class DoorScript : public eng::Behaviour {
public:
  static constexpr float kRetrySeconds = 1.0f;
  static constexpr float kUnlockToOpenSeconds = 0.5f;

  bool isLocked = false;
  bool isOpened = false;
  int KeyID_ToOpen = 0;
  eng::Ref<eng::ClipPlayer> anim;  // taken at start from the door's object
  std::string doorType;
  std::string doorMaterial;
  float LastTimeTry = 0.0f;

  void Start() override;
  void TryToOpen();

private:
  eng::Sequence openAfterUnlock();
  void play(const std::string& clip);
  bool tried_ = false;
};

}  // namespace VeltramSystem
