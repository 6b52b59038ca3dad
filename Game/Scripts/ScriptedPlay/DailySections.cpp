/*
 * Reports the first reward manager that is not being destroyed as the `daily` section, with one
 * entry per tile, and writes nothing when there is none.
 */
#include "Game/Scripts/ScriptedPlay/DailySections.h"

#include "Game/DailyReward/Script/DailyRewardManager.h"
#include "Game/Scripts/PulseAnimation.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ScriptedPlay {

void InstallDailySections() {
  StateReport::addSection("daily", [](Json& state) {
    DailyRewardManager* d = nullptr;
    // The pointer is assigned inside the condition and the loop stops at the first hit, so it is
    // still null afterwards if nothing matched.
    for (auto& o : eng::World::current().objects())
      if (!o->isDestroying() && (d = o->getComponent<DailyRewardManager>())) break;
    if (!d) return;
    Json tiles = Json::array();
    // Seven entries are pushed whatever the lists hold, so positions stay fixed; a missing text or
    // button only leaves out its keys.
    for (size_t i = 0; i < 7; ++i) {
      Json t = Json::object();
      if (i < d->statusTexts.size() && d->statusTexts[i]) t["status"] = d->statusTexts[i]->text();
      if (i < d->dayButtons.size() && d->dayButtons[i]) {
        t["sprite"] = d->dayButtons[i]->spriteName();
        auto* pulse = d->dayButtons[i]->getComponent<PulseAnimation>();
        t["animating"] = pulse && pulse->enabled();
      }
      tiles.push_back(t);
    }
    state["daily"] = {{"currentDay", d->currentDay},
                      {"rewardAvailable", d->rewardAvailable},
                      {"rewards", d->rewards},
                      {"countdownRunning", d->countdownRoutine != 0},
                      {"tiles", tiles}};
  });
}

}  // namespace ScriptedPlay
