/*
 * Drives the mission from reports: CheckObjectiveStatus takes each one and either speaks a line or
 * lowers the current item's count. When the count or the lines run out, ObjectiveDone runs as a
 * sequence that pays the reward and raises the stored level. The item's isDone, SpeecIndex and
 * ObjectiveAmount hold the progress between calls, and Awake must have chosen the index before
 * Start assigns the first objective.
 */
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveManager.h"

#include <algorithm>

#include "_Ads/AdsManager.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "Game/VeltramSystem/Scripts/Objective/MissionLevels.h"
#include "Game/VeltramSystem/Scripts/Objective/SceneEvent.h"
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

ObjectiveManager* ObjectiveManager::instance = nullptr;

static const eng::OperationRegistrar<ObjectiveManager> kObjectiveOps{
    {"Speak", &ObjectiveManager::Speak},
    {"AssignObjective", &ObjectiveManager::AssignObjective},
    {"Refresh_Objective_Text", &ObjectiveManager::Refresh_Objective_Text},
    {"RemoveTarget", &ObjectiveManager::RemoveTarget},
};

namespace {

// A store without the key reads as level 0.
int storedLevel() { return eng::Store::global().getInt(SaveKeys::Objective, 0); }

// An empty reference is skipped, so a scene can leave such an object unassigned.
void setShown(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}

eng::Object* speechPanel() {
  GameCanvas_Controller* hud = GameCanvas_Controller::instance;
  return hud ? hud->object().find("Panel_Speech") : nullptr;
}

// The speech panel of the HUD shows the line; its clip, when the line has one, plays on the
// game's effects source.
void showSpeechLine(const std::string& line, const std::string& speaker, const eng::ClipPtr& clip) {
  if (eng::Object* panel = speechPanel()) {
    if (eng::Object* who = panel->find("Text_Speaker"))
      if (auto* t = who->getComponent<eng::Text>()) t->setText(speaker);
    if (eng::Object* what = panel->find("Text_SpeechText"))
      if (auto* t = what->getComponent<eng::Text>()) t->setText(line);
    panel->setActive(true);
  }
  if (!clip) return;
  if (auto* audio = AudioManager::instance)
    if (auto* source = audio->audioSource.get()) source->playOneShot(clip);
}

}  // namespace

ObjectiveItem* ObjectiveManager::Objective_Current() const {
  if (CurrentObjectiveIndex < 0 || CurrentObjectiveIndex >= int(Objectives.size())) return nullptr;
  return Objectives[size_t(CurrentObjectiveIndex)].get();
}

// An id of 0 means no completion has been started yet.
bool ObjectiveManager::completionRunning() const { return completion_ && isSequenceRunning(completion_); }

void ObjectiveManager::Awake() {
  // Missing entries in the list are dropped: every index then names an item.
  std::erase_if(Objectives, [](const std::shared_ptr<ObjectiveItem>& i) { return !i; });
  for (auto& item : Objectives) item->ResetRunTimeFields();
  // A negative stored level becomes 0. There is no upper limit here: a level past the end makes
  // Objective_Current return null, and the methods that use it then do nothing.
  CurrentObjectiveIndex = ResetObjectiveIndexOnStart ? 0 : std::max(0, storedLevel());
  publishInstance(instance);
}

void ObjectiveManager::Start() {
  if (AssignObjectivesOnStart) {
    // The previous level's event goes first, so AssignObjective looks for its marker target in the
    // scene as that event left it.
    CallLastActions_FromLastObjective_OnStartingGame();
    AssignObjective();
  }
  // These choices follow the stored level, not CurrentObjectiveIndex, which may just have been
  // reset to 0. They only hide: an object wanted on its level must already be active in the scene.
  const int level = storedLevel();
  if (level == MissionLevels::kFirst) setShown(npc, false);
  if (level != MissionLevels::kEnemies) setShown(enemy, false);
  if (level != MissionLevels::kWeapons) setShown(weapons, false);
}

void ObjectiveManager::fire(const std::string& objectName, const std::string& tag, const std::string& operation) {
  // One record per object reached, so an event that found no target leaves no trace in
  // firedEvents.
  for (const std::string& target : FireSceneEvent(objectName, tag, operation))
    firedEvents.push_back({target, operation, long(eng::Time::frameCount()), eng::Time::time()});
}

void ObjectiveManager::CallLastActions_FromLastObjective_OnStartingGame() {
  ObjectiveItem* c = Objective_Current();
  // The first item has no predecessor; this test also keeps the index - 1 below within the list.
  if (!c || c->isDone || CurrentObjectiveIndex <= 0) return;
  const ObjectiveItem& previous = *Objectives[size_t(CurrentObjectiveIndex - 1)];
  fire(previous.ObjectNameForTrigger, previous.ObjectTagForTrigger, previous.EventNameForTrigger);
}

