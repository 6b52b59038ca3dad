// Civilians and city points: appearing within 1.5 m of a spawn point, walking to target points
// with 1-3 s pauses, the 8 s talk (stop, face the hero, a line in the speech panel, then walk on
// to the same target), escaping at 4-5 m/s, the 50/50 hostile turn with a seeded random, death;
// and the guards: a pending walk ends for the dead, the agentless, the hostile and the
// running; a look at the civilian's own position keeps its rotation; empty point lists change
// nothing.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"
#include "PeopleFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

using namespace VeltramSystem;

namespace {

// civObject and civ are plain pointers into the scene built last. Each buildCivilian call replaces
// them, and a test that calls buildPeople directly leaves them null.
struct CivilianTest : gametest::PeopleFixture {
  eng::Object* civObject = nullptr;
  CivilianController* civ = nullptr;

  // The settings come by value because the name is overwritten: find("Civ") and civilian("Civ")
  // rely on it. The hero starts 30 m behind the origin by default, out of the way of the walk;
  // tests that need him within reach pass their own start.
  void buildCivilian(Scenes::CivilianSettings s, std::uint64_t seed = 7, glm::vec3 heroStart = {0, 0, -30},
                     ControllerType scheme = ControllerType::KeyboardMouse) {
    s.name = "Civ";
    buildPeople(
        [s](eng::Scene& scene) {
          // One spawn point keeps the start predictable, while two targets leave the walk a real
          // choice. They lie 20 m and about 28 m from the spawn point.
          Scenes::BuildCityPoints(scene, "Points", {{10, 0, 10}}, {{10, 0, 30}, {-10, 0, 30}}, "SP_", "TP_");
          Scenes::BuildCivilian(scene, s);
        },
        heroStart, seed, scheme);
    civObject = find("Civ");
    civ = civilian("Civ");
  }
  // Looked up on each call, so it follows a rebuilt scene. Tests that build with walks = false
  // have no use for it.
  eng::NavMeshAgent* agent() const { return civObject->getComponent<eng::NavMeshAgent>(); }
};

}  // namespace

TEST_F(CivilianTest, SpawnPointsAreSpreadBy1Point5MetresAndEmptyListsGiveNone) {
  buildPeople([](eng::Scene& s) { Scenes::BuildCityPoints(s, "Points", {{5, 0, 5}}, {{0, 0, 9}}); });
  CityPointsManager* m = CityPointsManager::Instance;
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 200; ++i) {
    glm::vec3 p = m->GetRandomSpawnPoint();
    // The limit holds for each axis on its own, so a corner of the square, about 2.1 m from the
    // point, still passes.
    EXPECT_LE(std::abs(p.x - 5.0f), 1.5f);
    EXPECT_LE(std::abs(p.z - 5.0f), 1.5f);
    EXPECT_EQ(p.y, 0.0f);
  }
  // With a single target in the list the random pick has only one possible result.
  EXPECT_EQ(m->GetRandomTargetPoint()->name(), "TargetPoint_1");
  m->SpawnPoints.clear();
  m->TargetPoints.clear();
  // The 7s are a marker: when the call returns false it must leave the caller's vector as it was.
  glm::vec3 p(7.0f);
  EXPECT_FALSE(m->GetRandomSpawnPoint(p));
  EXPECT_EQ(p, glm::vec3(7.0f));
  EXPECT_EQ(m->GetRandomTargetPoint(), nullptr);
}

TEST_F(CivilianTest, WalksToATargetPointPausesAndWalksOn) {
  buildCivilian({});
  glm::vec3 start = civObject->transform().position();
  EXPECT_LE(std::abs(start.x - 10.0f), 1.6f);
  EXPECT_LE(std::abs(start.z - 10.0f), 1.6f);
  EXPECT_FALSE(civ->hasPath);  // the first pause
  // The longest pause is 3 s; the extra 0.1 s absorbs frame steps.
  ASSERT_TRUE(stepUntil([&] { return civ->hasPath; }, 3.1f));
  EXPECT_GE(agent()->speed, 1.1f);
  EXPECT_LE(agent()->speed, 1.2f);
  // Kept while the walk is under way, so that the arrival is measured against the point this walk
  // chose.
  eng::Object* target = civ->target.get();
  ASSERT_NE(target, nullptr);
  // Even from the far corner of the spawn square the farther target is about 30 m away, some 28 s
  // at 1.1 m/s, so 40 s is enough for either choice.
  ASSERT_TRUE(stepUntil([&] { return !civ->hasPath; }, 40.0f));
  EXPECT_LT(glm::distance(civObject->transform().position(), target->transform().position()), 1.1f);
  float arrived = eng::Time::time();
  ASSERT_TRUE(stepUntil([&] { return civ->hasPath; }, 3.1f));
  float pause = eng::Time::time() - arrived;
  // Both limits are a little wider than the 1-3 s pause because the start and the end are only
  // seen at whole frames.
  EXPECT_GE(pause, 0.99f);
  EXPECT_LE(pause, 3.1f);
}

