/*
 * Builds a four-wheeled car from a RigidBody, a child box and WheelColliders, and checks its
 * suspension, drive, braking, steering and sliding. The fixture keeps pointers to one current car;
 * drive writes wheel inputs that stay in force over the following frames until they are changed.
 * Tests first let the car settle on its springs, so that the drop is over before they measure or
 * apply torque. Forward is +z and steer angles are in degrees.
 */
#include <cmath>
#include <memory>

#include "PhysicsTestSupport.h"

using namespace eng;
using namespace phystest;

namespace {

struct CarTest : PhysicsTest {
  Object* car = nullptr;
  RigidBody* rb = nullptr;
  WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

  void buildCar(const glm::vec3& at, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
    car = make("Car", at);
    car->transform().setRotation(rot);
    car->setTag("Car");
    make("Body", {0, 0.2f, 0}, car)->addComponent<BoxCollider>(glm::vec3(1.8f, 0.8f, 4.2f));
    rb = body(car, 1500.0f);
    rb->setDrag(0.2f);
    rb->setAngularDrag(0.5f);
    // Lies below the body box, whose underside is at -0.2, so the car resists tipping over in
    // turns.
    rb->setCenterOfMass({0, -0.5f, 0});
    const glm::vec3 spots[4] = {{-0.8f, -0.1f, 1.4f}, {0.8f, -0.1f, 1.4f}, {-0.8f, -0.1f, -1.4f}, {0.8f, -0.1f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      Object* w = make("Wheel" + std::to_string(i), spots[i], car);
      wheels[i] = w->addComponent<WheelCollider>();
      wheels[i]->radius = 0.35f;
      wheels[i]->suspensionDistance = 0.3f;
      wheels[i]->forwardFriction.stiffness = 1.5f;
      wheels[i]->sidewaysFriction.stiffness = 2.0f;
    }
  }
  void drive(float motor, float brake, float steer) {
    for (int i = 0; i < 4; ++i) {
      // Only the front pair is driven and steered, while the brake acts on all four wheels.
      wheels[i]->motorTorque = i < 2 ? motor : 0.0f;
      wheels[i]->brakeTorque = brake;
      wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
    }
  }
  float speed() { return glm::length(rb->velocity()); }
  int grounded() {
    int n = 0;
    for (auto* w : wheels) n += w->isGrounded() ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(CarTest, SettlesOnItsSuspensionAndStaysPut) {
  ground();
  buildCar({0, 1.2f, 0});
  seconds(3.0f);
  EXPECT_EQ(grounded(), 4);
  // The expected height adds wheel radius 0.35, suspension travel 0.3 less 0.105 of compression,
  // and 0.1 because the wheels are mounted that far below the car's origin: about 0.645 m.
  glm::vec3 p = car->transform().position();
  // Load per wheel 1500 × 9.81 / 4 ≈ 3680 N on a 35 000 N/m spring: about 0.105 m compressed.
  EXPECT_NEAR(p.y, 0.35f + 0.3f - 0.105f + 0.1f, 0.03f);
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_NEAR(p.z, 0.0f, 0.01f);
  EXPECT_LT(speed(), 0.02f);
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->getGroundHit(hit));
  EXPECT_NEAR(hit.force, 1500.0f * 9.81f / 4.0f, 300.0f);
  EXPECT_EQ(hit.collider->object().name(), "Ground");
  glm::vec3 pos;
  glm::quat rot;
  wheels[0]->getWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.35f, 0.02f) << "the visible wheel touches the ground";
}

TEST_F(CarTest, AcceleratesBrakesAndSteers) {
  ground();
  buildCar({0, 0.8f, 0});
  seconds(1.0f);
  drive(1500.0f, 0.0f, 0.0f);
  seconds(3.0f);
  const float v = speed();
  EXPECT_GT(v, 10.0f);
  EXPECT_GT(rb->velocity().z, 0.99f * v) << "straight ahead";
  EXPECT_GT(wheels[0]->rpm(), 200.0f);
  // Rolling without slip means v / radius in radians per second, converted to turns per minute: 10
  // m/s would give about 273.
  EXPECT_NEAR(wheels[2]->rpm(), v / 0.35f * 60.0f / 6.2832f, 30.0f) << "rear wheels roll";

  const float z0 = car->transform().position().z;
  drive(0.0f, 3000.0f, 0.0f);
  seconds(3.0f);
  EXPECT_LT(speed(), 0.1f);
  // The stopping distance at constant deceleration is v² / 2a, so from 10 m/s the car may use at
  // most 10 m.
  EXPECT_LT(car->transform().position().z - z0, v * v / (2.0f * 5.0f)) << "decelerates at 5 m/s² or more";
  EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1.0f);

