#pragma once
// Reports one kind of mission event under a name: the hero in its trigger zone (Go on entry,
// Time once a second while inside), a pick-up, door or boarding (Collected), a kill (Killed) or
// a talk (Speak). Removing its object reports Collected, then Killed.
#include <string>

#include "Game/VeltramSystem/Scripts/Objective/ObjectiveType.h"
#include "engine/core/Component.h"

namespace VeltramSystem {

class ObjectiveChecker : public eng::Behaviour {
public:
  static constexpr float kTimeReportSeconds = 1.0f;

  std::string Name;
  ObjectiveType objectiveType = ObjectiveType::Go;
  bool isTriggeringWithPlayer = false;
  float LastTimeCheck = 0.0f;

  void Collected();
  void Killed();
  void Speak();
  // Mission content left behind (a scene started at a later level): hidden, nothing reported.
  void Retire();

  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void OnDestroy() override;

private:
  bool report(ObjectiveType type);
  bool removing_ = false;
};

}  // namespace VeltramSystem
