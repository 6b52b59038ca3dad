// The airplane: speed and flight, the floor, gravity, crashes, sounds, boarding.
#include <cmath>

#include "AircraftFixture.h"
#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace {

using namespace gametest;
using VeltramSystem::AirplaneController;

// Takes one airplane through boarding, flight, ground contact, sound and destruction. buildPlane()
// has to come first in a test because it fills `p` and `body`; board() then puts the hero in the
// seat. Input reaches the controller through the HUD's engine slider, through held keys, or as
// hand-made collision hits passed straight to its handlers. Frames are stepped in between, and the
// outcome is read from the controller's fields, the rigid body and the recorded audio events.
struct PlaneTest : AircraftFixture {
  AirplaneController* p = nullptr;
  eng::RigidBody* body = nullptr;

  void buildPlane() {
    buildAir([](eng::Scene& s) { Scenes::BuildAirplane(s, "Plane_Test", {0, 0, 20}, 0.0f); });
    p = plane("Plane_Test");
    body = p->Rigidbody.get();
  }
};

TEST_F(PlaneTest, ParkedItIsSwitchedOffAndBoardingSwitchesItOnUntilLeft) {
  buildPlane();
  EXPECT_FALSE(p->enabled());
  board(p);
  EXPECT_TRUE(p->enabled());
  EXPECT_TRUE(p->isInUse);
  EXPECT_EQ(hero->currentAirplaneController.get(), p);
  EXPECT_TRUE(shown("AeroplanePanel"));
  EXPECT_TRUE(p->airplaneGunController->enabled());
  // Switched off by hand, as fast flight does, so that the check after leaving shows GetOn()
  // turning gravity back on.
  body->setUseGravity(false);
  p->GetOn();  // the toggle: leave, and the on-foot panels back
  EXPECT_FALSE(p->enabled());  // at once
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(p->EngineSound_source->isPlaying());
  EXPECT_FALSE(shown("AeroplanePanel"));
  EXPECT_FALSE(aboard(p->object()));
  step(8);
  EXPECT_FALSE(p->isInUse);
  EXPECT_FALSE(p->airplaneGunController->enabled());
}

TEST_F(PlaneTest, SpeedEasesTowardTheEngineLevelAndTheHeadingTakesOverAbove10) {
  buildPlane();
  board(p);
  p->Speed = 0.0f;
  engine().setValue(40.0f);  // through the HUD's Change_Engine
  EXPECT_FLOAT_EQ(p->CacheTopSpeed, 40.0f);
  stepSeconds(1.0f);
  // Each 60 Hz frame closes 1/60 of the remaining gap. After 60 frames (59/60)^60, about 0.365, of
  // it is left, so the speed is near 25.4.
  EXPECT_NEAR(p->Speed, 40.0f * (1.0f - std::pow(1.0f - 1.0f / 60.0f, 60.0f)), 0.6f);  // about 63 %
  stepSeconds(4.0f);
  glm::vec3 v = body->velocity();
  EXPECT_NEAR(glm::length(v), p->Speed, 0.5f);
  EXPECT_GT(glm::dot(glm::normalize(v), p->transform().forward()), 0.99f);
  EXPECT_FALSE(body->useGravity());  // its own downward pull instead

  engine().setValue(0.0f);
  stepUntil([&] { return p->Speed < 10.0f; }, 5.0f);
  // Gives the controller frames to act on the speed that has just dropped under 10.
  step(2);
  EXPECT_TRUE(body->useGravity());
  stepUntil([&] { return p->Speed < 5.0f; }, 5.0f);
  float yaw = p->transform().eulerAngles().y;
  keyDown("d");
  step(30);
  keyUp("d");
  EXPECT_NEAR(p->transform().eulerAngles().y, yaw, 0.01f);  // no controls below a target of 5
}

TEST_F(PlaneTest, FlownBelowItsFloorItIsHeldUp) {
  buildPlane();
  board(p);
  // The plane was built at height 0, so raising the floor to 6 puts it below at once and one step
  // has to lift it.
  p->minYPos = 6.0f;
  body->setVelocity({0, -3, 0});
  step();
  EXPECT_GE(p->transform().position().y, 6.0f - 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.25f);  // one step of gravity at most
}

