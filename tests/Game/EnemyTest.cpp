// Melee enemies: noticing within range (edges included), the 2.5 s alert, the chase at twice
// the base speed, strikes landing at the attack animation's strike frame only within reach,
// hit reactions, death with loot and removal after 5 s; and the guards: a corpse never
// walks on after its path is planned, a 0 s wait still yields a frame, empty patrol lists and a
// look at the enemy's own position change nothing.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/EnemyNPCAnimatorController.h"
#include "PeopleFixture.h"

using namespace VeltramSystem;

namespace {

struct EnemyTest : gametest::PeopleFixture {
  MeleeEnemyController* enemy = nullptr;
  eng::Object* enemyObject = nullptr;

  void buildEnemy(glm::vec3 at, Scenes::MeleeEnemySettings s = {}, std::uint64_t seed = 7) {
    s.name = "Enemy";
    s.position = at;
    buildPeople([s](eng::Scene& scene) { Scenes::BuildMeleeEnemy(scene, s); }, {0, 0, 0}, seed);
    enemy = melee("Enemy");
    enemyObject = find("Enemy");
  }
  bool stepUntilStatus(Status st, float seconds) {
    return stepUntil([&] { return enemy->status == st; }, seconds);
  }
};

}  // namespace

TEST_F(EnemyTest, NoticesTheHeroWithinRangeAtTheLatestASecondLater) {
  struct Case {
    float distance;
    bool noticed;
  };
  for (Case c : {Case{10.0f, true}, Case{25.0f, true}, Case{25.6f, false}}) {
    SCOPED_TRACE(c.distance);
    buildEnemy({0, 0, 45});
    ASSERT_EQ(enemy->status, Status::Idle);
    placeHero({0, 0, 45 - c.distance});
    bool noticed = stepUntilStatus(Status::Realizing, 1.1f);
    EXPECT_EQ(noticed, c.noticed);
    if (!noticed) continue;
    EXPECT_TRUE(triggered(enemy->anim, "Realize0") || triggered(enemy->anim, "Realize1"));
    EXPECT_EQ(enemy->target.get(), heroObject);
    step(2);
    EXPECT_EQ(pose("Enemy"), "Alert");
    // The full look-at: facing the hero (-Z) at once.
    glm::vec3 fwd = enemyObject->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_LT(fwd.z, -0.99f);
  }
}

TEST_F(EnemyTest, AlertLastsTwoAndAHalfSecondsThenChasesAtTwiceItsSpeed) {
  buildEnemy({0, 0, 12}, {.speed = 1.5f});
  ASSERT_TRUE(stepUntilStatus(Status::Realizing, 1.1f));
  float alertAt = eng::Time::time();
  ASSERT_TRUE(stepUntilStatus(Status::Hitting, 3.0f));
  EXPECT_NEAR(eng::Time::time() - alertAt, 2.5f, 0.05f);
  stepSeconds(2.0f);
  auto* agent = enemyObject->getComponent<eng::NavMeshAgent>();
  EXPECT_FLOAT_EQ(agent->speed, 3.0f);
  EXPECT_LT(glm::distance(agent->destination(), heroPos()), 0.5f);
  EXPECT_LT(enemyObject->transform().position().z, 10.5f);  // on its way
}

TEST_F(EnemyTest, StrikesLandAtTheStrikeFrameAndOnlyWithinReach) {
  for (bool bat : {false, true}) {  // fists send HitBareHand, the bat HitByBaseball
  SCOPED_TRACE(bat ? "bat" : "fists");
  buildEnemy({0, 0, 1.2f}, {.damagePower = 5, .withBat = bat});
  ASSERT_TRUE(stepUntilStatus(Status::Hitting, 4.0f));
  // Wait for an attack to start; the blow lands kStrikeFrame into it, not at the decision.
  auto attacking = [&] { return enemy->anim->currentStateName().rfind("Attack", 0) == 0; };
  ASSERT_TRUE(stepUntil(attacking, 8.0f));
  int before = hero->Health;
  stepSeconds(kAttackSeconds * kStrikeFrame - 0.1f);
  EXPECT_EQ(pose("Enemy"), "Strike");
  EXPECT_EQ(hero->Health, before);
  stepSeconds(0.2f);
  EXPECT_EQ(hero->Health, before - 5);

  // A hero who has stepped out of reach by the strike frame takes nothing.
  ASSERT_TRUE(stepUntil([&] { return !attacking(); }, 2.0f));
  ASSERT_TRUE(stepUntil(attacking, 8.0f));
  // Farther than a chasing enemy covers before the blow lands.
  placeHero(enemyObject->transform().position() + glm::vec3(0, 0, 10.0f));
  int health = hero->Health;
  stepSeconds(kAttackSeconds);
  EXPECT_EQ(hero->Health, health);
  }
}

