// Shooter enemies: noticing strictly inside Range yet firing out to it once engaged, the gun
// raised on the first decision and about seven in ten later decisions firing real bullets
// aimed around the hero that hurt him, standing down when he dies, hit reactions, death with
// loot and removal; and a shooter killed during its flinch stays dead.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "PeopleFixture.h"
#include "engine/physics/RigidBody.h"

using namespace VeltramSystem;

namespace {

struct ShooterTest : gametest::PeopleFixture {
  ShooterEnemyController* sh = nullptr;
  eng::Object* shObject = nullptr;

  void buildShooter(glm::vec3 at, std::uint64_t seed = 7) {
    buildPeople([at](eng::Scene& s) { Scenes::BuildShooter(s, {.name = "Shooter", .position = at, .yaw = 180.0f}); },
                {0, 0, 0}, seed);
    sh = shooter("Shooter");
    shObject = find("Shooter");
  }
};

}  // namespace

TEST_F(ShooterTest, NoticesOnlyStrictlyInsideItsRangeButFiresOutToIt) {
  buildShooter({0, 0, 45});
  placeHero({0, 0, 25});  // exactly Range (20) away
  stepSeconds(1.0f);
  EXPECT_EQ(sh->status, Status::Idle);
  placeHero({0, 0, 25.2f});
  ASSERT_TRUE(stepUntil([&] { return sh->status == Status::Realizing; }, 0.3f));
  ASSERT_TRUE(stepUntil([&] { return sh->status == Status::Hitting; }, 1.6f));
  placeHero({0, 0, 25});  // engaged: at exactly Range it keeps shooting
  int shots = sh->shotsFired;
  stepSeconds(8.0f);
  EXPECT_EQ(sh->status, Status::Hitting);
  EXPECT_GT(sh->shotsFired, shots);
  placeHero({0, 0, 20});  // beyond Range: the next decision stands down
  stepSeconds(2.0f);
  EXPECT_EQ(sh->status, Status::Idle);
  EXPECT_FALSE(sh->anim->getBool("AttackReady"));
  EXPECT_TRUE(triggered(sh->anim, "ReturnToIdle"));
}

TEST_F(ShooterTest, RaisesItsGunFirstThenFiresSevenInTenAroundTheHero) {
  buildShooter({0, 0, 12});
  hero->Health = 100000;  // he must live through the whole volley
  ASSERT_TRUE(stepUntil([&] { return sh->status == Status::Hitting; }, 2.5f));
  ASSERT_TRUE(stepUntil([&] { return sh->anim->getBool("AttackReady"); }, 2.0f));
  EXPECT_EQ(sh->shotsFired, 0);  // no shot on the decision that raised the gun
  step(2);
  EXPECT_EQ(pose("Shooter"), "Aim");
  float raisedAt = eng::Time::time();
  BulletScript::recent().clear();
  stepSeconds(sh->attackPeriod * 0.9f);
  EXPECT_EQ(sh->shotsFired, 0);

  // Each bullet is looked at in the frame it was fired, before it hits anything.
  int enemyBullets = 0;
  while (eng::Time::time() < raisedAt + 200.0f * sh->attackPeriod) {
    step(1);
    glm::vec3 h = heroPos();
    for (const auto& b : BulletScript::recent()) {
      if (!b) continue;
      ASSERT_TRUE(b->isEnemyBullet);
      EXPECT_EQ(b->damagePower, 5);
      ASSERT_TRUE(b->aimPoint.has_value());
      glm::vec3 d = *b->aimPoint - h;
      EXPECT_LE(std::abs(d.x), 0.5f + 1e-3f);
      EXPECT_LE(std::abs(d.z), 0.5f + 1e-3f);
      EXPECT_GE(d.y, -0.05f);
      EXPECT_LE(d.y, 1.55f);
      EXPECT_NEAR(glm::length(b->initialVelocity), 40.0f, 0.01f);  // 40 N·s on 1 kg
      ++enemyBullets;
    }
    BulletScript::recent().clear();
  }
  float rate = float(sh->shotsFired) / 200.0f;
  EXPECT_GT(rate, 0.58f);
  EXPECT_LT(rate, 0.82f);
  EXPECT_EQ(enemyBullets, sh->shotsFired);
  EXPECT_GT(enemyBullets, 0);
  EXPECT_LT(hero->Health, 100000);  // real bullets reached him
  EXPECT_FALSE(RecentBlood().empty());
}

TEST_F(ShooterTest, StandsDownWhenTheHeroDies) {
  buildShooter({0, 0, 12});
  ASSERT_TRUE(stepUntil([&] { return sh->status == Status::Hitting; }, 2.5f));
  hero->GetDamagePlayer(1000);
  ASSERT_TRUE(stepUntil([&] { return sh->status == Status::Idle; }, 0.3f));
  int shots = sh->shotsFired;
  stepSeconds(3.0f);
  EXPECT_EQ(sh->shotsFired, shots);
}

TEST_F(ShooterTest, HurtWhileIdleItEngagesWithoutTheAlert) {
  buildShooter({0, 0, 40});
  sh->GetDamage(5, glm::vec3(0.0f));
  EXPECT_EQ(sh->status, Status::Hitting);
  EXPECT_EQ(sh->target.get(), heroObject);
  EXPECT_EQ(sh->Health, 25);
}

TEST_F(ShooterTest, DeadItNeverActsAgainEvenWhenKilledDuringItsFlinch) {
  // Seeds until a hit draws the 1-in-5 flinch; the kill then lands inside its 0.1 s.
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    buildShooter({0, 0, 10}, seed);
    sh->GetDamage(1, glm::vec3(0.0f));
    if (!sh->gettingHit) continue;
    sh->GetDamage(1000, {0, 1, 10});
    EXPECT_EQ(sh->status, Status::Died);
    EXPECT_EQ(sh->Health, 0);
    EXPECT_EQ(shObject->getComponent<eng::RigidBody>(), nullptr);
    EXPECT_EQ(sh->Charactercollider, nullptr);
    EXPECT_EQ(countNamed("Loot_Cash"), 1);
    glm::quat r = shObject->transform().rotation();
    placeHero({5, 0, 5});
    stepSeconds(4.0f);
    EXPECT_EQ(sh->status, Status::Died);
    EXPECT_EQ(sh->shotsFired, 0);
    EXPECT_GT(std::abs(glm::dot(shObject->transform().rotation(), r)), 1.0f - 1e-5f);
    stepSeconds(1.1f);
    EXPECT_EQ(find("Shooter"), nullptr);
    return;
  }
  FAIL() << "no seed drew the flinch";
}
