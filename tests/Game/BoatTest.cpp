// The boat: afloat at its waterline, thrust of speed × step as an acceleration, no turning below
// 1.5 m/s (the spin decays instead), the engine pitch, the floor under the water, and the water
// effects: a flowing surface and splashes that sound one of their clips (or none).
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/WaterAndBoat/Buoyancy.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterEffect.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/WaterSplashScript.h"
#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace VeltramSystem;

namespace {

struct BoatTest : gametest::VehicleFixture {
  void board() {
    standBeside(*boat);
    interact();
    stepSeconds(0.2f);
    ASSERT_TRUE(boat->isInUse);
  }
  float yaw() { return boat->transform().eulerAngles().y; }
};

}  // namespace

TEST_F(BoatTest, FloatsLevelAtItsWaterlineParkedOrRidden) {
  buildVehicles();
  stepSeconds(3.0f);
  EXPECT_EQ(boat->waterInTouch.get() ? boat->waterInTouch->name() : "", "Water_Lake");
  EXPECT_NEAR(boat->transform().position().y, kBoatAt.y - Scenes::kBoatDraught, 0.08f);
  EXPECT_GT(glm::dot(boat->transform().up(), glm::vec3(0, 1, 0)), 0.995f);
  // Settled, it is left asleep: a parked boat costs the physics step next to nothing.
  EXPECT_TRUE(stepUntil([&] { return body(*boat)->isSleeping(); }, 5.0f));
  float asleepAt = boat->transform().position().y;
  stepSeconds(1.0f);
  EXPECT_NEAR(boat->transform().position().y, asleepAt, 1e-4f);
  // Pushed under, it is held at the floor 0.75 m below the water's node, ridden or not.
  boat->transform().setPosition({kBoatAt.x, kBoatAt.y - 2.0f, kBoatAt.z});
  step(1);
  EXPECT_GE(boat->transform().position().y, kBoatAt.y - BoatController::kFloorDepth - 0.05f);
}

TEST_F(BoatTest, ThrustTurningAndEnginePitch) {
  buildVehicles();
  stepSeconds(2.0f);
  board();
  EXPECT_TRUE(boat->engineSound->isPlaying());
  eng::RigidBody* rb = body(*boat);
  // Full throttle for one physics step: 20 m/s² × 0.02 s, before damping.
  rb->setVelocity({0, 0, 0});
  keyDown("w");
  float before = glm::dot(rb->velocity(), boat->transform().forward());
  ASSERT_TRUE(stepUntil([&] { return glm::dot(rb->velocity(), boat->transform().forward()) > before; }, 1.0f));
  float gained = glm::dot(rb->velocity(), boat->transform().forward()) - before;
  EXPECT_NEAR(gained / eng::Time::fixedDeltaTime(), 20.0f, 2.0f);
  keyUp("w");

  // At 1.4 m/s full turn input does not turn it; its spin decays instead.
  keyDown("d");
  rb->setVelocity(boat->transform().forward() * 1.4f);
  rb->setAngularVelocity({0, 0.5f, 0});
  step(1);
  float spin = rb->angularVelocity().y;
  step(3);
  EXPECT_LT(std::abs(rb->angularVelocity().y), std::abs(spin));
  // Moving, the heading turns at turnSpeed.
  rb->setAngularVelocity({0, 0, 0});
  rb->setVelocity(boat->transform().forward() * 6.0f);
  float y0 = yaw();
  stepSeconds(0.5f);
  float turned = std::fmod(yaw() - y0 + 540.0f, 360.0f) - 180.0f;
  EXPECT_NEAR(turned, 25.0f, 8.0f);
  keyUp("d");

  // No throttle: the engine pitch heads for 0 at 0.1 per second.
  boat->engineSound->setPitch(0.05f);
  stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(boat->engineSound->pitch(), 0.0f);
  interact();
  EXPECT_FLOAT_EQ(boat->engineSound->pitch(), 0.0f);
  EXPECT_FALSE(boat->engineSound->isPlaying());
}

TEST_F(BoatTest, DroppedIntoTheWaterItSplashes) {
  buildVehicles();
  stepSeconds(1.0f);
  auto* floats = boat->getComponent<Buoyancy>();
  int before = floats->splashes;
  boat->transform().setPosition(boat->transform().position() + glm::vec3(0, 4, 0));
  ASSERT_TRUE(stepUntil([&] { return floats->splashes > before; }, 3.0f));
  EXPECT_NE(object("Water_Splash"), nullptr);
  EXPECT_TRUE(soundStarted("splash"));
}

TEST_F(BoatTest, SplashesSoundOneOfTheirClipsOrStaySilent) {
  WaterSplashScript* none = nullptr;
  WaterSplashScript* some = nullptr;
  buildVehicles(ControllerType::KeyboardMouse, [&](eng::Scene& s) {
    for (bool withClips : {false, true}) {
      eng::Object* o = s.createObject(withClips ? "Splash_Clips" : "Splash_Empty");
      auto* src = o->addComponent<eng::AudioSource>();
      auto* w = o->addComponent<WaterSplashScript>();
      w->audioSource = src;
      if (withClips)
        w->audioClip_Splashes = {eng::ClipLibrary::global().get("splash"), eng::ClipLibrary::global().get("splash")};
      (withClips ? some : none) = w;
    }
    s.createObject("Splash_NoSource")->addComponent<WaterSplashScript>()->audioClip_Splashes = {
        eng::ClipLibrary::global().get("splash")};
  });
  EXPECT_FALSE(none->audioSource->isPlaying());
  EXPECT_TRUE(some->audioSource->isPlaying());
  EXPECT_EQ(some->audioSource->clip(), eng::ClipLibrary::global().get("splash"));
}

TEST_F(BoatTest, TheWaterSurfaceFlows) {
  buildVehicles();
  eng::Object* surface = object("Water_Lake_Surface");
  ASSERT_NE(surface, nullptr);
  auto* flow = surface->addComponent<WaterEffect>();
  stepSeconds(1.0f);
  auto* r = surface->getComponent<eng::MeshRenderer>();
  EXPECT_NEAR(r->sharedMaterial()->mainTextureOffset().x, eng::Time::time() * flow->scrollSpeed, 0.01f);
}

TEST_F(BoatTest, TheDriverIsSeenAtTheHelmAndDoesNotSwim) {
  buildVehicles();
  stepSeconds(1.0f);
  board();
  EXPECT_TRUE(hero->bodyVisual->activeInHierarchy());
  EXPECT_NEAR(glm::distance(heroObject->transform().position(), boat->driverSpot->transform().position()), 0.0f, 1e-3f);
  EXPECT_GT(glm::dot(heroObject->transform().forward(), boat->transform().forward()), 0.99f);
  keyDown("w");
  stepSeconds(2.0f);
  keyUp("w");
  EXPECT_FALSE(loco->isSwimming);
  EXPECT_TRUE(heroOn(*boat));
  EXPECT_TRUE(hero->bodyVisual->activeInHierarchy());
}
