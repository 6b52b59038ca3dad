// The mission state machine: each kind's counting rules, the speaker's lines, the named scene
// events, the completion sequence with its reward, stored level and ad requests, and the level
// content switches.
#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveChecker.h"
#include "Game/VeltramSystem/Scripts/Objective/ObjectiveManager.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "HudFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Text.h"
#include "scenes/Levels.h"
#include "scenes/Missions.h"
#include "scenes/MissionsProbe.h"
#include "scenes/Pointer.h"

namespace gametest {
namespace {

using VeltramSystem::ObjectiveItem;
using VeltramSystem::ObjectiveList;
using VeltramSystem::ObjectiveManager;
using VeltramSystem::ObjectiveType;

// Returns a shared pointer, so a test can keep the handle, or reach the item through its list, and
// change it after the list is made. The description is built as "Do " plus the target, which is
// why the Go test expects "Do Zone" on the panel.
std::shared_ptr<ObjectiveItem> item(ObjectiveType type, const std::string& target, int amount, int coins = 0) {
  auto i = std::make_shared<ObjectiveItem>();
  i->ObjectiveType = type;
  i->RelatedObjectName = target;
  i->R_ObjectiveAmount = amount;
  i->CoinAmount = coins;
  i->Description = "Do " + target;
  return i;
}

// A list of `n` Go objectives on "Zone", so any stored level has an item.
ObjectiveList goList(int n) {
  ObjectiveList l;
  // The reward grows with the index, so a payout shows which item was completed: index 0 pays 10
  // and index 3 pays 40.
  for (int i = 0; i < n; ++i) l.push_back(item(ObjectiveType::Go, "Zone", 1, 10 * (i + 1)));
  return l;
}

// Builds a HUD scene with one mission manager and drives it mostly by direct reports, with timed
// steps for the completion sequence. A test may build more than once; the new scene then takes the
// place of the old one.
struct ObjectiveTest : HudFixture {
  ObjectiveManager* m = nullptr;

