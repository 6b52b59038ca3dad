// The helicopter: its flight laws, the keyboard motor, boarding and leaving, crashes.
#include <algorithm>
#include <cmath>

#include "AircraftFixture.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"

namespace {

using namespace gametest;
using VeltramSystem::HelicopterController;

struct HeliTest : AircraftFixture {
  HelicopterController* h = nullptr;
  eng::RigidBody* body = nullptr;

  void buildHeli(VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse,
                 std::function<void(eng::Scene&)> extra = {}) {
    buildAir([=](eng::Scene& s) {
      Scenes::BuildHelicopter(s, "Heli_Test", {0, 0, 10}, 0.0f);
      if (extra) extra(s);
    }, scheme);
    h = heli("Heli_Test");
    body = h->HelicopterModel.get();
  }
  // Boarded with the motor slider at `power`.
  void flyWith(float power) {
    board(h);
    propeller().setValue(power);
  }
};

TEST(HeliLaws, LiftFadesLinearlyToTheEffectiveHeightAndNeverDividesByZero) {
  struct Case { float engine, height, h, lift; };
  for (Case c : {Case{15, 150, 0, 15}, Case{15, 150, 75, 7.5f}, Case{15, 150, 150, 0}, Case{15, 150, 400, 0},
                 Case{15, 150, -5, 15}, Case{15, 0, 0, 0}, Case{15, 0, 10, 0}, Case{15, -20, 5, 0}}) {
    float lift = HelicopterController::LiftAt(c.engine, c.height, c.h);
    EXPECT_TRUE(std::isfinite(lift));
    EXPECT_NEAR(lift, c.lift, 1e-4f) << c.height << " at " << c.h;
  }
  // With the default gravity the motor at 150 balances the weight at 150 - 98.1 = 51.9 m.
  EXPECT_NEAR(HelicopterController::LiftAt(15.0f, 150.0f, 51.9f), 9.81f, 1e-3f);
}

TEST_F(HeliTest, MotorSetsEngineForceRotorsPitchAndNegativePowerGivesNoLift) {
  buildHeli();
  struct Case { float power, engine, main, tail, pitch; };
  for (Case c : {Case{0, 0, 0, 0, 0}, Case{500, 50, 3000, 2000, 1.2f}, Case{100, 10, 800, 400, 0.25f}}) {
    h->MotorUpdate(c.power);
    EXPECT_FLOAT_EQ(h->EngineForce(), c.engine);
    EXPECT_FLOAT_EQ(h->MainRotorController->RotarSpeed(), c.main);
    EXPECT_FLOAT_EQ(h->SubRotorController->RotarSpeed(), c.tail);
    EXPECT_FLOAT_EQ(h->audioSource->pitch(), c.pitch);
    EXPECT_FLOAT_EQ(h->EffectiveHeight, c.power);
  }
  h->MotorUpdate(-50.0f);  // below 200: no effective height, so no lift term at all
  EXPECT_EQ(h->EffectiveHeight, 0.0f);
  EXPECT_EQ(h->MainRotorController->RotarSpeed(), 0.0f);
  EXPECT_GE(propeller().minValue(), 0.0f);  // the slider itself never goes negative
  h->MotorUpdate(std::nanf(""));
  EXPECT_EQ(h->EngineForce(), 0.0f);
  EXPECT_EQ(h->EffectiveHeight, 0.0f);
}

TEST_F(HeliTest, SliderAt150SettlesAt51Point9Metres) {
  buildHeli();
  flyWith(150.0f);  // through the HUD: the slider reaches the helicopter being flown
  EXPECT_FLOAT_EQ(h->EffectiveHeight, 150.0f);
  stepSeconds(90.0f);  // the pull toward the balance height is gentle against damping 1
  EXPECT_NEAR(h->transform().position().y, 51.9f, 0.5f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.1f);
}

TEST_F(HeliTest, ItClimbsAsItsFlightLawsSayAndAsFastAsItsVelocityReads) {
  // The laws stepped by hand at the physics step: lift per unit mass fading to nothing at the
  // effective height, gravity, damping 1.
  auto byTheLaws = [](float power, float seconds) {
    float y = 0.0f, v = 0.0f;
    for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i) {
      v += (HelicopterController::LiftAt(power / 10.0f, power, y) - 9.81f) * 0.02f;
      v *= std::exp(-HelicopterController::kDamping * 0.02f);
      y += v * 0.02f;
    }
    return y;
  };
  for (float power : {130.0f, 150.0f}) {
    SCOPED_TRACE(power);
    buildHeli();
    flyWith(power);
    float y0 = h->transform().position().y;
    stepSeconds(13.0f);
    float y = h->transform().position().y, vy = body->velocity().y;
    stepSeconds(0.5f);
    float vy2 = body->velocity().y;
    EXPECT_NEAR(h->transform().position().y - y, (vy + vy2) * 0.5f * 0.5f, 0.05f) << "moves as its velocity says";
    stepSeconds(46.5f);
    EXPECT_NEAR(h->transform().position().y - y0, byTheLaws(power, 60.0f), 0.15f);
  }
}

