// effects.explosions: the explosions made since the last report (what, where, when, and why).
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

void InstallEffectSections() {
  // Explosions made since the last report (what, where, when, and what blew up or was hit).
  StateReport::addSection("effects.explosions", [](Json& state) {
    auto& recent = RecentExplosions();
    Json list = Json::array();
    for (const auto& e : recent)
      list.push_back({{"template", e.name}, {"position", StateReport::vec(e.position)}, {"frame", e.frame}, {"time", e.time}, {"cause", e.cause}});
    if (StateReport::advancing()) recent.clear();
    state["effects"]["explosions"] = list;
  });
}

}  // namespace ScriptedPlay