void ObjectiveManager::showCount(int amount) {
  if (Text_ObjectiveCountDown) Text_ObjectiveCountDown->setText(std::to_string(amount));
  setShown(Panel_ObjectiveCountDown, true);
}

void ObjectiveManager::hideCount() {
  if (Text_ObjectiveCountDown) Text_ObjectiveCountDown->setText("");
  setShown(Panel_ObjectiveCountDown, false);
}

void ObjectiveManager::AssignObjective() {
  ObjectiveItem* c = Objective_Current();
  if (!c || c->isDone) return;
  if (Text_Description) {
    Text_Description->setText(c->Description);
    Text_Description->color = {1, 1, 1, 1};
  }
  if (Image_Icon) Image_Icon->sprite = c->Icon;
  hideCount();
  // Only these kinds show a number; for Go, Collected-style or Speak missions the count panel
  // stays hidden after hideCount.
  const bool counted = c->ObjectiveType == ObjectiveType::Time || c->ObjectiveType == ObjectiveType::Count ||
                       c->ObjectiveType == ObjectiveType::Kill;
  if (counted && c->ObjectiveAmount > 0) showCount(c->ObjectiveAmount);
  if (c->ShowMarker) AssignTarget(eng::World::current().find(c->RelatedObjectName));
  setShown(ObjectivePanel, true);
}

void ObjectiveManager::Refresh_Objective_Text() {
  if (ObjectiveItem* c = Objective_Current(); c && Text_Description) Text_Description->setText(c->Description);
}

void ObjectiveManager::AssignTarget(eng::Object* target) {
  TargetPointer* pointer = TargetPointer::Instance;
  // A target that was not found leaves the pointer as it was, still on any earlier target.
  if (!target || !pointer) return;
  pointer->setEnabled(true);
  pointer->PointedTarget = target;
}

void ObjectiveManager::RemoveTarget() {
  if (TargetPointer* pointer = TargetPointer::Instance) pointer->setEnabled(false);
}

// Returns true when the report was used, either by speaking or by counting. The order of the tests
// matters: the speech steps come before the count, and the isDone test keeps a finished item from
// counting again.
bool ObjectiveManager::CheckObjectiveStatus(const std::string& objectName, ObjectiveType type) {
  // A manager being torn down with its scene counts nothing more.
  if (removed() || object().isDestroying()) return false;
  ObjectiveItem* c = Objective_Current();
  if (!c) return false;
  // Any kind of report from the speaker clears the marker before his first line, since this comes
  // ahead of the type tests.
  if (objectName == c->Speecher && c->SpeecIndex == 0) RemoveTarget();
  if (c->isDone) return false;
  // All lines are said, so the first report after that, whatever its name, fires the after-speech
  // event. Moving the index one past the count makes this happen once: with 3 lines it goes from 3
  // to 4. The same report then carries on and may still be counted below.
  if (c->SpeechCount() > 0 && c->SpeecIndex == c->SpeechCount()) {
    c->SpeecIndex = c->SpeechCount() + 1;
    fire(c->ObjectNameForTriggerAfterSpeechBeforeMission, c->ObjectTagForTriggerAfterSpeechBeforeMission,
         c->EventNameForTriggerAfterSpeechBeforeMission);
    AssignObjective();
    if (c->isDone) return false;
  }
  // The speaker of a mission of another kind says his lines when talked to, one per talk.
  if (type == ObjectiveType::Speak && objectName == c->Speecher && c->ObjectiveType != ObjectiveType::Speak &&
      c->SpeecIndex < c->SpeechCount()) {
    Speak(objectName);
    return true;
  }
  if (c->ObjectiveAmount <= 0 || type != c->ObjectiveType) return false;
  // A Speak mission leaves ObjectiveAmount alone; Speak ends it after the last line. Speak ignores
  // names other than the Speecher, so RelatedObjectName has to match that too.
  if (type == ObjectiveType::Speak && objectName == c->RelatedObjectName) {
    Speak(c->RelatedObjectName);
    return true;
  }
  if (objectName != c->RelatedObjectName) return false;
  // With an amount of 3, matching reports leave 2, 1 and 0, and the third starts the completion.
  c->ObjectiveAmount -= 1;
  if (c->ShowMarker) RemoveTarget();
  if (Text_ObjectiveCountDown) Text_ObjectiveCountDown->setText(std::to_string(c->ObjectiveAmount));
  if (c->ObjectiveAmount <= 0) {
    // Set before the sequence starts, because its waits span many frames in which further reports
    // can arrive.
    c->isDone = true;
    completion_ = startSequence(ObjectiveDone(c));
  }
  return true;
}

