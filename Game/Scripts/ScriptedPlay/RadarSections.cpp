/*
 * Registers a report section that reads the live radar each time the state is built and writes its
 * entries, icon count and visibility under "radar". With no radar instance the key is left out
 * altogether, so a script can tell that from a radar with no targets.
 */
#include "Game/Scripts/ScriptedPlay/RadarSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/MapSystem/RadarSystem.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ScriptedPlay {

using VeltramSystem::RadarSystem;

void InstallRadarSections() {
  StateReport::addSection("radar", [](Json& state) {
    RadarSystem* r = RadarSystem::Instance;
    if (!r) return;
    Json targets = Json::array();
    for (const auto& e : r->TargetList) {
      eng::Object* o = e.object.get();
      eng::RectTransform* icon = e.map.TargetPoint.get();
      glm::vec2 p = icon ? icon->anchoredPosition() : glm::vec2(0.0f);
      // A gone object's entry stays until the clean-up drops it, under the name it had.
      targets.push_back({{"name", o ? o->name() : e.name},
                         {"exists", o != nullptr},
                         {"iconVisible", icon && icon->object().activeSelf()},
                         {"iconPosition", Json::array({p.x, p.y})}});
    }
    // Counts the root's direct children that are switched on themselves, whether or not a target
    // owns them, so it can differ from the number of targets.
    int icons = 0;
    if (eng::Object* root = r->Root.get())
      for (size_t i = 0; i < root->childCount(); ++i)
        if (eng::Object* c = root->child(i); c && c->activeSelf()) ++icons;
    // Without a background, or a parent above it, the radar is reported as not shown.
    eng::Object* panel = r->Background ? r->Background->object().parent() : nullptr;
    state["radar"] = {{"radarDistance", r->RadarDistance},
                      {"iconCount", icons},
                      {"shown", panel && panel->activeInHierarchy()},
                      {"targets", targets}};
  });
}

}  // namespace ScriptedPlay
