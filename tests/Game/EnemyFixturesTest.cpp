// The test city's people as scripts and tests know them: every fixture by name with its tag,
// components and settings, the escape hook on Enemy_Patrol, and the characters, cityPoints and
// speech sections of the state report.
#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/CharacterSections.h"
#include "Game/Scripts/ScriptedPlay/CityPointSections.h"
#include "Game/Scripts/ScriptedPlay/SpeechSections.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/CivilianController.h"
#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "Game/VeltramSystem/Scripts/ShooterEnemyController.h"
#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "scenes/LaunchSettings.h"
#include "Game/Clips/GameClips.h"
#include "engine/audio/Audio.h"
#include "scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

using namespace VeltramSystem;

namespace {

// Loads the whole test city with its test hooks on, lets it run three steps, and then checks the
// named people, points and report sections against the values scripts rely on. Objects are found
// by name through comp, which pairs the lookup with a component type. The hook setting is shared
// beyond one test, so it is raised before the city is built and lowered again in TearDown. The
// last test also changes the city, by a talk and a kill, before it reads the report.
struct EnemyFixturesTest : eng::test::SceneFixture {
  void SetUp() override {
    Clips::LoadGameClips();
    eng::Audio::reset();
    Scenes::LaunchSettings::current().testHooks = true;
    load([](eng::Scene& s) { Scenes::BuildTestCity(s, ""); }, "TestCity");
    step(3);
  }
  void TearDown() override { Scenes::LaunchSettings::current().testHooks = false; }
  template <class T>
  T* comp(const char* name) const {
    // A missing object and a missing component both give null, so callers that go on to use the
    // result must check it first.
    eng::Object* o = find(name);
    return o ? o->getComponent<T>() : nullptr;
  }
};

}  // namespace

TEST_F(EnemyFixturesTest, EnemiesCarryTheirSettings) {
  struct Case {
    const char* name;
    int health;
    float range;
    bool patroller;
  };
  // Enemy_Patrol differs from Enemy_Patrol25 in range alone, 5 m against 25 m, and Enemy_Weak
  // stands out by its 10 health.
  for (Case c : {Case{"Enemy_Idle", 40, 25, false}, Case{"Enemy_Patrol", 40, 5, true}, Case{"Enemy_Patrol25", 40, 25, true},
                 Case{"Enemy_Weak", 10, 25, false}, Case{"Enemy_Pair_1", 40, 25, false}, Case{"Enemy_Pair_2", 40, 25, false}}) {
    SCOPED_TRACE(c.name);
    auto* m = comp<MeleeEnemyController>(c.name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().tag(), "Enemy");
    EXPECT_EQ(m->Health, c.health);
    EXPECT_EQ(m->damagePower, 5);
    EXPECT_EQ(m->RealizeRange, c.range);
    EXPECT_EQ(m->isPatroller, c.patroller);
    // Three steps have run by now, so this also shows that nobody has noticed the hero at the
    // start, not even those with a 25 m range.
    EXPECT_EQ(m->status, Status::Idle);
    EXPECT_EQ(m->stoppingDistance(), 1.5f);
    ASSERT_NE(m->gains, nullptr);
    EXPECT_EQ(m->gains->gainables.size(), 1u);
    EXPECT_TRUE(m->BloodParticle);
  }
  auto* patrol = comp<MeleeEnemyController>("Enemy_Patrol");
  // The size is asserted before the first point is read, since indexing a shorter list would be
  // undefined.
  ASSERT_EQ(patrol->Patrolling_Points.size(), 2u);
  EXPECT_EQ(patrol->Patrolling_Points[0]->name(), "PP_1");
  EXPECT_NEAR(glm::distance(find("PP_1")->transform().position(), find("PP_2")->transform().position()), 20.0f, 1e-4f);
  glm::vec3 start = find("Pair_Start")->transform().position();
  // Both members of the pair stand about 3 m from Pair_Start, well inside their 25 m range, so a
  // hero placed there is near both at once.
  EXPECT_NEAR(glm::distance(find("Enemy_Pair_1")->transform().position(), start), 3.0f, 0.2f);
  EXPECT_NEAR(glm::distance(find("Enemy_Pair_2")->transform().position(), start), 3.0f, 0.2f);

  auto* sh = comp<ShooterEnemyController>("Shooter_A");
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(sh->Range, 20.0f);
  EXPECT_EQ(sh->Health, 30);
  EXPECT_EQ(sh->damagePower, 5);
  EXPECT_TRUE(sh->bulletStartPoint);
  EXPECT_TRUE(sh->bulletPrefab);
  EXPECT_NE(sh->Charactercollider, nullptr);
  EXPECT_NE(sh->gains, nullptr);

  // The hook that has no input: Enemy_Patrol runs to a patrol point at twice its speed.
  EXPECT_TRUE(eng::Ui::click("Test_EnemyEscape"));
  // Gives the click time to take effect before the status is read.
  step(2);
  EXPECT_EQ(patrol->status, Status::Escaping);
  // The doubling is applied to the agent, while the enemy's own speed field stays the base value
  // that the comparison uses.
  EXPECT_FLOAT_EQ(patrol->agent->speed, 2.0f * patrol->speed);
}