TEST_F(HeliTest, ForwardOnlyPushesForwardAndTiltsTheNoseBothWays) {
  buildHeli();
  flyWith(150.0f);
  stepSeconds(10.0f);  // airborne
  keyDown("w");
  stepSeconds(8.0f);
  EXPECT_NEAR(h->hTilt.y, 20.0f, 0.2f);
  EXPECT_GT(body->velocity().z, 15.0f);  // 20 m/s against damping 1
  keyUp("w");
  keyDown("s");
  stepSeconds(8.0f);
  EXPECT_NEAR(h->hTilt.y, -20.0f, 0.2f);
  // No backward thrust: the nose-up tilt is for show and the lift stays upright, so it only slows
  // down; a backward thrust of ForwardForce would reach -20 m/s.
  EXPECT_GT(body->velocity().z, -6.0f);
  keyUp("s");
}

// Low over the ground, full forward: the nose tilts for show but the thrust drives it along,
// not down, so it keeps its height and flies on; only running into something hard breaks it.
TEST_F(HeliTest, FlownForwardLowOverTheGroundItKeepsItsHeightAndOnlyAWallBreaksIt) {
  for (float power : {100.0f, 105.0f, 120.0f}) {  // hovering at about 1.9, 6.9 and 21.9 m
    SCOPED_TRACE(power);
    buildHeli();
    flyWith(power);
    stepSeconds(40.0f);
    const float hover = h->transform().position().y;
    ASSERT_NEAR(hover, power - 98.1f, 0.6f);
    keyDown("w");
    float lowest = hover;
    for (int i = 0; i < 8 * 60 && !h->exploded(); ++i) {
      step();
      lowest = std::min(lowest, h->transform().position().y);
    }
    keyUp("w");
    EXPECT_FALSE(h->exploded());
    EXPECT_GT(body->velocity().z, 15.0f);
    EXPECT_GT(lowest, hover - 0.5f);
  }
  buildHeli(VeltramSystem::ControllerType::KeyboardMouse, [](eng::Scene& s) {
    addBox(s, "Wall", {0, 10, 120}, {40, 20, 1}, VeltramSystem::Layers::Default);
  });
  flyWith(105.0f);
  stepSeconds(40.0f);
  keyDown("w");
  stepUntil([&] { return h->exploded(); }, 10.0f);
  keyUp("w");
  EXPECT_TRUE(h->exploded());
}

TEST_F(HeliTest, TurnFactorAndSmoothedTurnTorque) {
  buildHeli();
  EXPECT_FLOAT_EQ(h->TurnFactor({1, 0}), 1.0f);
  EXPECT_FLOAT_EQ(h->TurnFactor({1, 1}), 0.5f);
  EXPECT_FLOAT_EQ(h->TurnFactor({-1, 0.5f}), -1.0f + (-1.0f * (1.5f - 0.5f) + 1.0f) * 0.5f);
  flyWith(150.0f);
  stepSeconds(10.0f);
  keyDown("d");
  stepSeconds(5.0f);
  EXPECT_NEAR(h->hTurn, 3.0f, 0.01f);  // turn × TurnForce
  EXPECT_GT(body->angularVelocity().y, 0.05f);
  keyUp("d");
}