TEST_F(CivilianTest, TalkStopsFacesTheHeroForEightSecondsThenWalksOnToTheSameTarget) {
  // A single line makes the spoken text certain although lines may be picked at random.
  buildCivilian({.conversations = {"Only line."}});
  ASSERT_TRUE(stepUntil([&] { return civ->hasPath; }, 3.1f));
  // A second of walking first, so that the stop below ends real movement.
  stepSeconds(1.0f);
  eng::Object* target = civ->target.get();
  civ->SpeakwithHero();
  EXPECT_TRUE(triggered(civ->animator, "Talk0") || triggered(civ->animator, "Talk1"));
  EXPECT_TRUE(agent()->isStopped());
  SpeechManager* speech = SpeechManager::instance;
  EXPECT_TRUE(speech->shown());
  EXPECT_EQ(speech->Text_Speaker->text(), "Civ");
  step(2);
  EXPECT_EQ(pose("Civ"), "Talk");
  // Halfway through the 8 s window: the turn must be finished and the line fully written by now.
  stepSeconds(4.0f);
  EXPECT_EQ(speech->Text_SpeechText->text(), "Only line.");
  EXPECT_LT(glm::length(agent()->velocity()), 0.05f);
  glm::vec3 toHero = glm::normalize(heroPos() - civObject->transform().position());
  glm::vec3 facing = civObject->transform().rotation() * glm::vec3(0, 0, 1);
  // Both directions are flattened to the ground so a height difference does not count. A dot
  // product of 0.95 allows about 18 degrees of error.
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(facing.x, 0, facing.z)), glm::normalize(glm::vec3(toHero.x, 0, toHero.z))), 0.95f);
  // Brings the talk to roughly 7.9 s, just inside the window, where the civilian must still be
  // standing.
  stepSeconds(3.9f);
  EXPECT_LT(glm::length(agent()->velocity()), 0.05f);
  stepSeconds(1.5f);  // the window is over: the next 0.5 s check sends it on
  EXPECT_GT(glm::length(agent()->velocity()), 0.5f);
  EXPECT_EQ(civ->target.get(), target);
}

TEST_F(CivilianTest, AHitCivilianRunsAtFourToFiveMetresASecondAndItsPauseDoesNotSlowItDown) {
  buildCivilian({});
  // The hit lands during the first pause, and no frame is stepped before the checks, so the escape
  // has to set its path and speed within the call itself.
  civ->GetDamage(10, glm::vec3(0.0f));
  EXPECT_EQ(civ->Health, 90);
  EXPECT_TRUE(civ->isEscaping);
  EXPECT_TRUE(civ->hasPath);
  EXPECT_TRUE(triggered(civ->animator, "EscapeNow"));
  // The speed is one of two whole values, nothing in between, which is why exact comparison works
  // here.
  EXPECT_TRUE(agent()->speed == 4.0f || agent()->speed == 5.0f);
  eng::Object* target = civ->target.get();
  civ->GetDamage(10, glm::vec3(0.0f));  // already running: same target
  EXPECT_EQ(civ->target.get(), target);
  stepSeconds(3.1f);  // the pause it was hit in is over: it keeps running
  EXPECT_EQ(civ->target.get(), target);
  EXPECT_GE(agent()->speed, 4.0f);
  ASSERT_TRUE(stepUntil([&] { return !civ->isEscaping; }, 12.0f));
  EXPECT_FALSE(civ->hasPath);
}