  drive(1200.0f, 0.0f, 20.0f);
  seconds(2.0f);
  EXPECT_GT(car->transform().position().x, 1.0f) << "a positive steer angle turns right";
  float yaw = car->transform().eulerAngles().y;
  EXPECT_GT(yaw, 15.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_NEAR(car->transform().eulerAngles().z, 0.0f, 5.0f) << "stays on its wheels";
}

TEST_F(CarTest, GripsInGentleTurnsAndSlidesWithLockedRearWheels) {
  ground();
  buildCar({0, 0.8f, 0});
  seconds(1.0f);
  drive(1500.0f, 0.0f, 0.0f);
  seconds(1.5f);
  drive(600.0f, 0.0f, 10.0f);
  seconds(1.0f);
  WheelHit hit;
  for (auto* w : wheels) {
    ASSERT_TRUE(w->getGroundHit(hit));
    EXPECT_LT(std::abs(hit.sidewaysSlip), w->sidewaysFriction.extremumSlip) << "gentle turn grips";
  }
  drive(1500.0f, 0.0f, 0.0f);
  seconds(2.0f);
  // Hand brake on the rear wheels at speed, with steering: the tail steps out.
  for (int i = 0; i < 4; ++i) {
    // Set wheel by wheel because drive would brake the front as well. The front wheels keep
    // rolling and steering while the locked rear pair loses its sideways grip.
    wheels[i]->motorTorque = 0.0f;
    wheels[i]->steerAngle = i < 2 ? 30.0f : 0.0f;
    wheels[i]->brakeTorque = i < 2 ? 0.0f : 5000.0f;
  }
  frames(25);
  ASSERT_TRUE(wheels[2]->getGroundHit(hit));
  EXPECT_GT(std::abs(hit.sidewaysSlip), wheels[2]->sidewaysFriction.extremumSlip) << "rear tyre slides";
  EXPECT_GT(std::abs(rb->angularVelocity().y), 0.8f);
}

TEST_F(CarTest, TriggersAroundTheWheelsDoNotHideTheGround) {
  ground();
  Object* zone = box("Zone", {0, 0.5f, 0}, {10, 3, 10});
  // The zone reaches from y = -1 to 2 and surrounds the wheels, so the rays that look for ground
  // start inside a trigger and have to pass through it.
  zone->getComponent<BoxCollider>()->setTrigger(true);
  auto* zoneRec = zone->addComponent<Recorder>();
  buildCar({0, 0.8f, 0});
  seconds(2.0f);
  EXPECT_EQ(grounded(), 4);
  EXPECT_NEAR(car->transform().position().y, 0.35f + 0.3f - 0.105f + 0.1f, 0.03f);
  EXPECT_EQ(zoneRec->triggerEnters, 1) << "the car's body is in the zone";
}

TEST_F(CarTest, UpsideDownWheelsFindNoGround) {
  ground();
  // Half a turn about z points the suspension upwards and leaves the car lying on its body. The
  // motor can still spin the wheels, but there is nothing for them to push against.
  buildCar({0, 1.2f, 0}, angleAxis(180.0f, {0, 0, 1}));
  seconds(3.0f);
  EXPECT_EQ(grounded(), 0);
  drive(1500.0f, 0.0f, 0.0f);
  seconds(1.0f);
  EXPECT_LT(speed(), 0.2f) << "spinning wheels in the air push nothing";
  EXPECT_GT(wheels[0]->rpm(), 100.0f);
}

// Wheel rays take an exact slab test on boxes and Bullet's own test on anything else: a car must
// stand and drive the same on either. The box ground is turned about y so the box's own frame is
// used; the mesh ground is a separate square far to the side.
TEST_F(CarTest, StandsAndDrivesAlikeOnABoxAndOnATriangleMesh) {
  Object* slab = box("BoxGround", {0, -0.5f, 0}, {100, 1, 100});
  slab->transform().setRotation(angleAxis(45.0f, {0, 1, 0}));
  auto mesh = std::make_shared<CollisionMesh>();
  // The square is centred on x = 300, where the second car starts, so the two cars run side by
  // side without touching.
  mesh->vertices = {{250, 0, -50}, {350, 0, -50}, {350, 0, 50}, {250, 0, 50}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  make("MeshGround", {0, 0, 0})->addComponent<MeshCollider>(mesh);

  struct Run {
    Object* car;
    RigidBody* rb;
    WheelCollider* wheels[4];
  } runs[2];
  const float startX[2] = {0.0f, 300.0f};
  for (int k = 0; k < 2; ++k) {
    buildCar({startX[k], 0.8f, 0});
    // buildCar overwrites the fixture's car, rb and wheels, so each set of pointers is copied
    // before the next call. From here on drive would reach only the second car.
    runs[k] = {car, rb, {wheels[0], wheels[1], wheels[2], wheels[3]}};
  }
  seconds(1.5f);
  float restY[2], speedAfter[2], travelled[2];
  for (int k = 0; k < 2; ++k) {
    restY[k] = runs[k].car->transform().position().y;
    for (auto* w : runs[k].wheels) {
      WheelHit hit;
      ASSERT_TRUE(w->getGroundHit(hit)) << "ground " << k;
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "ground " << k;
      EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << "ground " << k;
      EXPECT_EQ(hit.collider->object().name(), k == 0 ? "BoxGround" : "MeshGround");
      // Written directly so that both cars get throttle, here on all four wheels. Both get it
      // before the next step, which keeps the runs comparable.
      w->motorTorque = 1500.0f;
    }
  }
  seconds(2.0f);
  for (int k = 0; k < 2; ++k) {
    speedAfter[k] = glm::length(runs[k].rb->velocity());
    // Both cars start at z = 0, so the position is also the distance travelled.
    travelled[k] = runs[k].car->transform().position().z;
  }
  EXPECT_NEAR(restY[0], 0.35f + 0.3f - 0.105f + 0.1f, 0.03f);
  EXPECT_NEAR(restY[0], restY[1], 1e-3f) << "same rest height on both grounds";
  EXPECT_GT(speedAfter[0], 8.0f);
  // The margin is 0.2 %, about 0.016 m/s at 8 m/s, so even a small difference between the two ray
  // tests would show.
  EXPECT_NEAR(speedAfter[0], speedAfter[1], 0.002f * speedAfter[1]) << "same speed after 2 s of throttle";
  EXPECT_NEAR(travelled[0], travelled[1], 0.02f);
}