TEST_F(EnemyFixturesTest, CiviliansAndCityPointsCarryTheirSettings) {
  // These civilians have one collider and neither an agent nor a melee component, so they have no
  // means of walking off and no hostile behaviour to switch to. That keeps them where a script
  // expects them.
  for (const char* name : {"Civ_Static_A", "Civ_Static_B", "Civ_Static_14", "Civ_Static_16", "Civ_Static_W1", "Civ_Static_W2"}) {
    SCOPED_TRACE(name);
    eng::Object* o = find(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), "Character");
    EXPECT_EQ(o->getComponents<eng::Collider>().size(), 1u);
    EXPECT_EQ(o->getComponent<eng::NavMeshAgent>(), nullptr);
    EXPECT_EQ(o->getComponent<MeleeEnemyController>(), nullptr);
    EXPECT_EQ(o->getComponent<CivilianController>()->Health, 100);
  }
  // Keeps this civilian within 5 m of the spot that scripts use for a blast.
  EXPECT_LT(glm::distance(find("Civ_Static_14")->transform().position(), find("Spot_Blast")->transform().position()), 5.0f);
  auto* walker = comp<CivilianController>("Civ_Walker");
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(walker->agent, nullptr);
  EXPECT_EQ(walker->Conversations.size(), 3u);
  EXPECT_TRUE(walker->audioSource->clip());
  EXPECT_EQ(comp<MeleeEnemyController>("Civ_Runner"), nullptr);
  EXPECT_EQ(comp<CivilianController>("Civ_Talk1")->Conversations.at(0).size(), 100u);
  // The voice clip is 10 s long, which is longer than the 8 s talk.
  EXPECT_NEAR(comp<CivilianController>("Civ_Long")->audioSource->clip()->length(), 10.0f, 0.01f);
  EXPECT_FALSE(comp<CivilianController>("Civ_Mute")->audioSource->clip());
  EXPECT_EQ(comp<CivilianController>("Civ_Empty")->Conversations, std::vector<std::string>{""});
  // Index 0 stands for the name without a number, and 1 to 10 add a suffix. The numbered ones each
  // have a Civ_Plain counterpart without the melee component, so the two groups can be compared
  // under the same hits.
  for (int i = 0; i <= 10; ++i) {
    std::string hostile = i ? "Civ_Hostile_" + std::to_string(i) : "Civ_Hostile";
    SCOPED_TRACE(hostile);
    auto* m = comp<MeleeEnemyController>(hostile.c_str());
    ASSERT_NE(m, nullptr);
    // The melee behaviour is present from the start but switched off, waiting for the civilian to
    // turn hostile. The animator controller it changes to must be set beforehand as well.
    EXPECT_FALSE(m->enabled());
    EXPECT_TRUE(comp<CivilianController>(hostile.c_str())->EnemyNPCAnimatorController);
    if (i) {
      EXPECT_EQ(comp<MeleeEnemyController>(("Civ_Plain_" + std::to_string(i)).c_str()), nullptr);
    }
  }
  CityPointsManager* points = CityPointsManager::Instance;
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->object().name(), "CityPoints_Test");
  // Both sizes are asserted because the checks below index into the lists, up to the third spawn
  // point.
  ASSERT_EQ(points->SpawnPoints.size(), 3u);
  ASSERT_EQ(points->TargetPoints.size(), 3u);
  EXPECT_EQ(points->SpawnPoints[2]->name(), "SP_3");
  EXPECT_EQ(points->TargetPoints[0]->name(), "TP_1");
  // Every target lies within 8 s at 4 m/s of every spawn point (Civ_Runner's escape).
  for (const auto& s : points->SpawnPoints)
    for (const auto& t : points->TargetPoints)
      EXPECT_LT(glm::distance(s->transform().position(), t->transform().position()), 30.0f);
}