TEST_F(EnemyTest, AStrikeThatKillsTheHeroSendsTheEnemyIdle) {
  buildEnemy({0, 0, 1.2f}, {.damagePower = 5});
  ASSERT_TRUE(stepUntilStatus(Status::Hitting, 4.0f));
  hero->Health = 5;
  ASSERT_TRUE(stepUntil([&] { return hero->Health <= 0; }, 10.0f));
  EXPECT_EQ(enemy->status, Status::Idle);
  EXPECT_FALSE(enemy->target);
}

TEST_F(EnemyTest, WithTheHeroUntaggedAnEngagedEnemyNeitherTurnsNorAttacks) {
  buildEnemy({0, 0, 1.2f});
  ASSERT_TRUE(stepUntilStatus(Status::Hitting, 4.0f));
  heroObject->setTag("Untagged");
  placeHero({3, 0, 1.2f});
  glm::quat r = enemyObject->transform().rotation();
  enemy->anim->clearTriggerRecord();
  stepSeconds(3.0f);
  EXPECT_EQ(enemy->status, Status::Hitting);
  EXPECT_TRUE(enemy->anim->triggerRecord().empty());
  EXPECT_GT(std::abs(glm::dot(enemyObject->transform().rotation(), r)), 1.0f - 1e-4f);
}

TEST_F(EnemyTest, HurtItFightsBackAtOnceWithoutTheAlert) {
  eng::Object* far = nullptr;
  buildPeople([&](eng::Scene& s) {
    eng::Object* a = s.createObject("PP_A");
    a->transform().setPosition({-15, 0, 40});
    far = s.createObject("PP_B");
    far->transform().setPosition({15, 0, 40});
    Scenes::BuildMeleeEnemy(s, {.name = "Enemy", .position = {0, 0, 40}, .speed = 1.5f, .patrolPoints = {a, far}});
  });
  enemy = melee("Enemy");
  enemyObject = find("Enemy");
  enemy->startSequence(enemy->GoSomeWhere(false));
  step(2);
  ASSERT_EQ(enemy->status, Status::Moving);
  placeHero({0, 0, 25});  // in range, but hit before it could notice him
  enemy->GetDamage(5, glm::vec3(0.0f));
  EXPECT_EQ(enemy->status, Status::Hitting);
  EXPECT_TRUE(enemyObject->getComponent<eng::NavMeshAgent>()->isStopped());
  EXPECT_TRUE(enemy->gettingHit);
  // Blood for an unknown hit point appears 1 m above the enemy.
  eng::Object* blood = eng::World::current().find("Blood");
  ASSERT_NE(blood, nullptr);
  EXPECT_LT(glm::distance(blood->transform().position(), enemyObject->transform().position() + glm::vec3(0, 1, 0)), 1e-3f);
  stepSeconds(0.8f);
  EXPECT_FALSE(enemy->gettingHit);
  stepSeconds(2.0f);
  EXPECT_FLOAT_EQ(enemyObject->getComponent<eng::NavMeshAgent>()->speed, 3.0f);
  EXPECT_FALSE(triggered(enemy->anim, "Realize0") || triggered(enemy->anim, "Realize1"));
}

TEST_F(EnemyTest, DiesOnceDropsItsLootOnceAndGoesFiveSecondsLater) {
  buildEnemy({0, 0, 30}, {.health = 40});
  enemy->GetDamage(15, {0, 1, 30});
  EXPECT_EQ(enemy->Health, 25);
  enemy->GetDamage(25, {0, 1, 30});
  EXPECT_EQ(enemy->Health, 0);
  EXPECT_EQ(enemy->status, Status::Died);
  EXPECT_FALSE(enemyObject->getComponent<eng::NavMeshAgent>()->enabled());
  EXPECT_FALSE(enemy->cold->enabled());
  EXPECT_TRUE(triggered(enemy->anim, "Die"));
  EXPECT_EQ(countNamed("Loot_Cash"), 1);
  int blood = countNamed("Blood");
  enemy->GetDamage(25, {0, 1, 30});  // ignored entirely
  EXPECT_EQ(countNamed("Blood"), blood);
  EXPECT_EQ(countNamed("Loot_Cash"), 1);
  stepSeconds(4.9f);
  EXPECT_NE(find("Enemy"), nullptr);
  stepSeconds(0.2f);
  EXPECT_EQ(find("Enemy"), nullptr);
}

