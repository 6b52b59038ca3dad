/*
 * Registers a callback that reports the first live path component it meets in the world. It writes
 * a full entry, a bare `exists: false`, or nothing at all when an object called DynamicPath is
 * found but carries no live component.
 */
#include "Game/Scripts/ScriptedPlay/GuideSections.h"

#include "Game/Scripts/DynamicPathToTarget.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace ScriptedPlay {

void InstallGuideSections() {
  StateReport::addSection("guidePath", [](Json& state) {
    for (const auto& o : eng::World::current().objects()) {
      auto* g = o && !o->isDestroying() ? o->getComponent<DynamicPathToTarget>() : nullptr;
      if (!g) continue;
      Json corners = Json::array();
      for (const glm::vec3& c : g->corners()) corners.push_back(StateReport::vec(c));
      eng::Object* end = g->endPoint.get();
      // `exists` can be false here too, when the component lives but its `path` is empty; the
      // other fields are still filled in.
      state["guidePath"] = {{"exists", g->path.get() != nullptr},
                            {"scale", StateReport::vec(g->scale())},
                            {"length", g->length()},
                            {"followsNavMesh", g->followsNavMesh()},
                            {"corners", corners},
                            {"endPoint", end ? Json(end->name()) : Json(nullptr)}};
      return;
    }
    // Removed on a later level (or never built): reported as gone.
    if (eng::World::current().find("DynamicPath") == nullptr) state["guidePath"] = {{"exists", false}};
  });
}

}  // namespace ScriptedPlay
