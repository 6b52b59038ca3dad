#pragma once
// The scene's mission controller: the objective list (one item per level), the objective panel
// and its count, the reports the checkers send, the speaker's lines before a mission, and the
// completion sequence (tick, reward, stored level, ads, completion panel).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Objective/ObjectiveItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng

namespace VeltramSystem {

class ObjectiveManager : public eng::Behaviour {
public:
  static ObjectiveManager* instance;

  // Waits of the completion sequence (game seconds).
  static constexpr float kTickDelay = 0.5f;
  static constexpr float kRewardDelay = 1.0f;
  static constexpr float kAdLoadingSeconds = 2.0f;
  static constexpr float kLastLevelHold = 1.0f;
  // How long a speaker's line stays on the speech panel.
  static constexpr float kSpeechLineSeconds = 5.0f;

  int CurrentObjectiveIndex = 0;
  ObjectiveList Objectives;
  bool ResetObjectiveIndexOnStart = true;
  eng::Ref<eng::Object> ObjectivePanel;
  eng::Ref<eng::Text> Text_Description;
  eng::Ref<eng::Image> Image_Icon;
  eng::Ref<eng::Object> Panel_AdLoading;
  eng::Ref<eng::Object> Panel_ObjectiveDone;
  eng::Ref<eng::Object> Panel_Map;
  eng::Ref<eng::Text> Text_ObjectiveDoneCoin;
  eng::Ref<eng::Object> Image_ObjectiveDoneCoin;
  eng::Ref<eng::Text> Text_ObjectiveCountDown;
  eng::Ref<eng::Object> Panel_ObjectiveCountDown;
  bool AssignObjectivesOnStart = true;
  eng::Ref<eng::Object> npc;
  eng::Ref<eng::Object> enemy;
  eng::Ref<eng::Object> weapons;
  eng::Sprite Sprite_Tick;

  // The item at the current index, or null past the end of the list.
  ObjectiveItem* Objective_Current() const;

  bool CheckObjectiveStatus(const std::string& objectName, ObjectiveType type);
  void Speak(const std::string& Name);
  void AssignObjective();
  void Refresh_Objective_Text();
  void CallLastActions_FromLastObjective_OnStartingGame();
  void AssignTarget(eng::Object* target);
  void RemoveTarget();

  // What happened, for the state report and tests.
  struct FiredEvent {
    std::string target, operation;
    long frame = 0;
    float time = 0.0f;
  };
  std::vector<FiredEvent> firedEvents;
  struct SpokenLine {
    std::string line, speaker, clip;  // clip: its name, empty when the line has none
  };
  std::vector<SpokenLine> spokenLines;
  bool completionRunning() const;

  void Awake() override;
  void Start() override;

private:
  eng::Sequence ObjectiveDone(ObjectiveItem* c);
  eng::Sequence hideSpeechLater();
  void fire(const std::string& objectName, const std::string& tag, const std::string& operation);
  void showCount(int amount);
  void hideCount();

  eng::SequenceId completion_ = 0;
  eng::SequenceId speechHide_ = 0;
};

}  // namespace VeltramSystem
