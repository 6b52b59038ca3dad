/*
 * Registers the "tutorial" section, which searches the world for a live Tutorial at each report
 * and describes its step and buttons.
 */
#include "Game/Scripts/ScriptedPlay/TutorialSections.h"

#include "Game/Scripts/ButtonPulse.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/Scripts/Tutorial.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace ScriptedPlay {

void InstallTutorialSections() {
  StateReport::addSection("tutorial", [](Json& state) {
    Tutorial* tutorial = nullptr;
    // The loop does not stop at a match, so with several live tutorials the last one in world
    // order is reported.
    for (const auto& o : eng::World::current().objects())
      if (o && !o->isDestroying())
        if (auto* t = o->getComponent<Tutorial>()) tutorial = t;
    if (!tutorial) {
      // Unlike sections that leave their key out, this one states the absence explicitly.
      state["tutorial"] = {{"exists", false}};
      return;
    }
    Json buttons = Json::array();
    for (const auto& ref : tutorial->uiButton) {
      eng::Button* b = ref.get();
      if (!b) {
        // A placeholder keeps later buttons at their own index, so buttons[2] in the report is
        // still uiButton[2].
        buttons.push_back({{"exists", false}});
        continue;
      }
      eng::Object& o = b->object();
      auto* pulse = b->getComponent<ButtonPulse>();
      buttons.push_back({{"name", o.name()},
                         {"interactable", b->interactable()},
                         {"hintVisible", o.childCount() > 0 && o.child(0)->activeSelf()},
                         {"animatorEnabled", pulse && pulse->enabled()}});
    }
    state["tutorial"] = {{"exists", true}, {"step", tutorial->currentStep}, {"buttons", buttons}};
  });
}

}  // namespace ScriptedPlay