  // A storedLevel of -1 leaves the store as it is, while 0 or more is written before the scene is
  // built, so that the manager finds it at its start. The list is copied into the builder, but its
  // items are shared with the caller's list.
  void buildMission(ObjectiveList list, bool reset, int storedLevel = -1, std::function<void(eng::Scene&)> extra = {},
                    Scenes::MissionContent content = {}) {
    if (storedLevel >= 0) store().setInt(SaveKeys::Objective, storedLevel);
    buildWithHud(VeltramSystem::ControllerType::KeyboardMouse, [=](eng::Scene& s) {
      Scenes::AddTargetPointer(s);
      s.createObject("EventProbe")->addComponent<Scenes::EventProbe>();
      // The test's own objects go in ahead of the manager, so its zones, marker targets and event
      // targets are already in the scene when it is added.
      if (extra) extra(s);
      Scenes::AddObjectiveManager(s, list, reset, content);
    });
    // Must be read again after each build, because a pointer kept from the earlier scene would
    // belong to the manager that was replaced.
    m = ObjectiveManager::instance;
    // Called for its effect, with the result dropped: requests made while the scene was built are
    // taken out, so a later comparison of the whole list holds only what the test caused.
    adRequests();
  }
  // Dereferences without a check, so use it only while the index lies inside the list. Past the
  // end Objective_Current() is null, and a test must compare that pointer itself.
  ObjectiveItem& current() { return *m->Objective_Current(); }
  std::string text(const char* name) {
    eng::Object* o = object(name);
    auto* t = o ? o->getComponent<eng::Text>() : nullptr;
    return t ? t->text() : "<none>";
  }
  // Goes straight to the manager without a zone or checker. True means that the report was counted
  // or a line was spoken; false means it was ignored.
  bool report(const std::string& name, ObjectiveType type) { return m->CheckObjectiveStatus(name, type); }
  // Plays out the completion sequence up to the completion panel.
  void finishSequence() { stepSeconds(3.6f); }
};

TEST_F(ObjectiveTest, GoCompletesOnTheFirstEntryAndShowsNoCount) {
  buildMission(goList(2), true, -1, [](eng::Scene& s) {
    Scenes::AddObjectiveZone(s, "Zone", "Zone", ObjectiveType::Go, {0, 0, 4}, {3, 3, 2});
  });
  EXPECT_TRUE(shown("ObjectivePanel"));
  EXPECT_EQ(text("Text_Description"), "Do Zone");
  EXPECT_FALSE(shown("Panel_ObjectiveCountDown"));
  // Entry goes through the real zone and the hero's movement here, unlike most tests below, which
  // call report() directly.
  holdKey("w", 2.0f);  // walks through the zone
  stepSeconds(0.2f);
  EXPECT_TRUE(current().isDone);
  EXPECT_EQ(current().ObjectiveAmount, 0);
  // Walking back through does nothing more.
  holdKey("s", 2.0f);
  // A direct report is refused too, which shows that the finished item itself turns repeats away,
  // not only the zone.
  EXPECT_FALSE(report("Zone", ObjectiveType::Go));
}

TEST_F(ObjectiveTest, TimeCountsSecondsInsideAndClearsHalfASecondAfterZero) {
  buildMission({item(ObjectiveType::Time, "Hold", 5)}, true, -1, [](eng::Scene& s) {
    Scenes::AddObjectiveZone(s, "Hold", "Hold", ObjectiveType::Time, {0, 0, 0}, {4, 3, 4});
  });
  EXPECT_EQ(text("Text_ObjectiveCountDown"), "5");
  std::vector<std::string> seen{text("Text_ObjectiveCountDown")};
  // Waits for a change of text rather than for fixed seconds. A skipped number, or a wait that
  // runs out after 1.5 s and records the same text twice, makes the sequence differ from 5, 4, 3,
  // 2, 1, 0.
  for (int i = 0; i < 5; ++i) {
    stepUntil([&] { return text("Text_ObjectiveCountDown") != seen.back(); }, 1.5f);
    seen.push_back(text("Text_ObjectiveCountDown"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_TRUE(current().isDone);
  // The two waits bracket the half second: at about 0.3 s after zero the panel is still up, and at
  // about 0.6 s it is gone.
  stepSeconds(0.3f);
  EXPECT_TRUE(shown("Panel_ObjectiveCountDown"));
  stepSeconds(0.3f);
  EXPECT_FALSE(shown("Panel_ObjectiveCountDown"));
  EXPECT_EQ(text("Text_ObjectiveCountDown"), "");
}

TEST_F(ObjectiveTest, TimeInsideSeveralVisitsAddsUp) {
  buildMission({item(ObjectiveType::Time, "Hold", 4)}, true, -1, [](eng::Scene& s) {
    Scenes::AddObjectiveZone(s, "Hold", "Hold", ObjectiveType::Time, {0, 0, 0}, {4, 3, 4});
  });
  stepSeconds(2.5f);
  // The remainder is kept as measured instead of assumed. It must be below 4, or the check that
  // nothing counts outside would prove little about a countdown that had never begun.
  const int left = current().ObjectiveAmount;
  EXPECT_LT(left, 4);
  heroObject->transform().setPosition({0, 0, 20});
  stepSeconds(3.0f);
  EXPECT_EQ(current().ObjectiveAmount, left);  // nothing counts outside
  heroObject->transform().setPosition({0, 0, 0});
  EXPECT_TRUE(stepUntil([&] { return current().isDone; }, 4.0f));
}

TEST_F(ObjectiveTest, LeavingTheSceneDuringTheCompletionStoresNothing) {
  buildMission({item(ObjectiveType::Go, "Zone", 1, 10)}, true, -1, [](eng::Scene& s) {
    eng::Object* o = s.createObject("Kill_Me");
    Scenes::AddObjectiveChecker(*o, "Zone", ObjectiveType::Kill);
  });
  report("Zone", ObjectiveType::Go);
  // Stops between two stages of the sequence: the tick has come at about 0.5 s, but the next level
  // isn't stored yet.
  stepSeconds(0.6f);
  buildMission({item(ObjectiveType::Go, "Zone", 1, 10)}, true);  // the scene is replaced
  // Longer than the 3.6 s sequence, so a completion that had outlived its scene would have had
  // time to store level 1 or finish the new item.
  stepSeconds(4.0f);
  EXPECT_EQ(store().getInt(SaveKeys::Objective, 0), 0);
  EXPECT_FALSE(current().isDone);
}

TEST_F(ObjectiveTest, CountTakesOneMatchingReportEachAndNothingElse) {
  buildMission({item(ObjectiveType::Count, "Car", 3), item(ObjectiveType::Go, "Zone", 1)}, true);
  EXPECT_FALSE(report("Other", ObjectiveType::Count));  // another name
  EXPECT_FALSE(report("Car", ObjectiveType::Go));       // another kind
  EXPECT_TRUE(report("Car", ObjectiveType::Count));     // boarding the same car twice counts twice
  EXPECT_TRUE(report("Car", ObjectiveType::Count));
  // Only the two matching reports were taken from the amount of 3; the wrong name and the wrong
  // kind left it alone.
  EXPECT_EQ(text("Text_ObjectiveCountDown"), "1");
  EXPECT_TRUE(report("Car", ObjectiveType::Count));
  EXPECT_TRUE(current().isDone);
  // Reports in the half second before the tick are ignored: the item is done.
  stepSeconds(0.2f);
  EXPECT_FALSE(report("Car", ObjectiveType::Count));
  EXPECT_EQ(current().ObjectiveAmount, 0);
}

TEST_F(ObjectiveTest, AnAmountOfZeroNeverCountsNorCompletes) {
  buildMission({item(ObjectiveType::Count, "Car", 0)}, true);
  EXPECT_FALSE(report("Car", ObjectiveType::Count));
  // Waits as long as a whole completion would take, so a sequence started by mistake would show up
  // in the store.
  finishSequence();
  EXPECT_FALSE(current().isDone);
  EXPECT_EQ(store().getInt(SaveKeys::Objective, 0), 0);
}

TEST_F(ObjectiveTest, CheckersReportOnPickUpAndOnRemovalAndKillsRemoveTheirObject) {
  // Both are filled in by the builder through its reference capture, so they are valid only after
  // buildMission returns.
  eng::Object* key = nullptr;
  eng::Object* enemy = nullptr;
  buildMission({item(ObjectiveType::Count, "Key", 3), item(ObjectiveType::Kill, "Enemy", 1)}, true, -1,
               [&](eng::Scene& s) {
                 // Three keys are asked for while one object gives two reports, 3 to 2 to 1, so
                 // the Count item stays open and current for the enemy checks below.
                 key = s.createObject("Key_A");
                 Scenes::AddObjectiveChecker(*key, "Key", ObjectiveType::Count);
                 enemy = s.createObject("Enemy_A");
                 Scenes::AddObjectiveChecker(*enemy, "Enemy", ObjectiveType::Kill);
               });
  // A key is reported when taken and again when its object goes.
  EXPECT_TRUE(VeltramSystem::ReportCollected(*key));
  key->destroy();
  // The report on removal is checked only after a step, which lets the destruction go through.
  step();
  EXPECT_EQ(current().ObjectiveAmount, 1);
  // A Kill checker ignores Collected; Killed counts (for the next item) and removes its object.
  EXPECT_TRUE(VeltramSystem::ReportCollected(*enemy));  // the operation exists, but counts nothing
  EXPECT_EQ(current().ObjectiveAmount, 1);
  VeltramSystem::CallOnComponents(*enemy, "Killed");
  step();
  EXPECT_EQ(find("Enemy_A"), nullptr);
}

TEST_F(ObjectiveTest, CompletionPaysShowsThePanelStoresTheNextLevelAndAsksForAds) {
  // The list has ten items with index 3 current, so the reward is 10 * (3 + 1) = 40 coins and the
  // level to be stored is 4.
  buildMission(goList(10), false, 3);
  EXPECT_EQ(m->CurrentObjectiveIndex, 3);
  const int coins = hero->Coin;
  ASSERT_TRUE(report("Zone", ObjectiveType::Go));
  // Just past the half second after which the tick and the green text replace the plain objective.
  stepSeconds(0.55f);
  EXPECT_EQ(object("Image_Icon")->getComponent<eng::Image>()->spriteName(), "Sprite_Tick");
  EXPECT_EQ(object("Text_Description")->getComponent<eng::Text>()->color, glm::vec4(0, 1, 0, 1));
  stepSeconds(1.0f);
  EXPECT_EQ(hero->Coin, coins + 40);
  EXPECT_EQ(text("Text_ObjectiveDoneCoin"), "40");
  EXPECT_TRUE(shown("Panel_AdLoading"));
  EXPECT_FALSE(shown("ObjectivePanel"));
  EXPECT_FALSE(shown("Panel_Map"));
  EXPECT_TRUE(soundStarted("objective_done"));
  EXPECT_EQ(store().getInt(SaveKeys::Objective, 0), 4);
  // Reads the saved copy as well as the value in memory, because progress has to survive leaving
  // the game as soon as the reward is paid.
  auto disk = store().readDisk(SaveKeys::Objective);
  ASSERT_TRUE(disk.has_value());
  EXPECT_EQ(disk->i, 4);
  // Brings the total to about 3.65 s, when the loading panel has given way to the completion panel
  // and both ad requests have been made, banner first.
  stepSeconds(2.1f);
  EXPECT_FALSE(shown("Panel_AdLoading"));
  EXPECT_TRUE(shown("Panel_ObjectiveDone"));
  EXPECT_EQ(adRequests(), (std::vector<std::string>{"ShowBannerRectangle", "ShowInterstitial"}));
  // Below the tenth level the panel stays up with its buttons.
  stepSeconds(2.0f);
  EXPECT_TRUE(shown("Panel_ObjectiveDone"));
  EXPECT_TRUE(shown("Click_Next"));
  // The stored level is already 4 while the running scene stays on item 3: below the tenth level
  // the manager doesn't move on by itself.
  EXPECT_EQ(m->CurrentObjectiveIndex, 3);
}

TEST_F(ObjectiveTest, NoRewardHidesTheCoin) {
  auto free = item(ObjectiveType::Go, "Zone", 1, 0);
  buildMission({free}, true);
  const int coins = hero->Coin;
  report("Zone", ObjectiveType::Go);
  finishSequence();
  EXPECT_EQ(hero->Coin, coins);
  EXPECT_FALSE(shown("Image_ObjectiveDoneCoin"));
  // Without a reward the label is left empty rather than showing "0".
  EXPECT_EQ(text("Text_ObjectiveDoneCoin"), "");
}

TEST_F(ObjectiveTest, TheTenthLevelClosesThePanelAndGoesOnInTheSameScene) {
  ObjectiveList list = goList(11);
  // The trigger sits on the item being completed, index 9, and fires once as the manager moves on
  // to index 10.
  list[9]->ObjectNameForTrigger = "EventProbe";
  list[9]->EventNameForTrigger = "OnDone";
  buildMission(list, false, 9);
  report("Zone", ObjectiveType::Go);
  finishSequence();
  EXPECT_EQ(store().getInt(SaveKeys::Objective, 0), 10);
  for (const char* part : {"DoneBox_4", "DoneBox_5", "DoneBox_6"}) EXPECT_FALSE(shown(part)) << part;
  EXPECT_TRUE(shown("DoneBox_3"));
  // The panel closes by itself about a second after it appears, and the index advances with it.
  stepSeconds(1.1f);
  EXPECT_FALSE(shown("Panel_ObjectiveDone"));
  EXPECT_EQ(object("Panel_ObjectiveDone")->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(m->CurrentObjectiveIndex, 10);
  EXPECT_FALSE(current().isDone);
  EXPECT_TRUE(shown("ObjectivePanel"));
  ASSERT_EQ(m->firedEvents.size(), 1u);
  EXPECT_EQ(m->firedEvents[0].target, "EventProbe");
  EXPECT_EQ(find("EventProbe")->getComponent<Scenes::EventProbe>()->calls.size(), 1u);
  // The requests weren't read earlier in this test, so the list covers the whole run; the hide
  // request comes last, with the closing of the panel.
  EXPECT_EQ(adRequests(), (std::vector<std::string>{"ShowBannerRectangle", "ShowInterstitial", "HideQuendoBannerRectangle"}));
}

TEST_F(ObjectiveTest, ACompletionPanelWithoutItsPartsIsLeftAsItIs) {
  buildMission(goList(11), false, 9);
  eng::Object* bare = scene().createObject("Bare_Done");
  bare->setActive(false);
  // Swapped in before the report, so the sequence meets a panel with no child parts. It must still
  // reach the next item, and the inactive object must stay inactive.
  m->Panel_ObjectiveDone = bare;
  report("Zone", ObjectiveType::Go);
  finishSequence();
  stepSeconds(1.1f);
  EXPECT_EQ(m->CurrentObjectiveIndex, 10);
  EXPECT_FALSE(bare->activeSelf());
}

TEST_F(ObjectiveTest, TheStoredLevelIsNeverLoweredWhenTheSceneStartsAtTheFirstItem) {
  // With the index reset the scene shows item 0 while the stored level still advances.
  buildMission(goList(10), true, 9);
  EXPECT_EQ(m->CurrentObjectiveIndex, 0);
  report("Zone", ObjectiveType::Go);
  finishSequence();
  stepSeconds(1.1f);
  EXPECT_EQ(m->CurrentObjectiveIndex, 1);
  // Finishing item 0 stores 10, one above the stored 9, and not 1, which would follow from the
  // scene's own index and throw away progress.
  EXPECT_EQ(store().getInt(SaveKeys::Objective, 0), 10);
}

TEST_F(ObjectiveTest, TheCityPlaysTheStoredLevel) {
  store().setInt(SaveKeys::Objective, 6);
  buildMission(Scenes::CityLevels(), false, 6);
  EXPECT_EQ(m->CurrentObjectiveIndex, 6);
  EXPECT_EQ(text("Text_Description"), Scenes::CityLevels()[6]->Description);
}

TEST_F(ObjectiveTest, AStartAtALaterLevelFiresThePreviousLevelsEvent) {
  ObjectiveList list = goList(3);
  list[0]->ObjectNameForTrigger = "EventProbe";
  list[0]->EventNameForTrigger = "OnPrev";
  list[1]->ObjectTagForTrigger = "Mark";  // by tag: every active object carrying it
  list[1]->EventNameForTrigger = "OnPrev";
  buildMission(list, false, 1);
  // Starting at index 1 fires the event of item 0, so the scene is put in the state that the
  // finished level would have left.
  ASSERT_EQ(m->firedEvents.size(), 1u);
  EXPECT_EQ(m->firedEvents[0].operation, "OnPrev");
  EXPECT_EQ(find("EventProbe")->getComponent<Scenes::EventProbe>()->calls.size(), 1u);

  buildMission(list, false, 2, [](eng::Scene& s) {
    for (const char* n : {"Mark_1", "Mark_2"}) {
      eng::Object* o = s.createObject(n);
      o->setTag("Mark");
      o->addComponent<Scenes::EventProbe>();
    }
  });
  // One entry is recorded for each object with the tag, two here, though a single item asked for
  // the event.
  EXPECT_EQ(m->firedEvents.size(), 2u);
  EXPECT_EQ(find("Mark_2")->getComponent<Scenes::EventProbe>()->calls.size(), 1u);
  // Only the level just before the start is replayed: at index 2 the event of item 1 fires, and
  // that of item 0 doesn't.
  EXPECT_TRUE(find("EventProbe")->getComponent<Scenes::EventProbe>()->calls.empty());
}

TEST_F(ObjectiveTest, EventsWithoutATargetOrNameDoNothing) {
  ObjectiveList list = goList(2);
  list[0]->ObjectNameForTrigger = "Nowhere";  // missing: skipped
  list[0]->EventNameForTrigger = "OnPrev";
  buildMission(list, false, 1);
  EXPECT_TRUE(m->firedEvents.empty());
  // Changing the shared item is enough, since the next build uses the same object. Now the target
  // exists and only the operation name is empty.
  list[0]->ObjectNameForTrigger = "EventProbe";
  list[0]->EventNameForTrigger = "";  // no operation
  buildMission(list, false, 1);
  EXPECT_TRUE(m->firedEvents.empty());
  EXPECT_TRUE(find("EventProbe")->getComponent<Scenes::EventProbe>()->calls.empty());
}

TEST_F(ObjectiveTest, ASpeakObjectiveSaysOneLinePerTalkAndCompletesOnTheLast) {
  // The amount is 1, yet three reports are needed: for a Speak item the number of lines decides
  // when it is done.
  auto talk = item(ObjectiveType::Speak, "Civ", 1, 50);
  talk->Speecher = "Civ";
  talk->Speeches = {"One", "Two", "Three"};
  // Shorter than the lines: the lines without a clip play none.
  talk->SpeechesAudio = {eng::makeClip("line_one", std::vector<float>(100, 0.0f))};
  buildMission({talk}, true);
  // No step runs between the reports, so a line doesn't have to finish before the next replaces
  // it; the panel ends up with the last one.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(report("Civ", ObjectiveType::Speak));
  ASSERT_EQ(m->spokenLines.size(), 3u);
  EXPECT_EQ(m->spokenLines[0].line, "One");
  EXPECT_EQ(m->spokenLines[0].clip, "line_one");
  EXPECT_EQ(m->spokenLines[2].line, "Three");
  EXPECT_EQ(m->spokenLines[2].clip, "");
  EXPECT_TRUE(current().isDone);
  EXPECT_EQ(text("Text_SpeechText"), "Three");
  EXPECT_EQ(text("Text_Speaker"), "Civ");
  EXPECT_TRUE(shown("Panel_Speech"));
  stepSeconds(ObjectiveManager::kSpeechLineSeconds + 0.2f);
  EXPECT_FALSE(shown("Panel_Speech"));
}

TEST_F(ObjectiveTest, ASpeakerBeforeAnotherKindSaysHisLinesThenFiresTheAfterSpeechEvent) {
  auto go = item(ObjectiveType::Go, "Zone", 1);
  go->Speecher = "Guide";
  go->Speeches = {"Hello", "Go there"};
  go->ObjectNameForTriggerAfterSpeechBeforeMission = "EventProbe";
  go->EventNameForTriggerAfterSpeechBeforeMission = "OnSpeechOver";
  buildMission({go}, true);
  EXPECT_TRUE(report("Guide", ObjectiveType::Speak));
  EXPECT_TRUE(report("Guide", ObjectiveType::Speak));
  EXPECT_EQ(m->spokenLines.size(), 2u);
  EXPECT_TRUE(m->firedEvents.empty());
  // The next report after the last line fires the event once.
  EXPECT_FALSE(report("Guide", ObjectiveType::Speak));
  EXPECT_FALSE(report("Guide", ObjectiveType::Speak));
  ASSERT_EQ(m->firedEvents.size(), 1u);
  EXPECT_EQ(m->firedEvents[0].operation, "OnSpeechOver");
  // With two lines the index goes 0, 1, 2 as they are spoken, then to 3 when the event fires. That
  // extra step past the end keeps further reports from firing it again.
  EXPECT_EQ(current().SpeecIndex, 3);
  // Talking leaves the Go item itself open; it still needs its own report.
  EXPECT_TRUE(report("Zone", ObjectiveType::Go));
}

TEST_F(ObjectiveTest, TheMarkerPointsAtTheTargetUntilTheFirstCountedReport) {
  // An amount of 2 keeps the item unfinished after one report, so it is the counted report, not
  // the completion, that turns the pointer off.
  auto marked = item(ObjectiveType::Count, "Box", 2);
  marked->ShowMarker = true;
  buildMission({marked}, true, -1, [](eng::Scene& s) { s.createObject("Box"); });
  auto* pointer = VeltramSystem::TargetPointer::Instance;
  ASSERT_NE(pointer, nullptr);
  EXPECT_TRUE(pointer->enabled());
  EXPECT_EQ(pointer->PointedTarget.get(), find("Box"));
  report("Box", ObjectiveType::Count);
  EXPECT_FALSE(pointer->enabled());
}

TEST_F(ObjectiveTest, AMissingMarkerTargetIsSkipped) {
  auto marked = item(ObjectiveType::Go, "Nothing_Here", 1);
  marked->ShowMarker = true;
  buildMission({marked}, true);
  EXPECT_FALSE(VeltramSystem::TargetPointer::Instance->enabled());
  EXPECT_TRUE(shown("ObjectivePanel"));
}

TEST_F(ObjectiveTest, LevelContentIsShownOnlyOnItsLevels) {
  struct Case {
    int level;
    bool npc, enemy, weapons;
  };
  // Levels are counted from zero. Level 0 is written to the store too, and each build overwrites
  // the level of the case before, so the cases don't depend on their order.
  for (Case c : {Case{0, false, false, false}, Case{4, true, false, true}, Case{8, true, true, false}, Case{5, true, false, false}}) {
    buildMission(goList(10), false, c.level, [](eng::Scene& s) {
      for (const char* n : {"Npc", "Gang", "Guns"}) s.createObject(n);
    }, {"Npc", "Gang", "Guns"});
    EXPECT_EQ(shown("Npc"), c.npc) << c.level;
    EXPECT_EQ(shown("Gang"), c.enemy) << c.level;
    EXPECT_EQ(shown("Guns"), c.weapons) << c.level;
  }
}

TEST_F(ObjectiveTest, AStoredLevelPastTheListShowsNothingAndCountsNothing) {
  // Ten items have indices 0 to 9, so a stored 10 is the first value past the end, as left by
  // finishing the last one.
  buildMission(goList(10), false, 10);
  EXPECT_EQ(m->Objective_Current(), nullptr);
  EXPECT_FALSE(report("Zone", ObjectiveType::Go));
  EXPECT_FALSE(shown("ObjectivePanel"));
  // Written directly because buildMission treats a negative level as "leave the store alone"; the
  // build below then starts from this -5.
  store().setInt(SaveKeys::Objective, -5);  // a corrupt store reads as the first level
  buildMission(goList(10), false);
  EXPECT_EQ(m->CurrentObjectiveIndex, 0);
}

}  // namespace
}  // namespace gametest
