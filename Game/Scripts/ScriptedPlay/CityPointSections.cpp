/*
 * Registers the section that lists the spawn and target points of the current CityPointsManager by
 * name and position; without a manager the section is absent.
 */
#include "Game/Scripts/ScriptedPlay/CityPointSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"
#include "engine/core/Object.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

void InstallCityPointSections() {
  StateReport::addSection("cityPoints", [](Json& state) {
    CityPointsManager* m = CityPointsManager::Instance;
    if (!m) return;
    auto points = [](const std::vector<eng::Ref<eng::Object>>& list) {
      Json out = Json::array();
      // An empty reference still yields an entry, so positions in the output match the indices in
      // the manager's lists.
      for (const auto& p : list)
        out.push_back(p ? Json{{"name", p->name()}, {"position", StateReport::vec(p->transform().position())}}
                        : Json{{"exists", false}});
      return out;
    };
    state["cityPoints"] = {{"name", m->object().name()}, {"spawnPoints", points(m->SpawnPoints)},
                           {"targetPoints", points(m->TargetPoints)}};
  });
}

}  // namespace ScriptedPlay
