// projectiles.missiles: the aircraft's missiles launched since the last report, and those in flight.
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/MissileScript.h"
#include "engine/core/Time.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

void InstallProjectileSections() {
  // Missiles launched since the last report, and those still flying.
  StateReport::addSection("projectiles", [](Json& state) {
    static std::int64_t lastFrame = -1;
    auto& recent = MissileScript::recent();
    if (recent.empty() && lastFrame < 0) return;
    Json missiles = Json::array();
    for (const auto& r : recent) {
      if (!r->exists && r->spawnFrame <= lastFrame) continue;
      Json m = {{"frame", r->spawnFrame},
                {"time", r->spawnTime},
                {"spawnPosition", StateReport::vec(r->spawnPosition)},
                {"velocity", StateReport::vec(r->velocity)},
                {"armed", r->armed},
                {"exists", r->exists},
                {"impactPoint", r->impactPoint ? StateReport::vec(*r->impactPoint) : Json(nullptr)}};
      missiles.push_back(m);
    }
    if (StateReport::advancing()) {
      lastFrame = eng::Time::frameCount();
      std::erase_if(recent, [](const auto& r) { return !r->exists; });
    }
    state["projectiles"]["missiles"] = missiles;
  });
}

}  // namespace ScriptedPlay
