/*
 * Walks a character controller through small worlds and checks where it ends up, what it touches
 * and what it reports. A Walker component on the hero turns speed and gravity into one move() per
 * frame; the tests set its direction and speed, run frames and read the position, flags and
 * trigger counts. The expected distances come from a frame of 0.02 s, and the stopping points from
 * the capsule's radius and its skinWidth.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

using namespace eng;
using namespace phystest;

namespace {

// Walks at `speed` along `direction` with a simple gravity each frame, like the hero's locomotion.
struct Walker : Component {
  glm::vec3 direction{0.0f};
  float speed = 0.0f;
  float vertical = 0.0f;
  bool useGravity = true;
  CollisionFlags lastFlags = CollisionFlags::None;
  void Update() override {
    auto* cc = getComponent<CharacterController>();
    // While the controller is off, the fall speed is left alone as well, so it does not build up.
    if (!cc || !cc->isActiveAndEnabled()) return;
    float dt = Time::deltaTime();
    if (useGravity) {
      // Without this, the fall speed would keep growing on the ground and the hero would shoot
      // down from the next ledge. It stays a little below zero so that each move still presses
      // down and finds the ground.
      if (cc->isGrounded() && vertical < 0.0f) vertical = -2.0f;
      vertical += -15.0f * dt;
    }
    // move() takes a distance, not a speed, hence the dt. Both parts go into one call, so the
    // flags cover the whole step.
    lastFlags = cc->move(direction * (speed * dt) + glm::vec3(0, vertical * dt, 0));
  }
};

struct MoverTest : PhysicsTest {
  Object* hero = nullptr;
  CharacterController* cc = nullptr;
  Walker* walker = nullptr;

  void spawnHero(const glm::vec3& at) {
    hero = make("Hero", at);
    hero->setTag("Player");
    // Radius 0.3, height 1.8, centre 0.9 up: the capsule's lowest point is the object's origin,
    // which is why feet() can simply read the position.
    cc = hero->addComponent<CharacterController>(0.3f, 1.8f, glm::vec3(0, 0.9f, 0));
    walker = hero->addComponent<Walker>();
  }
  float feet() { return hero->transform().position().y; }
  // A slab rising at `degrees` toward +Z, starting at z = 2.
  void ramp(float degrees) {
    float a = degrees * kDegToRad;
    float len = 10.0f;
    // The centre lies half the length up the slope and half the thickness below the surface. This
    // puts the lower edge of the top face exactly at y = 0, z = 2, flush with the ground, so there
    // is no lip to climb. At 30 degrees the centre is at about y = 2.28, z = 6.46.
    Object* r = make("Ramp", {0, std::sin(a) * len * 0.5f - std::cos(a) * 0.25f, 2.0f + std::cos(a) * len * 0.5f + std::sin(a) * 0.25f});
    // The angle is negative because a positive turn about +X would lower the +Z end.
    r->transform().setRotation(angleAxis(-degrees, {1, 0, 0}));
    r->addComponent<BoxCollider>(glm::vec3(4, 0.5f, len));
  }
};

}  // namespace

TEST_F(MoverTest, LandsAndReportsGroundedAndItsVelocity) {
  ground();
  spawnHero({0, 2, 0});
  frames(3);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(cc->velocity().y, 0.0f);
  seconds(1.0f);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(feet(), cc->skinWidth, 0.01f) << "the capsule rests skinWidth above the ground";
  EXPECT_NEAR(glm::length(cc->velocity()), 0.0f, 1e-4f) << "pressed into the ground it does not move";

  walker->direction = {1, 0, 0};
  walker->speed = 3.0f;
  frames(10);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->velocity().x, 3.0f, 1e-3f);
  EXPECT_NEAR(cc->velocity().y, 0.0f, 1e-3f);
  // 10 frames of 0.02 s at 3 m/s.
  EXPECT_NEAR(hero->transform().position().x, 0.6f, 0.01f);
}

TEST_F(MoverTest, ClimbsStepsUpToStepOffsetButNotWalls) {
  ground();
  box("Kerb", {0, 0.125f, 3}, {4, 0.25f, 2});    // 0.25 m: a step
  box("Wall", {3, 0.3f, 3}, {2, 0.6f, 2});       // 0.6 m: a wall
  spawnHero({0, 0.05f, 0});
  walker->direction = {0, 0, 1};
  walker->speed = 2.0f;
  seconds(2.0f);
  EXPECT_GT(hero->transform().position().z, 2.5f);
  EXPECT_NEAR(feet(), 0.25f + cc->skinWidth, 0.02f) << "standing on the kerb";
  EXPECT_TRUE(cc->isGrounded());

  // Moved while the controller is on. The walker keeps heading for +Z, now towards the wall, whose
  // near face is at z = 2 like the kerb's.
  hero->transform().setPosition({3, 0.05f, 0});
  seconds(2.0f);
  // The centre stops one radius before the face: 2.0 - 0.3 = 1.7, plus a small tolerance.
  EXPECT_LT(hero->transform().position().z, 2.0f - 0.3f + 0.01f) << "stopped by the wall";
  EXPECT_NEAR(feet(), cc->skinWidth, 0.02f);
  EXPECT_TRUE(has(walker->lastFlags, CollisionFlags::Sides));
}

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
  ground();
  box("Wall", {0, 1, 3}, {20, 2, 1});
  spawnHero({0, 0.05f, 0});
  walker->direction = glm::normalize(glm::vec3(1, 0, 1));
  walker->speed = 4.0f;
  seconds(2.0f);
  glm::vec3 p = hero->transform().position();
  // The wall is 1 m thick around z = 3, so its face is at 2.5; the radius and the skin come off
  // that.
  EXPECT_NEAR(p.z, 2.5f - 0.3f - cc->skinWidth, 0.03f) << "against the wall";
  // The sideways share of 4 m/s is about 2.83 m/s, or 5.7 m in 2 s. A controller that stuck on
  // contact would stay well short of 4.
  EXPECT_GT(p.x, 4.0f) << "still moving along it";
}

TEST_F(MoverTest, WalkableSlopesClimbAndSteepOnesBlock) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{30.0f, true}, {60.0f, false}};
  for (const Case& c : cases) {
    ground();
    ramp(c.degrees);
    spawnHero({0, 0.05f, 0});
    walker->direction = {0, 0, 1};
    walker->speed = 3.0f;
    seconds(3.0f);
    if (c.climbs) EXPECT_GT(feet(), 2.0f) << c.degrees;
    else EXPECT_LT(feet(), 0.35f) << c.degrees << " degrees: no higher than a step";
    // Both cases run in one world, so the first ramp, ground and hero must be gone before the
    // second set is made.
    for (auto& o : World::current().objects()) o->destroy();
    frames(1);
  }
}

TEST_F(MoverTest, EntersAndLeavesTriggersAndIsHitByBodies) {
  ground();
  Object* water = box("Water", {0, 0.5f, 4}, {4, 1, 2});
  water->getComponent<BoxCollider>()->setTrigger(true);
  water->setTag("Water");
  auto* waterRec = water->addComponent<Recorder>();
  spawnHero({0, 0.05f, 0});
  auto* heroRec = hero->addComponent<Recorder>();
  walker->direction = {0, 0, 1};
  walker->speed = 2.0f;
  // 1.8 s at 2 m/s is 3.6 m, which leaves the hero inside the water, between z = 3 and z = 5.
  seconds(1.8f);
  EXPECT_EQ(heroRec->triggerEnters, 1);
  EXPECT_EQ(waterRec->triggerEnters, 1);
  EXPECT_EQ(waterRec->lastTrigger, cc) << "the water sees the hero's controller";
  EXPECT_EQ(waterRec->lastTrigger->object().tag(), "Player");
  walker->speed = 0.0f;
  cc->setEnabled(false);
  // The exit arrives during setEnabled(false) itself, before another frame runs.
  EXPECT_EQ(heroRec->triggerExits, 1) << "switching the controller off leaves the water";
  hero->transform().setPosition({10, 0.05f, 10});
  cc->setEnabled(true);
  frames(2);
  EXPECT_EQ(heroRec->triggerEnters, 1);
  EXPECT_NEAR(hero->transform().position().x, 10.0f, 1e-4f) << "teleported while off";

  // The ray passes 1 m above the ground along x = 10 and meets the capsule at its new place, so
  // queries find a controller like other colliders.
  auto hit = Physics::raycast({10, 1, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, cc);
  EXPECT_EQ(hit->object->tag(), "Player");
}

TEST_F(MoverTest, DoesNothingWhileOffAndIgnoresItsOwnHitBox) {
  ground();
  spawnHero({0, 0.05f, 0});
  // A child of the hero, so it moves along. It reaches 0.2 + 0.4 = 0.6 m forward, beyond the
  // controller's 0.3, and would be in the way of each step if it counted as an obstacle.
  Object* hitBox = make("HitBox", {0, 0.9f, 0.2f}, hero);
  hitBox->addComponent<CapsuleCollider>(0.4f, 1.8f);
  frames(5);
  walker->useGravity = false;
  walker->direction = {0, 0, 1};
  walker->speed = 5.0f;
  frames(5);
  // 5 frames of 0.02 s at 5 m/s make the full 0.5 m.
  EXPECT_NEAR(hero->transform().position().z, 0.5f, 1e-3f) << "its own collider does not block it";
  cc->setEnabled(false);
  frames(5);
  EXPECT_NEAR(hero->transform().position().z, 0.5f, 1e-3f);
  // Called directly, because Walker skips a disabled controller and would not show that move()
  // itself refuses.
  EXPECT_EQ(cc->move({1, 0, 0}), CollisionFlags::None);
}
