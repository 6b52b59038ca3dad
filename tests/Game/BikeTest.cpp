// The motorbike's control laws (ramped drive, engine braking and hand brake, steering that
// shrinks with speed, lean, engine pitch), a bike left moving, which brakes to a stop, and
// people run over.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/TrainingDummy.h"
#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"

using namespace VeltramSystem;

namespace {

struct BikeTest : gametest::VehicleFixture {
  void ride() {
    standBeside(*bike);
    interact();
    stepSeconds(0.2f);
    ASSERT_TRUE(bike->isPlayerDriving);
  }
  float speed() { return glm::length(body(*bike)->velocity()); }
};

}  // namespace

TEST(BikeLaws, BrakesSteeringLeanAndPitch) {
  BikeController b;
  struct Brake {
    float v;
    bool hand;
    float torque;
  };
  for (Brake k : {Brake{0.0f, true, 1400}, Brake{0.0f, false, 200}, Brake{-1.0f, true, 0}, Brake{-0.5f, false, 100},
                  Brake{-0.5f, true, 1300}, Brake{0.5f, true, 0}, Brake{-0.8f, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "v=" << k.v << " hand=" << k.hand);
    EXPECT_FLOAT_EQ(b.BrakeTorque(k.v, k.hand), k.torque);
  }
  EXPECT_FLOAT_EQ(b.SteerTarget(1.0f, 0.0f), 28.0f);
  EXPECT_FLOAT_EQ(b.SteerTarget(1.0f, 12.5f), 14.0f);  // 45 km/h
  EXPECT_FLOAT_EQ(b.SteerTarget(-1.0f, 30.0f), -14.0f);
  EXPECT_FLOAT_EQ(b.LeanTarget(1.0f, 10.0f), -17.5f);
  EXPECT_FLOAT_EQ(b.LeanTarget(1.0f, 20.0f), -35.0f);
  EXPECT_FLOAT_EQ(b.LeanTarget(1.0f, 40.0f), -35.0f);
  EXPECT_FLOAT_EQ(b.PitchTarget(0.03f), 0.9f);
  EXPECT_FLOAT_EQ(b.PitchTarget(0.06f), 1.6f);
  EXPECT_FLOAT_EQ(b.PitchTarget(-0.06f), 0.7f);
}

TEST_F(BikeTest, RidesOnItsWheelsRampsTheDriveAndLeansIntoTurns) {
  buildVehicles();
  ride();
  EXPECT_TRUE(bike->engineSound->isPlaying());
  EXPECT_TRUE(bike->smokeParticles[0]->isPlaying());
  EXPECT_TRUE(bike->rearWheelCollider->enabled());
  // Full reverse with the hand brake: no brake torque at all, the drive ramps to -250 (a step's
  // share first).
  keyDown("s");
  keyDown("space");
  step(1);
  EXPECT_FLOAT_EQ(bike->frontWheelCollider->brakeTorque, 0.0f);
  EXPECT_LT(bike->currentMotorTorque, 0.0f);
  EXPECT_GT(bike->currentMotorTorque, -250.0f * 0.1f);
  keyUp("s");
  step(2);
  EXPECT_FLOAT_EQ(bike->rearWheelCollider->brakeTorque, 1400.0f);  // throttle closed, hand brake on
  keyUp("space");
  step(2);
  EXPECT_FLOAT_EQ(bike->rearWheelCollider->brakeTorque, 200.0f);

  keyDown("w");
  ASSERT_TRUE(stepUntil([&] { return speed() > 12.0f; }, 10.0f));
  EXPECT_NEAR(bike->currentMotorTorque, 250.0f, 1.0f);
  EXPECT_FLOAT_EQ(bike->rearWheelCollider->motorTorque, bike->currentMotorTorque);
  EXPECT_FLOAT_EQ(bike->frontWheelCollider->motorTorque, 0.0f);  // rear-wheel drive
  EXPECT_NEAR(bike->engineSound->pitch(), 1.0f + 0.15f * 2.0f, 0.5f);
  keyDown("d");
  stepSeconds(0.6f);
  float lean = bike->bodyVisual->transform().localEulerAngles().z;
  if (lean > 180.0f) lean -= 360.0f;
  EXPECT_LT(lean, -8.0f);  // leans right (negative roll) into a right turn
  EXPECT_GT(bike->frontWheelCollider->steerAngle, 0.0f);
  EXPECT_LT(bike->frontWheelCollider->steerAngle, 28.0f * 0.75f);  // the lock shrinks at speed
  // Upright, not lying on its side.
  EXPECT_GT(glm::dot(bike->transform().up(), glm::vec3(0, 1, 0)), 0.95f);
  keyUp("d");
  keyUp("w");
}

// Left with the throttle open, the bike must not ride on by itself.
TEST_F(BikeTest, ABikeLeftMovingBrakesToAStop) {
  buildVehicles();
  ride();
  keyDown("w");
  ASSERT_TRUE(stepUntil([&] { return speed() > 10.0f; }, 10.0f));
  interact();  // leaves with the key still held
  EXPECT_FALSE(heroOn(*bike));
  EXPECT_FALSE(bike->smokeParticles[0]->isEmitting());
  stepSeconds(0.15f);
  EXPECT_FALSE(bike->isPlayerDriving);
  EXPECT_FLOAT_EQ(bike->rearWheelCollider->motorTorque, 0.0f);
  EXPECT_FLOAT_EQ(bike->rearWheelCollider->brakeTorque, bike->brakeForce);
  EXPECT_FLOAT_EQ(bike->frontWheelCollider->brakeTorque, bike->brakeForce);
  ASSERT_TRUE(stepUntil([&] { return speed() < 0.2f; }, 6.0f));
  glm::vec3 stopped = bike->transform().position();
  stepSeconds(2.0f);
  EXPECT_LT(glm::distance(bike->transform().position(), stopped), 0.3f);
  keyUp("w");
  // Out of the bike's volume now: pressing interact does not fetch the bike.
  place(stopped + glm::vec3(20, 0, 0));
  interact();
  EXPECT_FALSE(heroOn(*bike));
}

TEST_F(BikeTest, PeopleStruckAbove10MetresASecondDie) {
  TrainingDummy* dummy = nullptr;
  buildVehicles(ControllerType::KeyboardMouse, [&](eng::Scene& s) {
    eng::Object* d = s.createObject("Dummy");
    d->setTag("Character");
    dummy = d->addComponent<TrainingDummy>();
  });
  auto hit = [&](float relativeSpeed) {
    eng::Collision c;
    c.object = &dummy->object();
    c.relativeVelocity = {relativeSpeed, 0, 0};
    bike->OnCollisionEnter(c);
  };
  hit(30.0f);
  EXPECT_EQ(dummy->Health, 100);  // nobody rides it
  ride();
  hit(10.0f);
  EXPECT_EQ(dummy->Health, 100);
  hit(10.2f);
  EXPECT_EQ(dummy->Health, 0);
}
