/*
 * Sets up small scenes of boxes, trigger volumes, drifting bodies and characters, runs them for a
 * fixed time and checks which contact callbacks arrived, in what order and with what data. A
 * Recorder on one or both sides of a contact shows what that side heard. Its counters are running
 * totals, so a later check in a test states the sum so far. Loops that reuse one spot destroy
 * their objects and run a frame before building the next case.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

using namespace eng;
using namespace phystest;

namespace {

struct ContactTest : PhysicsTest {
  // A floating 4 m trigger cube at the origin.
  Object* triggerVolume(const std::string& name = "Water") {
    Object* t = box(name, {0, 5, 0}, {4, 4, 4});
    t->getComponent<BoxCollider>()->setTrigger(true);
    t->setTag("Water");
    return t;
  }
  Object* drifter(const glm::vec3& pos, const glm::vec3& velocity) {
    Object* o = box("Drifter", pos, {0.5f, 0.5f, 0.5f});
    RigidBody* rb = body(o);
    rb->setUseGravity(false);
    rb->setVelocity(velocity);
    return o;
  }
};

}  // namespace

TEST_F(ContactTest, TriggerReportsEnterAndExitOnceToBothSides) {
  Object* water = triggerVolume();
  auto* wr = water->addComponent<Recorder>();
  // The leading face starts at x = -5.75 and the cube begins at x = -2, so the 3.75 m take about
  // 0.94 s at 4 m/s and the enter falls inside the first second. The trailing face leaves at x = 2
  // after about 2.06 s, well within the 3.5 s total.
  Object* d = drifter({-6, 5, 0}, {4, 0, 0});
  auto* dr = d->addComponent<Recorder>();
  seconds(1.0f);
  EXPECT_EQ(wr->triggerEnters, 1);
  EXPECT_EQ(dr->triggerEnters, 1);
  EXPECT_EQ(dr->lastTrigger, water->getComponent<Collider>());
  EXPECT_EQ(wr->triggerExits, 0);
  seconds(2.5f);  // through and out the far side
  EXPECT_EQ(wr->triggerEnters, 1);
  EXPECT_EQ(wr->triggerExits, 1);
  EXPECT_EQ(dr->triggerExits, 1);
  EXPECT_EQ(dr->collisionEnters, 0) << "a trigger never collides";
  EXPECT_NEAR(d->getComponent<RigidBody>()->velocity().x, 4.0f, 1e-4f) << "and never pushes";
}

TEST_F(ContactTest, ATriggerMovedOntoAStandingCharacterReportsTheEnter) {
  ground();
  Object* hero = make("Hero", {0, 0, 0});
  hero->addComponent<CharacterController>();
  auto* hr = hero->addComponent<Recorder>();
  Object* volume = box("Volume", {30, 1, 0}, {2, 2, 2});
  volume->getComponent<BoxCollider>()->setTrigger(true);
  seconds(0.5f);
  ASSERT_EQ(hr->triggerEnters, 0);
  volume->transform().setPosition({0, 1, 0});  // moved by game code onto the hero, who stands still
  seconds(0.2f);
  EXPECT_EQ(hr->triggerEnters, 1);

  // The same with a kinematic body carrying the volume (a person's reach).
  Object* carried = box("Carried", {-30, 1, 0}, {2, 2, 2});
  carried->getComponent<BoxCollider>()->setTrigger(true);
  body(carried)->setKinematic(true);
  seconds(0.5f);
  // The first volume still covers the hero, so the total becomes 2 only if this volume is reported
  // and the old overlap is not reported again.
  carried->transform().setPosition({0, 1, 0});
  seconds(0.2f);
  EXPECT_EQ(hr->triggerEnters, 2);
}

TEST_F(ContactTest, SwitchingOffReportsExitAndOffOnInOneFrameEntersAfresh) {
  Object* water = triggerVolume();
  auto* wr = water->addComponent<Recorder>();
  Object* d = drifter({0, 5, 0}, {0, 0, 0});
  auto* dr = d->addComponent<Recorder>();
  frames(2);
  ASSERT_EQ(wr->triggerEnters, 1);

  Collider* wc = water->getComponent<Collider>();
  // No frame runs before the next checks, so both exits must be delivered inside this call.
  // Switching back on differs: its enter is checked only after a frame has run.
  wc->setEnabled(false);
  EXPECT_EQ(wr->triggerExits, 1) << "the exit comes at once";
  EXPECT_EQ(dr->triggerExits, 1);
  wc->setEnabled(true);
  frames(1);
  EXPECT_EQ(wr->triggerEnters, 2);
  EXPECT_EQ(dr->triggerEnters, 2);
  frames(5);
  EXPECT_EQ(dr->triggerEnters, 2);
  EXPECT_EQ(dr->triggerExits, 1);

  // Hiding the body's object: the trigger hears the exit, the hidden side hears nothing.
  d->setActive(false);
  EXPECT_EQ(wr->triggerExits, 2);
  EXPECT_EQ(dr->triggerExits, 1);
  d->setActive(true);
  frames(1);
  EXPECT_EQ(wr->triggerEnters, 3);
  // Unlike setActive above, removal gets a frame before its exit is checked.
  d->destroy();
  frames(1);
  EXPECT_EQ(wr->triggerExits, 3) << "removal ends the pair too";
}

TEST_F(ContactTest, CollisionCarriesImpactVelocityNormalAndTheOtherSide) {
  struct Case {
    float speed;
  } cases[] = {{9.0f}, {12.0f}};
  for (const Case& c : cases) {
    // The near face is at z = 9.5 and the car's front starts at 2.25. The 7.25 m between them take
    // about 0.81 s at 9 m/s and 0.60 s at 12 m/s, both inside the 1.5 s run.
    Object* wall = box("Wall", {0, 5, 10}, {10, 10, 1});
    wall->setTag("Wall");
    auto* wallRec = wall->addComponent<Recorder>();
    Object* car = drifter({0, 5, 2}, {0, 0, c.speed});
    auto* carRec = car->addComponent<Recorder>();
    seconds(1.5f);
    ASSERT_EQ(carRec->collisionEnters, 1) << c.speed;
    ASSERT_EQ(wallRec->collisionEnters, 1);
    // Refers into the car's recorder, so it must not be used after the car is destroyed below.
    const Collision& hit = carRec->lastEnter;
    EXPECT_EQ(hit.object, wall);
    EXPECT_EQ(hit.collider, wall->getComponent<Collider>());
    // The wall has no RigidBody, so the car's side gets null here, while the wall's own record
    // names the car's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(glm::length(hit.relativeVelocity), c.speed, 0.3f);
    EXPECT_LT(hit.relativeVelocity.z, 0.0f) << "the wall's velocity minus the car's";
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_LT(hit.contacts[0].normal.z, -0.9f) << "normal points from the wall toward the car";
    EXPECT_NEAR(hit.contacts[0].point.z, 9.5f, 0.1f);
    EXPECT_EQ(wallRec->lastEnter.rigidbody, car->getComponent<RigidBody>());
    EXPECT_GT(wallRec->lastEnter.relativeVelocity.z, 0.0f);
    EXPECT_EQ(glm::length(hit.relativeVelocity) > 10.0f, c.speed > 10.0f);
    wall->destroy();
    car->destroy();
    frames(1);
  }
}

TEST_F(ContactTest, ChildColliderHitsReachTheBodyObjectToo) {
  ground();
  Object* car = make("Car", {0, 2, 0});
  body(car, 100.0f);
  Object* bumper = make("Bumper", {0, -1.0f, 0}, car);
  // The car object has no collider of its own, so its callback can only come through this child.
  bumper->addComponent<BoxCollider>(glm::vec3(2, 0.5f, 2));
  auto* carRec = car->addComponent<Recorder>();
  auto* bumperRec = bumper->addComponent<Recorder>();
  seconds(1.5f);
  EXPECT_EQ(carRec->collisionEnters, 1);
  EXPECT_EQ(bumperRec->collisionEnters, 1);
  EXPECT_EQ(carRec->lastEnter.object->name(), "Ground");
  EXPECT_EQ(bumper->getComponent<Collider>()->attachedRigidbody(), car->getComponent<RigidBody>());
}

// Off-centre, the solver turns the bullet aside along the surface before it touches (a
// predictive contact): still a hit.
TEST_F(ContactTest, FastBulletStopsAtThinWallsAndPeopleAndGlancingHitsCount) {
  struct Case {
    const char* target;
    float offset;  // across the line of fire
  } cases[] = {{"wall", 0}, {"person", 0}, {"person", 0.15f}, {"person", 0.27f}, {"capsule", 0}, {"capsule", 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.offset));
    Object* target;
    if (std::string(c.target) == "wall") {
      target = box("Target", {0, 1, 5}, {4, 4, 0.2f});
    } else {
      target = make("Target", {0, 0, 5});
      if (std::string(c.target) == "person") target->addComponent<CharacterController>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));
      else target->addComponent<CapsuleCollider>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));
      target->setTag("Character");
    }
    auto* targetRec = target->addComponent<Recorder>();
    // At a height of 1 m the bullet meets the straight side of the capsule. With radii of 0.3 and
    // 0.03 a hit needs an offset below 0.33, so 0.27 is a glancing one, touching about 0.19 m in
    // front of the target's centre.
    Object* bullet = make("Bullet", {c.offset, 1, 0});
    bullet->addComponent<SphereCollider>(0.03f);
    RigidBody* rb = body(bullet, 0.02f);
    // At 150 m/s the bullet covers 3 m per step. Checked only at z = 3 and z = 6, it would jump a
    // wall that spans 4.9 to 5.1.
    rb->setCollisionDetection(CollisionDetection::Continuous);
    auto* rec = bullet->addComponent<Recorder>();
    frames(1);
    rb->setVelocity({0, 0, 150});
    frames(4);
    EXPECT_EQ(rec->collisionEnters, 1);
    EXPECT_EQ(targetRec->collisionEnters, 1);
    EXPECT_EQ(rec->lastEnter.object, target);
    EXPECT_GT(glm::length(rec->lastEnter.relativeVelocity), 100.0f) << "impact speed, not the speed after it";
    // An off-centre bullet may be turned aside and carry on past z = 5, so only centred shots are
    // checked for position.
    if (c.offset == 0) {
      EXPECT_LT(bullet->transform().position().z, 5.0f) << "no tunnelling";
    }
    target->destroy();
    bullet->destroy();
    frames(1);
  }
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
  Physics::ignoreLayerCollision(8, 9);
  Object* wall = box("Glass", {0, 5, 3}, {10, 10, 0.5f});
  wall->setLayer(9);
  auto* wallRec = wall->addComponent<Recorder>();
  Object* ghost = drifter({0, 5, 0}, {0, 0, 5});
  ghost->setLayer(8);
  seconds(1.5f);
  EXPECT_GT(ghost->transform().position().z, 6.0f);
  EXPECT_EQ(wallRec->collisionEnters, 0);

  // Turning the pair back on applies to pairs from the next step.
  Physics::ignoreLayerCollision(8, 9, false);
  // The move keeps the velocity, so the ghost sets off again at 5 m/s. It would reach z = 5 in one
  // second if the glass, whose near face is at 2.75, did not stop it.
  ghost->transform().setPosition({0, 5, 0});
  seconds(1.0f);
  EXPECT_LT(ghost->transform().position().z, 3.0f);
  EXPECT_EQ(wallRec->collisionEnters, 1);
}

namespace {
// The pickup pattern: a trigger switched off by whoever hears the enter first.
struct PickupTaker : Component {
  Collider* take = nullptr;
  void OnTriggerEnter(Collider&) override {
    // Disabling a collider raises its exits at once, so this exit is caused while the enter is
    // still being handed out.
    if (take) take->setEnabled(false);
  }
};
// The bullet pattern: removed on its first collision.
struct OneShot : Component {
  // The contact ends in the middle of its own report, yet the wall must still get a matching exit.
  void OnCollisionEnter(const Collision&) override { object().destroy(); }
};
}  // namespace

TEST_F(ContactTest, CallbacksThatEndTheirOwnContactsStayConsistent) {
  // The key switches itself off, or the one who walks in takes it: either way both sides hear one
  // enter and one exit, whichever side is called first.
  for (bool keyTakesItself : {true, false}) {
    Object* key = box("Key", {0, 5, 0}, {1, 1, 1});
    key->getComponent<BoxCollider>()->setTrigger(true);
    auto* keyRec = key->addComponent<Recorder>();
    Object* d = drifter({-3, 5, 0}, {6, 0, 0});
    auto* dr = d->addComponent<Recorder>();
    (keyTakesItself ? key : d)->addComponent<PickupTaker>()->take = key->getComponent<Collider>();
    seconds(1.0f);
    // Comparing the whole log checks order as well as count: the side called second must still
    // hear its enter before the exit that the first side caused.
    EXPECT_EQ(dr->log, (std::vector<std::string>{"TE:Key", "TX:Key"})) << keyTakesItself;
    EXPECT_EQ(keyRec->log, (std::vector<std::string>{"TE:Drifter", "TX:Drifter"})) << keyTakesItself;
    key->destroy();
    d->destroy();
    frames(1);
  }

  Object* wall = box("Wall", {0, 5, 6}, {4, 4, 0.5f});
  auto* wallRec = wall->addComponent<Recorder>();
  Object* shot = drifter({0, 5, 3}, {0, 0, 20});
  shot->addComponent<OneShot>();
  seconds(0.5f);
  EXPECT_EQ(wallRec->collisionEnters, 1);
  EXPECT_EQ(wallRec->collisionExits, 1) << "the removed bullet leaves the wall's contacts";

  // Bad poses from game code are refused, not simulated.
  Object* lost = drifter({0, 20, 0}, {1, 0, 0});
  frames(1);
  // One bad coordinate is enough for the pose to be refused; the body's own position must still be
  // finite two frames later.
  lost->transform().setPosition({std::nanf(""), 0, 0});
  frames(2);
  EXPECT_TRUE(Log::contains("not a number"));
  EXPECT_TRUE(std::isfinite(lost->getComponent<RigidBody>()->position().x));
}
