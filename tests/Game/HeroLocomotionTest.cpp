#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace gametest;
using namespace VeltramSystem;

struct HeroLocomotionTest : HeroFixture {};

TEST_F(HeroLocomotionTest, WalksAndSprintsAlongTheCameraYawAndStopsAtOnce) {
  build();
  EXPECT_TRUE(loco->Grounded);
  keyDown("w");
  stepSeconds(1.0f);
  EXPECT_NEAR(loco->_speed, 2.0f, 0.01f);
  glm::vec3 p0 = heroPos();
  stepSeconds(1.0f);
  glm::vec3 d = heroPos() - p0;
  EXPECT_NEAR(d.z, 2.0f, 0.1f);  // camera yaw 0: W walks along +Z
  EXPECT_NEAR(d.x, 0.0f, 0.05f);
  keyDown("leftShift");
  stepSeconds(0.5f);
  EXPECT_NEAR(loco->_speed, 5.335f, 0.01f);
  keyUp("w");
  step();
  EXPECT_EQ(loco->_speed, 0.0f);             // no input: speed drops in the same frame
  EXPECT_GT(loco->_animationBlend, 1.0f);    // while the blend decays smoothly
  keyDown("d");
  stepSeconds(1.0f);
  EXPECT_NEAR(heroObject->transform().eulerAngles().y, 90.0f, 2.0f);  // turned toward +X
}

TEST_F(HeroLocomotionTest, StandingStillIssuesNoMoveAndJumpTimeoutHolds) {
  build();
  loco->controllerMoves = 0;
  step(30);
  EXPECT_EQ(loco->controllerMoves, 0);

  tapKey("space");
  EXPECT_GT(heroPos().y, 0.05f);
  float first = loco->LastJumpTime;
  EXPECT_GT(first, 0.0f);
  bool jumpTrigger = false;
  for (const auto& t : hero->Animator->triggerRecord()) jumpTrigger = jumpTrigger || t.name == "Jump";
  EXPECT_TRUE(jumpTrigger);
  stepUntil([&] { return loco->Grounded && loco->_verticalVelocity <= 0; }, 3.0f);
  // Landed again after ~0.8 s: a super jump right away does not start the jump wait...
  loco->JumpInAirNow();
  EXPECT_EQ(loco->LastJumpTime, first);
  EXPECT_NEAR(loco->_verticalVelocity, 6.0f, 1e-3f);
}

TEST_F(HeroLocomotionTest, AJumpSoonerThanTheTimeoutIsRefused) {
  build();
  loco->JumpNow();
  float t = loco->LastJumpTime;
  // Pretend the hero is on the ground again 0.3 s later.
  stepSeconds(0.3f);
  loco->Grounded = true;
  loco->JumpNow();
  EXPECT_EQ(loco->LastJumpTime, t);
}

TEST_F(HeroLocomotionTest, WaterEntryFloatsAndExitStopsSwimming) {
  build({0, 0, 0}, [](eng::Scene& s) {
    addBox(s, "Pool", {0, -1.0f, 6.0f}, {6, 3, 4}, Layers::Water, true, "Water");
    // A floor under the pool so the hero has somewhere to walk out.
  });
  keyDown("w");
  stepUntil([&] { return loco->isSwimming; }, 5.0f);
  ASSERT_TRUE(loco->isSwimming);
  EXPECT_TRUE(hero->Animator->getBool("Swim"));
  EXPECT_TRUE(soundStarted("swim"));
  // One swimming loop, not the game audio's and the hero's own at once.
  auto swimLoops = [] {
    int n = 0;
    for (const auto& o : eng::World::current().objects())
      for (auto* a : o->getComponents<eng::AudioSource>()) n += a->isPlaying() && a->clip() && a->clip()->name == "swim";
    return n;
  };
  step(2);
  EXPECT_EQ(swimLoops(), 1);
  stepSeconds(0.5f);
  EXPECT_GE(heroPos().y, -1.0f - 0.75f - 1e-3f);  // never deeper than 0.75 below the volume's origin
  stepUntil([&] { return !loco->isSwimming; }, 6.0f);
  EXPECT_FALSE(loco->isSwimming);
  EXPECT_FALSE(hero->Animator->getBool("Swim"));
  step(2);
  EXPECT_EQ(swimLoops(), 0);
}

TEST_F(HeroLocomotionTest, NoWaterSwimWhileTheBodyIsHidden) {
  build({0, 0, 0}, [](eng::Scene& s) { addBox(s, "Pool", {0, 0, 3.0f}, {6, 3, 4}, Layers::Water, true, "Water"); });
  hero->bodyVisual->setActive(false);
  keyDown("w");
  stepSeconds(2.0f);
  EXPECT_FALSE(loco->isSwimming);
}