TEST_F(HeliTest, JumpHeldFor50StepsRaisesTheSliderOfTheHelicopterFlown) {
  // Two helicopters: the one created last is the class-wide instance, the hero flies the other.
  buildHeli(VeltramSystem::ControllerType::KeyboardMouse,
            [](eng::Scene& s) { Scenes::BuildHelicopter(s, "Heli_Other", {30, 0, 10}, 0.0f); });
  HelicopterController* other = heli("Heli_Other");
  ASSERT_EQ(HelicopterController::Instance, other);
  board(h);
  keyDown("space");
  stepUntil([&] { return propeller().value() >= 50.0f; }, 2.0f);
  keyUp("space");
  step();
  EXPECT_FLOAT_EQ(propeller().value(), 50.0f);  // one unit per physics step
  EXPECT_FLOAT_EQ(h->EngineForce(), 5.0f);
  EXPECT_EQ(other->EngineForce(), 0.0f);
  keyDown("leftShift");
  step(5);
  keyUp("leftShift");
  EXPECT_LT(propeller().value(), 50.0f);
}

TEST_F(HeliTest, BoardingFliesAfterTheLagAndOneReleaseLeavesWithTheOnFootPanels) {
  buildHeli();
  h->GetOn();
  EXPECT_TRUE(aboard(h->object()));
  EXPECT_FALSE(h->isInUse);  // the flag lags
  h->GetOn();                // a second request during the lag is the same ride
  EXPECT_TRUE(aboard(h->object()));
  step(8);
  EXPECT_TRUE(h->isInUse);
  EXPECT_EQ(hero->currentHelicopterController.get(), h);
  EXPECT_TRUE(shown("HelicopterPanel"));
  EXPECT_EQ(hud->Joystick->parent(), hud->HelicopterPanel.get());
  EXPECT_FLOAT_EQ(body->drag(), 1.0f);
  EXPECT_TRUE(h->audioSource->isPlaying());
  EXPECT_TRUE(h->helicopterGunController->enabled());

  // The interact key reaches the helicopter twice in one frame (its own check and the hero's).
  hero->InteractedItem = &h->object();
  hero->InteractedItemType = VeltramSystem::ItemType::Helicopter;
  tapKey("e");
  step(8);
  EXPECT_FALSE(aboard(h->object()));
  EXPECT_NEAR(glm::distance(heroPos(), h->playerGetOutPoint->transform().position()), 0.0f, 0.3f);
  EXPECT_FALSE(h->isInUse);
  EXPECT_FALSE(shown("HelicopterPanel"));
  EXPECT_EQ(hud->Joystick->parent(), hud->CharacterPanel.get());
  EXPECT_FALSE(hero->currentHelicopterController);
  EXPECT_FALSE(h->helicopterGunController->enabled());
  EXPECT_TRUE(loco->enabled());
}

TEST_F(HeliTest, LeftInTheAirItKeepsItsLiftForTheLagThenFalls) {
  buildHeli();
  flyWith(150.0f);
  stepSeconds(20.0f);
  float y = h->transform().position().y;
  ASSERT_GT(y, 20.0f);
  h->Leave();
  EXPECT_FALSE(aboard(h->object()));
  EXPECT_TRUE(h->isInUse);
  step(8);
  EXPECT_FALSE(h->isInUse);
  stepSeconds(2.0f);
  EXPECT_LT(h->transform().position().y, y - 5.0f);
  EXPECT_LT(heroPos().y, y);  // the hero was put at the exit point and falls too
}

TEST_F(HeliTest, TouchHitButtonAndLauncherFollowTheRideOnlyWhenItMayFire) {
  buildHeli(VeltramSystem::ControllerType::Mobile, [](eng::Scene& s) {
    Scenes::BuildHelicopter(s, "Heli_NoGun", {30, 0, 10}, 0.0f, {.canFire = false});
  });
  hud->Hide_Button_Hit();
  board(h);
  EXPECT_TRUE(shown("Button_Hit"));
  EXPECT_TRUE(h->helicopterGunController->enabled());
  h->GetOn();
  step(8);
  EXPECT_FALSE(shown("Button_Hit"));
  EXPECT_FALSE(h->helicopterGunController->enabled());

  HelicopterController* noGun = heli("Heli_NoGun");
  hud->Show_Button_Hit();
  board(noGun);
  EXPECT_TRUE(noGun->isInUse);
  EXPECT_FALSE(noGun->helicopterGunController->enabled());
  EXPECT_TRUE(hud->Button_Hit->activeSelf());  // left as it was
  noGun->Fire_Missile();
  EXPECT_EQ(noGun->helicopterGunController->Missile_Firing_Point_Index, 0);
}

