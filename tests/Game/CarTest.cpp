// The car's control laws (drive and brake by throttle and speed, steering, horn) on the real
// wheel physics, and running people over above 10 m/s.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/TrainingDummy.h"
#include "VehicleFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"

using namespace VeltramSystem;

namespace {

struct CarTest : gametest::VehicleFixture {
  void drive() {
    standBeside(*car);
    interact();
    stepSeconds(0.2f);
    ASSERT_TRUE(car->isPlayerDriving);
  }
  float speed() { return glm::length(body(*car)->velocity()); }
  float forwardSpeed() { return glm::dot(body(*car)->velocity(), car->transform().forward()); }
  std::vector<eng::WheelCollider*> wheels() {
    return {car->frontLeftWheelCollider.get(), car->frontRightWheelCollider.get(), car->rearLeftWheelCollider.get(),
            car->rearRightWheelCollider.get()};
  }
};

}  // namespace

TEST(CarLaws, DriveAndBrakeFollowThrottleAndSpeed) {
  CarController c;
  c.motorForce = 1500.0f;
  c.breakForce = 3000.0f;
  struct Case {
    float v, s, motor, brake;
  };
  const Case cases[] = {
      {0.0f, 20.0f, 0, 3000},   // throttle released: full brake, no drive
      {-1.0f, 8.0f, 0, 3000},   // reverse while still fast: brakes
      {-1.0f, 5.0f, -1500, 0},  // down to 5 m/s: drives backwards
      {-1.0f, 6.0f, 0, 3000},   // rolling back faster than 5 m/s (speed only, not direction): brakes
      {1.0f, 30.0f, 1500, 0},   // throttle at any speed
      {0.5f, 0.0f, 750, 0},    {0.0f, 0.0f, 0, 3000},  // at rest the released throttle holds the car
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "v=" << k.v << " s=" << k.s);
    auto t = c.DriveTorques(k.v, k.s);
    EXPECT_FLOAT_EQ(t.motor, k.motor);
    EXPECT_FLOAT_EQ(t.brake, k.brake);
  }
}

TEST_F(CarTest, DrivesBrakesReversesAndSteersOnItsWheels) {
  buildVehicles();
  drive();
  keyDown("w");
  ASSERT_TRUE(stepUntil([&] { return speed() >= 20.0f; }, 15.0f));  // reaches 20 m/s on a straight
  for (auto* w : {car->frontLeftWheelCollider.get(), car->frontRightWheelCollider.get()})
    EXPECT_FLOAT_EQ(w->motorTorque, car->motorForce);
  for (auto* w : {car->rearLeftWheelCollider.get(), car->rearRightWheelCollider.get()})
    EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
  keyUp("w");
  step(2);
  for (auto* w : wheels()) EXPECT_FLOAT_EQ(w->brakeTorque, car->breakForce);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->motorTorque, 0.0f);
  ASSERT_TRUE(stepUntil([&] { return speed() < 0.5f; }, 8.0f));

  // Reverse: backwards once slow, and reverse held while rolling back fast brakes again.
  keyDown("s");
  ASSERT_TRUE(stepUntil([&] { return forwardSpeed() < -3.0f; }, 6.0f));
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->motorTorque, -car->motorForce);
  body(*car)->setVelocity(car->transform().forward() * -8.0f);
  step(2);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->motorTorque, 0.0f);
  EXPECT_FLOAT_EQ(car->rearLeftWheelCollider->brakeTorque, car->breakForce);
  keyUp("s");
  step(2);

  // Steering: both front wheels at the full lock at once, the rear ones straight.
  keyDown("d");
  step(2);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->steerAngle, car->maxSteerAngle);
  EXPECT_FLOAT_EQ(car->frontRightWheelCollider->steerAngle, car->maxSteerAngle);
  EXPECT_FLOAT_EQ(car->rearLeftWheelCollider->steerAngle, 0.0f);
  keyUp("d");
  step(2);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->steerAngle, 0.0f);
  // The visible wheels follow their colliders.
  glm::vec3 p;
  glm::quat q;
  car->frontLeftWheelCollider->getWorldPose(p, q);
  EXPECT_LT(glm::distance(car->frontLeftWheelTransform->transform().position(), p), 0.05f);
}

TEST_F(CarTest, TouchPedalsDriveAndTheHornIsKeyboardOnly) {
  buildVehicles(ControllerType::Mobile);
  standBeside(*car);
  hero->CheckInteractionInputs();
  stepSeconds(0.2f);
  touchDrive(-1.0f, 1.0f);
  step(3);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->motorTorque, car->motorForce);
  EXPECT_FLOAT_EQ(car->frontRightWheelCollider->steerAngle, -car->maxSteerAngle);
  keyDown("h");
  step(2);
  EXPECT_FALSE(car->audioSourceHorn->isPlaying());
  keyUp("h");
  touchDrive(0.0f, 0.0f);
  step(2);
  EXPECT_FLOAT_EQ(car->frontLeftWheelCollider->brakeTorque, car->breakForce);
}

TEST_F(CarTest, HornSoundsWhileHeldAndTheEngineFollowsSpeed) {
  buildVehicles();
  drive();
  EXPECT_TRUE(car->engineSound->isPlaying());
  float idle = car->engineSound->pitch();
  keyDown("h");
  step(2);
  EXPECT_TRUE(car->audioSourceHorn->isPlaying());
  keyUp("h");
  step(2);
  EXPECT_FALSE(car->audioSourceHorn->isPlaying());
  keyDown("w");
  stepSeconds(3.0f);
  EXPECT_GT(car->engineSound->pitch(), idle + 0.2f);
  keyUp("w");
  interact();
  EXPECT_FALSE(car->engineSound->isPlaying());
}

TEST_F(CarTest, PeopleStruckAbove10MetresASecondDie) {
  TrainingDummy* dummy = nullptr;
  eng::Object* bystander = nullptr;
  buildVehicles(ControllerType::KeyboardMouse, [&](eng::Scene& s) {
    eng::Object* d = s.createObject("Dummy");
    d->setTag("Enemy");
    d->transform().setPosition({40, 0, 40});
    d->addComponent<eng::CapsuleCollider>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));
    dummy = d->addComponent<TrainingDummy>();
    bystander = s.createObject("Statue");  // tagged as a person, but nobody can hurt it
    bystander->setTag("Character");
  });
  auto hit = [&](eng::Object* o, float relativeSpeed) {
    eng::Collision c;
    c.object = o;
    c.relativeVelocity = {0, 0, -relativeSpeed};
    car->OnCollisionEnter(c);
  };
  hit(&dummy->object(), 20.0f);
  EXPECT_EQ(dummy->Health, 100);  // parked: nobody drives
  drive();
  hit(&dummy->object(), 10.0f);
  EXPECT_EQ(dummy->Health, 100);  // exactly 10 m/s: survives
  hit(bystander, 30.0f);          // no Human: ignored
  hit(&dummy->object(), 10.5f);
  EXPECT_EQ(dummy->Health, 0);
  EXPECT_EQ(car->collisions.size(), 4u);
}
