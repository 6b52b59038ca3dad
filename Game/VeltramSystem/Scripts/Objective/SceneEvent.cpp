/*
 * Resolves a name or tag to a list of target objects first, then calls the named operation on the
 * components of each one that is still there.
 */
#include "Game/VeltramSystem/Scripts/Objective/SceneEvent.h"

#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace VeltramSystem {

std::vector<std::string> FireSceneEvent(const std::string& objectName, const std::string& objectTag,
                                        const std::string& operation) {
  std::vector<std::string> reached;
  if (operation.empty() || (objectName.empty() && objectTag.empty())) return reached;
  std::vector<eng::Ref<eng::Object>> targets;
  auto& world = eng::World::current();
  // A given name wins: the tag is not tried even when no object has that name.
  if (!objectName.empty()) {
    if (eng::Object* o = world.find(objectName)) targets.emplace_back(o);
  } else {
    for (eng::Object* o : world.findAllWithTag(objectTag)) targets.emplace_back(o);
  }
  // A handler may remove objects: each target is looked at through its reference.
  for (auto& t : targets) {
    eng::Object* o = t.get();
    if (!o || o->isDestroying()) continue;
    // Noted before the call, since a handler may destroy the object, and noted even when no
    // component offers the operation.
    reached.push_back(o->name());
    CallOnComponents(*o, operation);
  }
  return reached;
}

}  // namespace VeltramSystem
