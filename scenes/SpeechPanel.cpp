/*
 * Creates the speech manager as an object of its own and links it to the panel, texts and button
 * pictures of a HUD that must already be built, since the panel is searched for once.
 */
#include "scenes/SpeechPanel.h"

#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "scenes/Hud.h"

namespace Scenes {

eng::Object* AttachSpeechPanel(eng::Object& hudRoot) {
  // Not under the panel: hiding the panel must not end the typing and hiding sequences.
  eng::Object* o = hudRoot.scene().createObject("SpeechManager");
  auto* m = o->addComponent<VeltramSystem::SpeechManager>();
  eng::Object* panel = hudRoot.find("Panel_Speech");
  // Without a panel the two text links are not assigned, but the manager is still made and
  // returned.
  m->Panel_Speech = panel;
  if (panel) {
    if (eng::Object* t = panel->find("Text_Speaker")) m->Text_Speaker = t->getComponent<eng::Text>();
    if (eng::Object* t = panel->find("Text_SpeechText")) m->Text_SpeechText = t->getComponent<eng::Text>();
  }
  m->interactSprite = eng::Sprite(HudPicture("interactSprite"), "interactSprite");
  m->nextSprite = eng::Sprite(HudPicture("nextSprite"), "nextSprite");
  return o;
}

}  // namespace Scenes
