/*
 * Registers a callback that searches the current world for the garage and its turntable and copies
 * their values into the report as JSON.
 */
#include "Game/Scripts/ScriptedPlay/GarageSections.h"

#include "Game/Scripts/Garage.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/Scripts/rotObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace ScriptedPlay {

void InstallGarageSections() {
  StateReport::addSection("garage", [](Json& state) {
    Garage* garage = nullptr;
    rotObject* turntable = nullptr;
    // The first live match of each kind wins; the two may sit on different objects, so the loop
    // never stops early.
    for (auto& o : eng::World::current().objects()) {
      if (o->isDestroying()) continue;
      if (!garage) garage = o->getComponent<Garage>();
      if (!turntable) turntable = o->getComponent<rotObject>();
    }
    if (!garage) return;
    Json g = {{"skinPrices", garage->SkinPrice}, {"selected", garage->selected()}};
    // Without a turntable the section is still written, only lacking this key.
    if (turntable)
      g["turntable"] = {{"difX", turntable->f_difX},
                        {"direction", turntable->i_direction},
                        {"yaw", turntable->object().transform().eulerAngles().y}};
    state["garage"] = std::move(g);
  });
}

}  // namespace ScriptedPlay