void ObjectiveManager::Speak(const std::string& Name) {
  ObjectiveItem* c = Objective_Current();
  if (!c || Name != c->Speecher) return;
  if (c->SpeecIndex >= 0 && c->SpeecIndex < c->SpeechCount()) {
    const std::string& line = c->Speeches[size_t(c->SpeecIndex)];
    eng::ClipPtr clip = c->ClipOfLine(c->SpeecIndex);
    spokenLines.push_back({line, c->Speecher, clip ? clip->name : std::string()});
    if (SpeechManager* speech = SpeechManager::instance) {
      speech->Show_Speach(line, c->Speecher, clip);
    } else {
      // Without the speech panel's manager the HUD's panel shows the line for a while; a new
      // line starts the wait again.
      showSpeechLine(line, c->Speecher, clip);
      if (speechHide_) stopSequence(speechHide_);
      speechHide_ = startSequence(hideSpeechLater());
    }
  }
  // The index rises by one per talk and is compared for equality, so the ending below runs once:
  // with 2 lines, on the second talk.
  c->SpeecIndex += 1;
  if (c->SpeecIndex != c->SpeechCount()) return;
  // The last line completes a Speak mission; for other kinds it brings up the objective, whose
  // counting is still to come.
  if (c->ObjectiveType == ObjectiveType::Speak) {
    if (c->isDone) return;
    c->isDone = true;
    completion_ = startSequence(ObjectiveDone(c));
  } else {
    AssignObjective();
  }
}

eng::Sequence ObjectiveManager::hideSpeechLater() {
  co_await eng::Wait(kSpeechLineSeconds);
  if (eng::Object* panel = speechPanel()) panel->setActive(false);
}

// Counted from its start, the tick shows at 0.5 s, the reward at 1.5 s and the completion panel at
// 3.5 s; the last level moves on at 4.5 s.
eng::Sequence ObjectiveManager::ObjectiveDone(ObjectiveItem* c) {
  // `c` points into the shared list, which outlives this scene: it stays valid across waits.
  co_await eng::Wait(kTickDelay);
  if (Image_Icon) Image_Icon->sprite = Sprite_Tick;
  hideCount();
  if (Text_Description) Text_Description->color = {0, 1, 0, 1};
  co_await eng::Wait(kRewardDelay);

  if (c->CoinAmount > 0) {
    if (HeroController* hero = HeroController::instance) hero->UpdateCoin(c->CoinAmount);
    setShown(Image_ObjectiveDoneCoin, true);
    if (Text_ObjectiveDoneCoin) Text_ObjectiveDoneCoin->setText(std::to_string(c->CoinAmount));
  } else {
    setShown(Image_ObjectiveDoneCoin, false);
    if (Text_ObjectiveDoneCoin) Text_ObjectiveDoneCoin->setText("");
  }
  setShown(ObjectivePanel, false);
  setShown(Panel_AdLoading, true);
  setShown(Panel_Map, false);
  // CurrentObjectiveIndex has not moved yet, so the event names the level just finished.
  Publish(ObjectiveCompleted{CurrentObjectiveIndex, c->CoinAmount});
  auto& store = eng::Store::global();
  // The level is written and flushed before the ads and the remaining waits, so a scene that ends
  // during them does not lose it.
  store.setInt(SaveKeys::Objective, storedLevel() + 1);
  store.flush();
  AdsManager::Instance()->ShowBannerRectangle();
  co_await eng::Wait(kAdLoadingSeconds);

  setShown(Panel_AdLoading, false);
  setShown(Panel_ObjectiveDone, true);
  AdsManager::Instance()->ShowInterstitial();
  // The store was raised above, so finishing level 9 reads 10 here and goes on; other levels stop
  // with the panel showing.
  if (storedLevel() != MissionLevels::kCount) co_return;

  // The last level: no next level, replay or menu on the panel; the list goes on in this scene.
  if (eng::Object* done = Panel_ObjectiveDone.get())
    if (eng::Object* box = done->child(0))
      for (size_t i = 3; i < 6; ++i)
        if (eng::Object* part = box->child(i)) part->setActive(false);
  co_await eng::Wait(kLastLevelHold);

  if (eng::Object* done = Panel_ObjectiveDone.get()) {
    done->transform().setLocalScale({0, 0, 0});
    done->setActive(false);
  }
  // Earlier levels never get here and keep their index; they go on from the stored level when a
  // scene starts without the index reset.
  CurrentObjectiveIndex += 1;
  // The store never goes back to a lower level than it holds.
  store.setInt(SaveKeys::Objective, std::max(storedLevel(), CurrentObjectiveIndex));
  // Cleared before the next assignment, which may set a marker of its own.
  RemoveTarget();
  // `c` is still the finished item although the index has moved. After earlier levels its event is
  // fired by CallLastActions_FromLastObjective_OnStartingGame instead.
  fire(c->ObjectNameForTrigger, c->ObjectTagForTrigger, c->EventNameForTrigger);
  // Past the end of the list there is no next item and nothing is assigned.
  if (ObjectiveItem* next = Objective_Current()) {
    if (next->ShowSpeecherMarker && !next->Speecher.empty()) AssignTarget(eng::World::current().find(next->Speecher));
    AssignObjective();
  }
  AdsManager::Instance()->HideQuendoBannerRectangle();
}

}  // namespace VeltramSystem