TEST_F(CivilianTest, WithAMeleeComponentHalfOfTheSurvivingHitsTurnItHostile) {
  int hostile = 0, fled = 0;
  // A fresh scene with its own seed per round makes the whole series repeatable. About 12 of 24
  // are expected each way; the limits at the end only ask for more than 5, so they catch a
  // lopsided choice, not a small drift.
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    buildCivilian({.canTurnHostile = true}, seed);
    hero->InteractedItem = civObject;  // in reach, with its talk prompt shown
    hud->ShowInteractionText("PRESS E TO TALK");
    civ->GetDamage(10, glm::vec3(0.0f));
    // An enemy has nothing to say: its prompt goes; one that flees may still be talked to.
    EXPECT_EQ(shown("InteractionText"), !civ->turnedHostile());
    if (civ->turnedHostile()) {
      ++hostile;
      auto* m = civObject->getComponent<MeleeEnemyController>();
      EXPECT_TRUE(m->enabled());
      EXPECT_EQ(civObject->tag(), "Enemy");
      EXPECT_EQ(civ->animator->controller()->name(), "Enemy");
      // The civilian component goes away within this frame. From here on the checks use civObject
      // and m, not civ, so turnedHostile() has to be read before the step.
      step(1);
      EXPECT_EQ(civObject->getComponent<CivilianController>(), nullptr);
      EXPECT_EQ(m->status, Status::Idle);
      EXPECT_EQ(m->Health, 60);  // its own health, not the civilian's
    } else {
      ++fled;
      EXPECT_TRUE(civ->isEscaping);
      EXPECT_EQ(civObject->tag(), "Character");
    }
  }
  EXPECT_GT(hostile, 5);
  EXPECT_GT(fled, 5);
}

TEST_F(CivilianTest, APendingWalkEndsForTheDeadTheAgentlessAndTheHostile) {
  // 0 is killed, 1 has its agent switched off, 2 has turned hostile. Each happens while the first
  // pause is still running.
  for (int why = 0; why < 3; ++why) {
    SCOPED_TRACE(why);
    std::uint64_t seed = 7;
    if (why == 2) {
      // Tries seeds until one turns it hostile; 1 damage leaves it alive. The assertion after the
      // loop catches a run in which no seed did.
      for (seed = 1; seed < 40; ++seed) {
        buildCivilian({.canTurnHostile = true}, seed);
        // The hit comes during the first pause, before the walk picks a target.
        civ->GetDamage(1, glm::vec3(0.0f));
        if (civ->turnedHostile()) break;
      }
      ASSERT_TRUE(civ->turnedHostile());
    } else {
      buildCivilian({}, seed);
      if (why == 0) civ->GetDamage(1000, glm::vec3(0.0f));
      else agent()->setEnabled(false);
    }
    // Longer than the longest 3 s pause, so the pending walk has had its chance to resume, yet
    // shorter than the 5 s after which a corpse is removed, so civ can still be read in the first
    // two cases.
    stepSeconds(3.5f);
    if (why == 2) {
      EXPECT_EQ(civObject->getComponent<CivilianController>(), nullptr);
    } else {
      EXPECT_FALSE(civ->hasPath);
      EXPECT_FALSE(civ->target);
    }
  }
}

TEST_F(CivilianTest, DeathDropsLootSwitchesCollidersOffAndRemovesItFiveSecondsLater) {
  buildCivilian({.walks = false});
  civ->GetDamage(1000, {0, 1, 0});
  // 1000 damage against 100 health ends at 0, not below.
  EXPECT_EQ(civ->Health, 0);
  EXPECT_TRUE(triggered(civ->animator, "Die"));
  for (auto* c : civObject->getComponents<eng::Collider>()) EXPECT_FALSE(c->enabled());
  EXPECT_EQ(countNamed("Loot_Cash"), 1);
  // A second hit on the corpse must not drop loot again.
  civ->GetDamage(10, {0, 1, 0});
  EXPECT_EQ(countNamed("Loot_Cash"), 1);
  // 4.9 s and then 0.2 s more put the removal between 4.9 and 5.1 s after death.
  stepSeconds(4.9f);
  EXPECT_NE(find("Civ"), nullptr);
  stepSeconds(0.2f);
  EXPECT_EQ(find("Civ"), nullptr);
}

