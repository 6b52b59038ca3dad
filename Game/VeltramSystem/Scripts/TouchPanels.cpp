/*
 * Switches the listed objects off under a non-touch scheme; it never switches them back on, which
 * is left to other code.
 */
#include "Game/VeltramSystem/Scripts/TouchPanels.h"

#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "engine/core/Object.h"

namespace VeltramSystem {

void TouchPanels::gate() {
  GameManager* gm = GameManager::Instance;
  if (!gm || gm->controllerType == ControllerType::Mobile) return;
  for (auto& o : touchOnly)
    if (o && o->activeSelf()) o->setActive(false);
}

}  // namespace VeltramSystem