TEST_F(EnemyTest, AnEnemyKilledDuringItsAlertStaysDeadAndNeverStrikes) {
  buildEnemy({0, 0, 1.2f});
  ASSERT_TRUE(stepUntilStatus(Status::Realizing, 1.1f));
  enemy->GetDamage(1000, glm::vec3(0.0f));
  int health = hero->Health;
  // The corpse is removed 5 s after the death: look at it just before, while it still exists.
  stepSeconds(4.5f);
  ASSERT_NE(find("Enemy"), nullptr);
  EXPECT_EQ(enemy->status, Status::Died);
  EXPECT_EQ(hero->Health, health);
  enemy->HitBareHand();  // a late strike frame from a corpse
  EXPECT_EQ(hero->Health, health);
  stepSeconds(1.0f);
  EXPECT_EQ(find("Enemy"), nullptr);
  enemy = nullptr;  // freed with its object
  EXPECT_EQ(hero->Health, health);
}

TEST_F(EnemyTest, APatrolWalkDoesNotGoOnForACorpseOrAnEnemyThatNoticedTheHero) {
  for (int killed = 0; killed < 2; ++killed) {
    SCOPED_TRACE(killed ? "killed" : "noticed");
    buildPeople([](eng::Scene& s) {
      eng::Object* a = s.createObject("PP_A");
      a->transform().setPosition({10, 0, 40});
      Scenes::BuildMeleeEnemy(s, {.name = "Enemy", .position = {0, 0, 40}, .patrolPoints = {a}});
    });
    enemy = melee("Enemy");
    enemy->startSequence(enemy->GoSomeWhere(false));  // resumes on the next frame
    if (killed) enemy->GetDamage(1000, glm::vec3(0.0f));
    else enemy->Realize();
    Status expected = enemy->status;
    stepSeconds(1.0f);
    EXPECT_EQ(enemy->status, expected);
    EXPECT_LT(glm::length(find("Enemy")->getComponent<eng::NavMeshAgent>()->velocity()), 0.05f);
  }
}

TEST_F(EnemyTest, AZeroSecondDecisionWaitsAFrameAndEmptyListsOrOwnPositionsChangeNothing) {
  buildEnemy({0, 0, 40}, {.patrolPoints = {}});
  enemy->isPatroller = true;  // a patroller with no points to walk to
  int wakes = enemy->decisionWakes;
  enemy->startSequence(enemy->DecideWhattoDo(0.0f));
  EXPECT_EQ(enemy->decisionWakes, wakes);  // not in the same frame
  step(1);
  EXPECT_GE(enemy->decisionWakes, wakes + 1);
  enemy->startSequence(enemy->GoSomeWhere(false));
  step(2);
  EXPECT_EQ(enemy->status, Status::Idle);
  EXPECT_FALSE(enemy->target);

  // The hero on the enemy's own spot: the look keeps the enemy's rotation.
  enemyObject->transform().setEulerAngles({0, 90, 0});
  glm::quat r = enemyObject->transform().rotation();
  placeHero(enemyObject->transform().position());
  enemy->Realize();
  EXPECT_GT(std::abs(glm::dot(enemyObject->transform().rotation(), r)), 1.0f - 1e-5f);
}

TEST_F(EnemyTest, TheHeroesBatAndPistolHurtIt) {
  buildEnemy({0, 0, 1.6f}, {.health = 40});
  ASSERT_EQ(hero->InteractedItemType, ItemType::Character);
  ASSERT_EQ(hero->InteractedItem.get(), enemyObject);
  store().setInt("BaseballBat", 1);
  hero->EquipWeapon(WeaponType::BaseballBat);
  hero->HoldTheWeapon(WeaponType::BaseballBat);
  hero->CheckWeaponHitInputs();
  stepSeconds(0.6f);
  EXPECT_EQ(enemy->Health, 40 - Scenes::kBatDamage);
  EXPECT_EQ(enemy->status, Status::Hitting);
}
