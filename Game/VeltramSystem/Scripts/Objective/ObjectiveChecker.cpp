/*
 * Filters scene happenings into mission reports: a handler compares the event with objectiveType,
 * and a match goes through report to the ObjectiveManager under this checker's Name. The manager
 * decides whether it counts, and the handlers here ignore its answer. Time is the one kind that
 * needs Update, which works from the flag kept by the trigger handlers.
 */
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveChecker.h"

#include "Game/VeltramSystem/Scripts/Objective/ObjectiveManager.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<ObjectiveChecker> kCheckerOps{
    {"Collected", &ObjectiveChecker::Collected},
    {"Killed", &ObjectiveChecker::Killed},
    {"Speak", &ObjectiveChecker::Speak},
    {"Retire", &ObjectiveChecker::Retire},
};

bool ObjectiveChecker::report(ObjectiveType type) {
  ObjectiveManager* manager = ObjectiveManager::instance;
  return manager && manager->CheckObjectiveStatus(Name, type);
}

void ObjectiveChecker::Collected() {
  if (objectiveType == ObjectiveType::Count) report(ObjectiveType::Count);
}

void ObjectiveChecker::Killed() {
  if (objectiveType != ObjectiveType::Kill) return;
  report(ObjectiveType::Kill);
  if (!removing_) object().destroy();
}

void ObjectiveChecker::Speak() {
  if (objectiveType == ObjectiveType::Speak) report(ObjectiveType::Speak);
}

// Deactivates rather than destroys, because OnDestroy would report a Count or Kill objective.
void ObjectiveChecker::Retire() { object().setActive(false); }

void ObjectiveChecker::OnTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (objectiveType == ObjectiveType::Time) isTriggeringWithPlayer = true;
  else if (objectiveType == ObjectiveType::Go) report(ObjectiveType::Go);
}

void ObjectiveChecker::OnTriggerExit(eng::Collider& other) {
  if (other.object().compareTag("Player")) isTriggeringWithPlayer = false;
}

void ObjectiveChecker::Update() {
  if (objectiveType != ObjectiveType::Time || !isTriggeringWithPlayer) return;
  const float now = eng::Time::time();
  // LastTimeCheck survives leaving the zone, so stepping out and back in cannot bring reports
  // closer together. After one at 4.0 s, 5.0 is refused and 5.02 reports.
  if (now <= LastTimeCheck + kTimeReportSeconds) return;
  LastTimeCheck = now;
  report(ObjectiveType::Time);
}

void ObjectiveChecker::OnDestroy() {
  // Raised first, so that Killed does not ask again for a removal already under way.
  removing_ = true;
  Collected();
  Killed();
}

}  // namespace VeltramSystem