TEST_F(HeliTest, HardImpactsAbove15MetresASecondExplodeOnceAndThePlayerIsNoCrash) {
  buildHeli(VeltramSystem::ControllerType::KeyboardMouse, [](eng::Scene& s) {
    addBox(s, "Wall", {50, 5, 0}, {1, 10, 1}, VeltramSystem::Layers::Default);
  });
  eng::Object& ground = *object("Ground");
  eng::Object& wall = *object("Wall");
  // Held in the air, clear of everything, so only the contacts below count.
  body->setKinematic(true);
  h->transform().setPosition({0, 30, 10});
  step(2);
  h->OnCollisionEnter(hitBy(ground, 15.0f));
  h->OnCollisionEnter(hitBy(*heroObject, 40.0f));
  EXPECT_FALSE(h->exploded());
  EXPECT_TRUE(h->IsOnGround);
  h->OnCollisionExit(hitBy(wall, 0.0f));
  EXPECT_TRUE(h->IsOnGround);  // still touching the ground
  h->OnCollisionExit(hitBy(ground, 0.0f));
  EXPECT_FALSE(h->IsOnGround);
  // Several contacts in one step: one explosion.
  h->OnCollisionEnter(hitBy(ground, 16.0f));
  h->OnCollisionEnter(hitBy(wall, 30.0f));
  EXPECT_TRUE(h->exploded());
  EXPECT_EQ(explosions(), 1u);
  step(8);
  EXPECT_EQ(object("Heli_Test"), nullptr);
}

TEST_F(HeliTest, AHardLandingOnTheGroundBlowsItUp) {
  buildHeli();
  h->transform().setPosition({0, 30, 10});
  step();
  stepUntil([&] { return h->exploded(); }, 4.0f);  // about 24 m/s at the ground
  EXPECT_TRUE(h->exploded());
}

TEST_F(HeliTest, AWreckKillsTheHeroOnlyWhenHeSitsInIt) {
  buildHeli(VeltramSystem::ControllerType::KeyboardMouse,
            [](eng::Scene& s) { Scenes::BuildHelicopter(s, "Heli_Other", {40, 0, 10}, 0.0f); });
  board(h);
  heli("Heli_Other")->Explode();  // another helicopter of the same kind
  step(8);
  EXPECT_EQ(hero->Health, 100);
  EXPECT_TRUE(aboard(h->object()));

  h->Explode();
  EXPECT_EQ(hero->Health, 0);
  EXPECT_EQ(heroObject->transform().parent(), nullptr);
  step(8);
  EXPECT_NE(object("Hero") ? object("Hero") : heroObject, nullptr);  // never removed with the wreck
  EXPECT_FALSE(loco->enabled());
  EXPECT_FALSE(shown("HelicopterPanel"));
}

TEST_F(HeliTest, ADeadHeroIsNotStoodUpByLeaving) {
  buildHeli();
  board(h);
  hero->GetDamagePlayer(hero->Health);
  h->Leave();
  step(8);
  EXPECT_EQ(heroObject->transform().parent(), nullptr);
  EXPECT_FALSE(loco->enabled());
  EXPECT_FALSE(hero->characterController->enabled());
}

TEST_F(HeliTest, RotorsSpinAtTheirSpeedAboutTheirAxisAndStopWhenLeft) {
  buildHeli();
  auto* rotor = h->MainRotorController.get();
  EXPECT_FALSE(rotor->enabled());
  flyWith(100.0f);  // main rotor 800 degrees a second
  EXPECT_TRUE(rotor->enabled());
  float before = rotor->rotateDegree;
  step(6);
  EXPECT_NEAR(std::fmod(rotor->rotateDegree - before + 720.0f, 360.0f), 80.0f, 0.5f);
  h->Leave();
  EXPECT_FALSE(rotor->enabled());
  EXPECT_FALSE(h->audioSource->isPlaying());
}

}  // namespace