TEST_F(PlaneTest, PullingBackClimbsOffTheGround) {
  buildPlane();
  board(p);
  engine().setValue(60.0f);
  // The run-up comes first: the speed has to ease up toward 60 before pulling back can lift the
  // plane.
  stepSeconds(3.0f);
  keyDown("s");
  stepSeconds(2.0f);
  keyUp("s");
  EXPECT_GT(p->transform().position().y, 10.0f);
  EXPECT_FALSE(p->exploded());
}

TEST_F(PlaneTest, OnlyAFirstAirborneImpactAbove20MetresASecondExplodes) {
  buildPlane();
  eng::Object& ground = *object("Ground");
  eng::Object& wall = *addBox(scene(), "Wall", {30, 2, 20}, {1, 4, 1}, VeltramSystem::Layers::Default);
  // Held in the air, clear of everything, so only the contacts below count.
  body->setKinematic(true);
  p->transform().setPosition({0, 30, 20});
  step(2);
  ASSERT_FALSE(p->IsOnGround);
  stepSeconds(1.0f);
  p->OnCollisionEnter(hitBy(ground, 20.0f));  // exactly 20: none
  EXPECT_FALSE(p->exploded());
  EXPECT_TRUE(p->IsOnGround);
  p->OnCollisionEnter(hitBy(wall, 25.0f));  // rolling into a wall
  p->OnCollisionEnter(hitBy(*heroObject, 30.0f));
  EXPECT_FALSE(p->exploded());
  p->OnCollisionExit(hitBy(wall, 0.0f));  // off the wall, still on the runway
  EXPECT_TRUE(p->IsOnGround);
  p->OnCollisionEnter(hitBy(wall, 25.0f));
  EXPECT_FALSE(p->exploded());
  // Jolted off the runway by centimetres for a while and back on it, or against the wall again:
  // bouncing, not landing.
  p->OnCollisionExit(hitBy(ground, 0.0f));
  EXPECT_FALSE(p->IsOnGround);
  p->transform().setPosition({0, 30.3f, 20});
  stepSeconds(0.5f);
  p->OnCollisionEnter(hitBy(wall, 40.0f));
  p->OnCollisionEnter(hitBy(ground, 40.0f));
  EXPECT_FALSE(p->exploded());
  // Airborne (a metre from where it left the ground), the first contact with the ground at
  // 25 m/s breaks it.
  p->OnCollisionExit(hitBy(ground, 0.0f));
  p->transform().setPosition({0, 31.0f, 20});
  step();
  p->OnCollisionEnter(hitBy(ground, 25.0f));
  p->OnCollisionEnter(hitBy(ground, 25.0f));
  EXPECT_TRUE(p->exploded());
  EXPECT_EQ(explosions(), 1u);
  step(8);
  EXPECT_EQ(object("Plane_Test"), nullptr);
}

TEST_F(PlaneTest, TheEngineStartSoundPlaysOnceWhenTheSpeedFirstRises) {
  buildPlane();
  board(p);
  p->Speed = 0.0f;
  p->last_rpm = 0.0f;
  // Drops the sounds recorded while boarding, so the count below starts from nothing.
  eng::Audio::clearEvents();
  engine().setValue(20.0f);
  stepSeconds(2.0f);
  int starts = 0;
  for (const auto& e : eng::Audio::events())
    if (e.clip == "engine_jet_start" && e.kind == eng::AudioEvent::Kind::OneShot) ++starts;
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(p->EngineSound_source->isPlaying());
  // The loop's volume is a hundredth of the speed: about 17 after two seconds gives 0.17.
  EXPECT_NEAR(p->EngineSound_source->volume(), p->Speed / 100.0f, 0.01f);
}

TEST_F(PlaneTest, AWreckKillsTheHeroAboardAndSparesOneOnFoot) {
  buildPlane();
  p->Explode();
  step(8);
  EXPECT_GT(hero->Health, 0);  // 20 m away on foot: outside the 15 m blast
  buildPlane();
  board(p);
  p->Explode();
  EXPECT_EQ(hero->Health, 0);
  // He must not stay under the plane's transform, which is removed with the wreck.
  EXPECT_EQ(heroObject->transform().parent(), nullptr);
}

}  // namespace