TEST_F(CivilianTest, AnAgentlessCivilianTalksAndKeepsItsRotationWithTheHeroOnItsSpot) {
  buildCivilian({.yaw = 90.0f, .walks = false, .conversations = {}}, 7, {0, 0, 0});
  // On the same spot the direction to the hero has zero length and gives no heading. The 90 degree
  // yaw makes a reset to the default rotation show up.
  civObject->transform().setPosition(heroPos());
  glm::quat r = civObject->transform().rotation();
  civ->SpeakwithHero();
  stepSeconds(1.0f);
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_GT(std::abs(glm::dot(civObject->transform().rotation(), r)), 1.0f - 1e-5f);
  civ->Conversations.clear();  // nothing to say: no panel, no crash
  // Hidden by hand, so that if the panel shows afterwards only the second talk can have opened it.
  SpeechManager::instance->Panel_Speech->setActive(false);
  civ->SpeakwithHero();
  EXPECT_FALSE(SpeechManager::instance->shown());
}

TEST_F(CivilianTest, OnTouchTheInteractButtonTalksAndShowsTheNextLinePicture) {
  buildCivilian({.position = {0, 0, 1.5f}, .walks = false, .conversations = {"Hi."}}, 7, {0, 0, 0}, ControllerType::Mobile);
  // Gives the hero a few frames to pick up the civilian 1.5 m in front of him; the button depends
  // on that.
  step(3);
  ASSERT_EQ(hero->InteractedItem.get(), civObject);
  ASSERT_TRUE(hud->Button_Interact->activeInHierarchy());
  EXPECT_TRUE(eng::Ui::tap("Button_Interact"));
  stepSeconds(0.3f);
  EXPECT_EQ(SpeechManager::instance->Text_SpeechText->text(), "Hi.");
  EXPECT_EQ(hud->Button_Interact->getComponent<eng::Image>()->spriteName(), "nextSprite");
  // 8.3 s after the tap the talk is over, and the button must have its normal picture back.
  stepSeconds(8.0f);
  EXPECT_EQ(hud->Button_Interact->getComponent<eng::Image>()->spriteName(), "interactSprite");
}

TEST_F(CivilianTest, TheHeroTalksThroughTheInteractKey) {
  // The touch test's scene under the default keyboard scheme, where a text prompt takes the
  // button's place.
  buildCivilian({.position = {0, 0, 1.5f}, .walks = false, .conversations = {"Hi."}}, 7, {0, 0, 0});
  step(3);
  ASSERT_EQ(hero->InteractedItem.get(), civObject);
  EXPECT_EQ(hud->InteractionText->text(), "PRESS E TO TALK");
  tapKey("e");
  stepSeconds(0.2f);
  EXPECT_EQ(SpeechManager::instance->Text_SpeechText->text(), "Hi.");
  EXPECT_TRUE(civ->talking());
}

TEST_F(CivilianTest, TheBatHurtsTheCivilianNotTheMeleeBehaviourWaitingBehindIt) {
  bool sawHostile = false, sawRun = false;
  // Stops as soon as both outcomes have been seen; eight seeds without one of them fail the last
  // check.
  for (std::uint64_t seed = 1; seed <= 8 && !(sawHostile && sawRun); ++seed) {
    buildCivilian({.position = {0, 0, 1.5f}, .walks = false, .canTurnHostile = true}, seed, {0, 0, 0});
    step(3);
    ASSERT_EQ(hero->InteractedItem.get(), civObject);
    EXPECT_EQ(hud->InteractionText->text(), "PRESS E TO TALK");
    store().setInt("BaseballBat", 1);
    hero->EquipWeapon(WeaponType::BaseballBat);
    hero->HoldTheWeapon(WeaponType::BaseballBat);
    // Called directly instead of through a swing, so the damage lands at once. No frame may be
    // stepped before the checks below, since a civilian turned hostile loses its component in the
    // next one.
    hero->DamageByBaseBall();
    auto* m = civObject->getComponent<MeleeEnemyController>();
    EXPECT_EQ(civ->Health, 100 - Scenes::kBatDamage);
    EXPECT_EQ(m->Health, 60);  // the melee behaviour keeps its own health either way
    if (civ->turnedHostile()) {
      sawHostile = true;
      EXPECT_EQ(hud->InteractionText->text(), "");  // an enemy is not talked to
    } else {
      sawRun = true;
      // When it flees, the melee behaviour must not have been woken by the hit.
      EXPECT_EQ(m->status, Status::Idle);
    }
  }
  EXPECT_TRUE(sawHostile && sawRun);
}
