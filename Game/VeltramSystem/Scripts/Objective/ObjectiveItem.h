#pragma once
// One objective of the mission, one per level: what counts, how many, the texts, the reward,
// the speaker's lines before it and the named scene events around it. Items outlive a scene
// (they are shared data), so the run-time fields are put back from their R_ values each time a
// game scene starts.
#include <memory>
#include <string>
#include <vector>

#include "Game/VeltramSystem/Scripts/Objective/ObjectiveType.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"

namespace VeltramSystem {

struct ObjectiveItem {
  std::vector<std::string> Speeches;
  std::vector<eng::ClipPtr> SpeechesAudio;  // one per line; an entry may be none
  int SpeecIndex = 0;
  std::string Speecher;
  bool ShowSpeecherMarker = false;
  std::string ObjectNameForTriggerAfterSpeechBeforeMission;
  std::string ObjectTagForTriggerAfterSpeechBeforeMission;
  std::string EventNameForTriggerAfterSpeechBeforeMission;
  int ID = 0;
  std::string Title;
  std::string Description;
  eng::Sprite Icon;
  bool isDone = false;
  int CoinAmount = 0;
  VeltramSystem::ObjectiveType ObjectiveType = VeltramSystem::ObjectiveType::Go;
  int ObjectiveAmount = 1;
  std::string RelatedObjectName;
  std::string ObjectNameForTrigger;
  std::string ObjectTagForTrigger;
  std::string EventNameForTrigger;
  bool ShowMarker = false;
  int R_ObjectiveAmount = 1;
  int R_SpeecIndex = 0;

  void ResetRunTimeFields() {
    isDone = false;
    SpeecIndex = R_SpeecIndex;
    ObjectiveAmount = R_ObjectiveAmount;
  }
  int SpeechCount() const { return int(Speeches.size()); }
  // The clip of a line, or none when the list is shorter than the lines.
  eng::ClipPtr ClipOfLine(int line) const {
    return line >= 0 && line < int(SpeechesAudio.size()) ? SpeechesAudio[size_t(line)] : nullptr;
  }
};

using ObjectiveList = std::vector<std::shared_ptr<ObjectiveItem>>;

}  // namespace VeltramSystem
