/*
 * Registers the "objective" report section, which describes the mission manager's progress, its
 * current objective and the events and spoken lines it has collected. Reading can change the
 * manager: a report that advances empties both collections, so the next one holds only what came
 * after.
 */
#include "Game/Scripts/ScriptedPlay/ObjectiveSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveManager.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

void InstallObjectiveSections() {
  StateReport::addSection("objective", [](Json& state) {
    ObjectiveManager* m = ObjectiveManager::instance;
    if (!m) return;
    Json events = Json::array();
    for (const auto& e : m->firedEvents)
      events.push_back({{"target", e.target}, {"operation", e.operation}, {"frame", e.frame}, {"time", e.time}});
    Json lines = Json::array();
    for (const auto& l : m->spokenLines) lines.push_back({{"line", l.line}, {"speaker", l.speaker}, {"clip", l.clip}});
    Json s = {{"index", m->CurrentObjectiveIndex},
              {"count", m->Objectives.size()},
              {"resetOnStart", m->ResetObjectiveIndexOnStart},
              {"completionRunning", m->completionRunning()},
              {"events", events},
              {"spokenLines", lines}};
    // With no current objective, "amount" and "isDone" are written as null, while the type,
    // description, target and the other details are left out.
    if (const ObjectiveItem* c = m->Objective_Current()) {
      s["amount"] = c->ObjectiveAmount;
      s["isDone"] = c->isDone;
      s["type"] = ToString(c->ObjectiveType);
      s["description"] = c->Description;
      s["target"] = c->RelatedObjectName;
      s["speechIndex"] = c->SpeecIndex;
      s["coinAmount"] = c->CoinAmount;
    } else {
      s["amount"] = nullptr;
      s["isDone"] = nullptr;
    }
    state["objective"] = s;
    // Clearing comes last, after both lists have been copied into the report. Otherwise they are
    // kept and reported again.
    if (StateReport::advancing()) {
      m->firedEvents.clear();
      m->spokenLines.clear();
    }
  });
}

}  // namespace ScriptedPlay