TEST_F(EnemyFixturesTest, ReportSectionsCarryTheNamesScriptsRead) {
  // The sections are installed before the report is built, so that characters, cityPoints and
  // speech are part of it.
  ScriptedPlay::InstallCharacterSections();
  ScriptedPlay::InstallCityPointSections();
  ScriptedPlay::InstallSpeechSections();
  comp<CivilianController>("Civ_Talk2")->SpeakwithHero();
  // A hit of 100 against 10 health kills at once. The talk and the death both come before the
  // half-second wait, so one report can show the spoken line, the Died status and the blood.
  comp<MeleeEnemyController>("Enemy_Weak")->GetDamage(100, glm::vec3(0.0f));
  stepSeconds(0.5f);
  ScriptedPlay::Json s = ScriptedPlay::StateReport::build(true);
  const auto& c = s["characters"];
  EXPECT_EQ(c["Enemy_Idle"]["status"], "Idle");
  EXPECT_EQ(c["Enemy_Idle"]["agent"]["stoppingDistance"], 1.5f);
  EXPECT_EQ(c["Enemy_Weak"]["status"], "Died");
  // The history is in order of time, so the latest status is at its end.
  EXPECT_EQ(c["Enemy_Weak"]["statusHistory"].back()["status"], "Died");
  EXPECT_EQ(c["Shooter_A"]["anim"]["bools"]["AttackReady"], false);
  EXPECT_EQ(c["Civ_Hostile"]["components"]["melee"]["enabled"], false);
  EXPECT_EQ(c["Civ_Hostile"]["components"]["civilian"], true);
  EXPECT_EQ(c["Civ_Plain_1"]["tag"], "Character");
  EXPECT_TRUE(c["Civ_Walker"]["lastTimeSpeaking"].is_number());
  EXPECT_EQ(s["speech"]["speaker"], "Civ_Talk2");
  EXPECT_EQ(s["speech"]["text"], "Hello there!");
  EXPECT_EQ(s["cityPoints"]["spawnPoints"].size(), 3u);
  ASSERT_EQ(s["effects"]["blood"].size(), 1u);  // Enemy_Weak's, 1 m above it
  EXPECT_NEAR(s["effects"]["blood"][0]["position"][1].get<float>(), find("Enemy_Weak")->transform().position().y + 1.0f, 1e-4f);
  // With the half second above, 5.5 s have passed since the death, and the body has been removed.
  stepSeconds(5.0f);
  // This assignment replaces the contents that c refers to, so c must not be used from here on;
  // the checks below index s again.
  s = ScriptedPlay::StateReport::build(true);
  // Compares the whole entry, so a removed character must report exists as false and nothing else.
  EXPECT_EQ(s["characters"]["Enemy_Weak"], (ScriptedPlay::Json{{"exists", false}}));
  // The starting Idle status is not recorded as a change, so an enemy that has done nothing so far
  // has an empty history.
  EXPECT_TRUE(s["characters"]["Enemy_Pair_1"]["statusHistory"].empty());
}
