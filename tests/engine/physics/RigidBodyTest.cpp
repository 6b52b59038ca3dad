/*
 * Moves rigid bodies through simulated frames and compares positions, speeds and sleep states with
 * numbers worked out by hand. Many tests follow one path: place a body, run one frame before
 * touching it, then set a velocity or arm a push, run on and compare. The expected numbers take
 * frames(1) as one physics step of 0.02 s, while the interpolation tests call the app with other
 * frame lengths to land between steps. Tests that loop over cases destroy their objects and run a
 * frame before the next round, so that one round does not collide with another.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace eng;
using namespace phystest;

namespace {

struct BodyTest : PhysicsTest {};

// Applies one push in the first physics step after it is armed.
struct Pusher : Component {
  // Read as a torque instead when the torque flag is set.
  glm::vec3 force{0.0f};
  ForceMode mode = ForceMode::Force;
  bool armed = false;
  bool torque = false;
  void FixedUpdate() override {
    if (!armed) return;
    // Disarmed before pushing, so a frame that runs several physics steps still pushes once.
    armed = false;
    if (torque) getComponent<RigidBody>()->addTorque(force, mode);
    else getComponent<RigidBody>()->addForce(force, mode);
  }
};

}  // namespace

TEST_F(BodyTest, FallingBoxComesToRestOnTheGround) {
  ground();
  Object* b = box("Crate", {0, 5, 0}, {1, 1, 1});
  RigidBody* rb = body(b, 10.0f);
  seconds(0.5f);
  // Half a second of free fall is 0.5 * 9.81 * 0.25 = 1.23 m, so the crate should be near 3.77;
  // 0.2 m is allowed on top.
  EXPECT_LT(b->transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f + 0.2f) << "falls under gravity";
  seconds(4.0f);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_NEAR(b->transform().position().x, 0.0f, 0.01f);
}

TEST_F(BodyTest, ForceModesChangeVelocityByTheirRule) {
  struct Case {
    ForceMode mode;
    // Works out to 0.1, 0.2, 5 and 10 m/s, far enough apart for the 1e-3 tolerance to tell the
    // modes from each other.
    float expectedSpeed;  // mass 2, push 10 along x, one step of 0.02 s
  } cases[] = {{ForceMode::Force, 10.0f / 2.0f * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2.0f},
               {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    Object* o = box("Puck", {0, 10, 0}, {1, 1, 1});
    RigidBody* rb = body(o, 2.0f);
    rb->setUseGravity(false);
    auto* p = o->addComponent<Pusher>();
    frames(1);
    p->force = {10, 0, 0};
    p->mode = c.mode;
    p->armed = true;
    frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << int(c.mode);
    frames(3);
    // A force that stayed on would have brought the first case from 0.1 to 0.4 m/s after three
    // more steps.
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << "forces last one step only";
    o->destroy();
    // Destroyed objects go at the end of a frame; without this one the next puck would start
    // inside the old one.
    frames(1);
  }
}

TEST_F(BodyTest, TorqueAccelerationIgnoresMassAndInertia) {
  // Heavy and uneven on purpose: as a solid box its inertia about y is 50 / 12 * (2² + 4²) = 83,
  // so a plain torque of 3 would give under 0.001 rad/s in a step, against the 0.06 expected here.
  Object* o = box("Spinner", {0, 10, 0}, {2, 1, 4});
  RigidBody* rb = body(o, 50.0f);
  rb->setUseGravity(false);
  rb->setAngularDrag(0.0f);
  auto* p = o->addComponent<Pusher>();
  frames(1);
  p->force = {0, 3, 0};
  p->mode = ForceMode::Acceleration;
  p->torque = true;
  p->armed = true;
  frames(1);
  EXPECT_NEAR(rb->angularVelocity().y, 3.0f * 0.02f, 1e-3f);
}

TEST_F(BodyTest, DragDecaysVelocityExponentially) {
  Object* o = box("Sled", {0, 10, 0}, {1, 1, 1});
  RigidBody* rb = body(o);
  rb->setUseGravity(false);
  rb->setDrag(0.5f);
  frames(1);
  rb->setVelocity({10, 0, 0});
  seconds(2.0f);
  // 10 * e^-1 = 3.68. Damping applied step by step gives 10 * 0.99^100 = 3.66, which the tolerance
  // also accepts.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::exp(-0.5f * 2.0f), 0.05f);
}

TEST_F(BodyTest, TeleportByTransformKeepsVelocity) {
  Object* o = box("Ball", {0, 10, 0}, {1, 1, 1});
  RigidBody* rb = body(o);
  rb->setUseGravity(false);
  frames(1);
  rb->setVelocity({5, 0, 0});
  frames(10);
  EXPECT_NEAR(o->transform().position().x, 1.0f, 0.02f);
  // The jump must not be taken for motion: the speed stays 5, and ten more steps of 0.1 m lead
  // from -20 to -19.
  o->transform().setPosition({-20, 3, 0});
  frames(10);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
  EXPECT_NEAR(o->transform().position().x, -19.0f, 0.02f);
  EXPECT_NEAR(o->transform().position().y, 3.0f, 1e-3f);
}

TEST_F(BodyTest, FrozenAxesDoNotMoveUntilCleared) {
  Object* o = box("Rail", {0, 10, 0}, {1, 1, 1});
  RigidBody* rb = body(o);
  rb->setUseGravity(false);
  rb->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  frames(1);
  rb->setVelocity({4, 0, 2});
  rb->addTorque({0, 10, 0}, ForceMode::VelocityChange);
  frames(10);
  EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-4f);
  // The free axis moves 2 * 0.2 s = 0.4 m, which shows that the body is simulated and only x is
  // held.
  EXPECT_GT(o->transform().position().z, 0.3f);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-4f);
  rb->setConstraints(RigidbodyConstraints::None);
  frames(1);
  // Set again, as the x speed given while the axis was frozen is not expected to have been kept.
  rb->setVelocity({4, 0, 0});
  frames(10);
  EXPECT_GT(o->transform().position().x, 0.7f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundWithCentreOfMass) {
  ground();
  Object* root = make("Cart", {0, 3, 0});
  RigidBody* rb = body(root, 5.0f);
  make("Left", {-1, 0, 0}, root)->addComponent<BoxCollider>(glm::vec3(1, 1, 1));
  make("Right", {1, 0, 0}, root)->addComponent<BoxCollider>(glm::vec3(1, 1, 1));
  frames(1);
  // Two child colliders but a single body, made from the root's RigidBody; the ground is not
  // counted.
  EXPECT_EQ(world().bodyCount(), 1u);
  EXPECT_NEAR(glm::length(rb->centerOfMass()), 0.0f, 1e-4f);
  seconds(3.0f);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f) << "both child boxes rest on the ground";
  EXPECT_NEAR(root->transform().eulerAngles().z, 0.0f, 1.0f);
  rb->setCenterOfMass({0, -0.5f, 0});
  frames(1);
  // The centre is given in the body's own space: 0.5 for the resting root minus 0.5 is 0 in the
  // world.
  EXPECT_NEAR(rb->worldCenterOfMass().y, 0.0f, 0.03f);
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f) << "moving the centre of mass does not move the body";
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndCarriesNoGravity) {
  Object* o = box("Lift", {0, 2, 0}, {2, 0.2f, 2});
  RigidBody* rb = body(o);
  rb->setKinematic(true);
  seconds(1.0f);
  EXPECT_NEAR(o->transform().position().y, 2.0f, 1e-5f);
  Object* crate = box("Crate", {0, 2.7f, 0}, {0.5f, 0.5f, 0.5f});
  body(crate);
  seconds(1.0f);
  // The lift's top is at 2 + 0.1 and half the crate is 0.25, which gives 2.35.
  EXPECT_NEAR(crate->transform().position().y, 2.35f, 0.03f) << "rests on the lift";
  // Game code writing the same pose every frame (an animation holding still) moves nothing...
  for (int i = 0; i < 50; ++i) {
    o->transform().setPosition({0, 2.0f, 0});
    frames(1);
  }
  EXPECT_NEAR(crate->transform().position().y, 2.35f, 0.03f) << "held in place";
  // ...and the lift still carries the crate when it does move.
  for (int i = 0; i < 50; ++i) {
    // 0.02 m per step is 1 m/s; the last round writes y = 3, so the crate should end 1 m higher,
    // at 3.35.
    o->transform().setPosition({0, 2.0f + 0.02f * float(i + 1), 0});
    frames(1);
  }
  EXPECT_NEAR(crate->transform().position().y, 3.35f, 0.05f) << "carried up by the lift";
  // The lift now holds still for a second. If it kept the speed of its last move, the crate would
  // be pushed on upwards.
  for (int i = 0; i < 50; ++i) {
    o->transform().setPosition({0, 3.0f, 0});
    frames(1);
  }
  EXPECT_NEAR(crate->transform().position().y, 3.35f, 0.03f) << "stops with the lift, not thrown up";
  EXPECT_LT(glm::length(crate->getComponent<RigidBody>()->velocity()), 0.05f);
}

TEST_F(BodyTest, MovingAStaticColliderWakesBodiesAsleepOnIt) {
  Object* shelf = box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
  Object* crate = box("Crate", {0, 2.6f, 0}, {0.5f, 0.5f, 0.5f});
  RigidBody* rb = body(crate);
  seconds(4.0f);
  // Must hold before the shelf moves: a crate still awake would fall anyway and prove nothing
  // about waking.
  ASSERT_TRUE(rb->isSleeping());
  shelf->transform().setPosition({10, 2, 0});
  seconds(1.0f);
  // There is no ground in this test, so a second of free fall, about 4.9 m, takes the crate from
  // 2.35 to well below zero.
  EXPECT_LT(crate->transform().position().y, 0.0f) << "falls once the shelf is gone";
}

// A shelf moved from under one sleeping crate to beside another wakes both, and no other body,
// however many are in the world (with many the bodies to wake are looked up another way).
struct WakeTest : PhysicsTest {
  void shelfMovesAmongSleepers(int sleepersFarAway) {
    ground();
    std::vector<RigidBody*> far;
    // Rows of 40 boxes, 2 m apart and starting at z = 30, so that they touch neither each other
    // nor the shelf.
    for (int i = 0; i < sleepersFarAway; ++i)
      far.push_back(body(box("Far" + std::to_string(i), {-40.0f + 2.0f * float(i % 40), 0.5f, 30.0f + 2.0f * float(i / 40)}, {1, 1, 1})));
    Object* shelf = box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    Object* leaving = box("Leaving", {0, 2.6f, 0}, {0.5f, 0.5f, 0.5f});
    Object* under = box("Under", {10, 2.6f, 0}, {0.5f, 0.5f, 0.5f});  // where the shelf goes
    // Its top is at 1.15 + 1.15 = 2.3, so the crate on it rests at 2.55, with its own top at 2.8.
    box("Stand", {10, 1.15f, 0}, {0.5f, 2.3f, 0.5f});
    RigidBody* leavingBody = body(leaving);
    RigidBody* underBody = body(under);
    seconds(4.0f);
    ASSERT_TRUE(leavingBody->isSleeping());
    ASSERT_TRUE(underBody->isSleeping());
    ASSERT_TRUE(std::all_of(far.begin(), far.end(), [](RigidBody* b) { return b->isSleeping(); }));
    // The shelf's underside comes to 2.9 - 0.1 = 2.8, just at the top of the crate on the stand.
    shelf->transform().setPosition({10, 2.9f, 0});
    // A single step, so the sleep states are read before the woken crates have time to settle
    // again.
    frames(1);
    EXPECT_FALSE(leavingBody->isSleeping()) << "was on the shelf";
    EXPECT_FALSE(underBody->isSleeping()) << "is beside where the shelf is now";
    EXPECT_EQ(std::count_if(far.begin(), far.end(), [](RigidBody* b) { return !b->isSleeping(); }), 0) << "far from it";
    seconds(1.0f);
    // From 2.35 down to rest at 0.25 is 2.1 m, about 0.65 s of falling.
    EXPECT_LT(leaving->transform().position().y, 0.6f) << "falls once the shelf is gone";
  }
};

TEST_F(WakeTest, AFewBodies) { shelfMovesAmongSleepers(3); }
// Both ways of looking up bodies are covered only while the switch between them lies between these
// two counts.
TEST_F(WakeTest, ManyBodies) { shelfMovesAmongSleepers(150); }

TEST_F(BodyTest, InterpolationSmoothsTheTransformBetweenSteps) {
  Object* o = box("Puck", {0, 10, 0}, {1, 1, 1});
  RigidBody* rb = body(o);
  rb->setUseGravity(false);
  rb->setInterpolation(Interpolation::Interpolate);
  frames(1);
  rb->setVelocity({10, 0, 0});
  frames(2);
  // 100 frames per second, two per physics step: the shown pose moves every frame.
  float last = o->transform().position().x;
  for (int i = 0; i < 20; ++i) {
    app.frame(0.01);
    float x = o->transform().position().x;
    // 10 m/s * 0.01 s = 0.1 m. Without interpolation the steps seen would alternate between 0 and
    // 0.2.
    EXPECT_NEAR(x - last, 0.1f, 0.02f) << i;
    last = x;
  }
  EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-4f) << "its own writes are not teleports";
  EXPECT_LE(o->transform().position().x, rb->position().x + 1e-4f) << "shown up to one step behind";
}

TEST_F(BodyTest, FrozenPositionHoldsTheBodysOwnPositionWhileItTurns) {
  // A parked car: its centre of mass lowered below its origin, position frozen, struck hard
  // enough to turn it. It may turn, but its position stays where it was.
  struct Case {
    const char* name;
    glm::vec3 from, velocity;
  } cases[] = {{"side", {-6, 0.9f, 0}, {15, 0, 0}},
               {"front", {0, 0.9f, -8}, {0, 0, 15}},
               {"corner", {-5, 0.9f, -6}, {8, 0, 10}}};
  ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* parked = make("Parked", {0, 0.3f, 0});
    // The collider sits 0.9 above the origin and spans y = 0.6 to 1.8, so the blow lands well
    // above the lowered centre of mass and tips the car.
    parked->addComponent<BoxCollider>(glm::vec3(2, 1.2f, 4), glm::vec3(0, 0.9f, 0));
    RigidBody* rb = body(parked, 1200.0f);
    // Holding only the centre of mass would not be enough: with the origin 0.5 m away from it, a
    // tilt of 10° would shift the origin by about 0.09 m, against the 0.01 m allowed below.
    rb->setCenterOfMass({0, -0.5f, 0});
    rb->setConstraints(RigidbodyConstraints::FreezePosition);
    Object* other = box("Rammer", c.from, {2, 1.2f, 4});
    RigidBody* ram = body(other, 1500.0f);
    frames(1);
    ram->setVelocity(c.velocity);
    seconds(2.0f);
    EXPECT_GT(glm::length(ram->velocity() - c.velocity), 1.0f) << "the rammer struck";
    EXPECT_LT(glm::length(parked->transform().position() - glm::vec3(0, 0.3f, 0)), 0.01f);
    // The simulated pose is checked as well as the transform, since either could drift without the
    // other.
    EXPECT_LT(glm::length(rb->position() - glm::vec3(0, 0.3f, 0)), 0.01f);
    EXPECT_NEAR(rb->centerOfMass().y, -0.5f, 1e-5f) << "the centre of mass is still its own";
    parked->destroy();
    other->destroy();
    frames(1);
  }
}

TEST_F(BodyTest, TurningAnInterpolatedBodyInFixedUpdateKeepsItsMotion) {
  // Shown between steps, an interpolated body's transform lags its simulated pose. A behaviour
  // that sets its rotation each step (a helicopter tilting for show) must not put it back there.
  struct Tilter : Component {
    float angle = 0.0f;
    float seenY = 0.0f;
    void FixedUpdate() override {
      // Read before the rotation is written, so this is the height the step starts from.
      seenY = transform().position().y;
      angle += 1.0f;
      // Only the rotation is meant to change, yet the transform also holds a position; were the
      // lagging shown one written back to the body, it would lose some height at each step.
      transform().setLocalEulerAngles({angle, 0.0f, 0.0f});
    }
  };
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "plain");
    Object* o = box("Climber", {0, 10, 0}, {1, 1, 1});
    RigidBody* rb = body(o);
    rb->setUseGravity(false);
    if (interpolate) rb->setInterpolation(Interpolation::Interpolate);
    auto* tilt = o->addComponent<Tilter>();
    app.frame(0.02);
    rb->setVelocity({0, 2, 0});
    // A frame of 1/60 s is shorter than a step, so some frames run no step and the shown pose
    // falls between two simulated ones.
    for (int i = 0; i < 120; ++i) app.frame(1.0 / 60.0);  // 2 s, 100 steps
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-3f);
    // 10 + 2 m/s * 2 s = 14.
    EXPECT_NEAR(rb->position().y, 14.0f, 0.05f) << "moved as fast as its velocity says";
    // The last step began one step's travel, 0.04 m, below where it ended.
    EXPECT_NEAR(tilt->seenY, rb->position().y - 2.0f * 0.02f, 0.05f) << "a step reads the simulated height";
    o->destroy();
    app.frame(0.02);
  }
}
