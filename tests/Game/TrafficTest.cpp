// Traffic cars: waypoints, holding for what is ahead, turning, detours, damage and wrecks.
#include <cmath>

#include "AircraftFixture.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/nav/NavMeshAgent.h"
#include "scenes/StaticGeometry.h"

namespace {

using namespace gametest;
using VeltramSystem::CarAI;

// Drives traffic cars over a flat baked floor with the hero nearby and checks what their AI
// decides. A test adds its cars and waypoints in the callback given to buildRoad, which then bakes
// the navigation mesh, and afterwards steps the world and reads the CarAI's public state beside
// that of its agent. Decisions and removals show up only after steps, so most checks follow one.
// Hits are dealt by calling GetDamage directly, and boarding goes through the hero, whose own
// state is checked too.
struct TrafficTest : AircraftFixture {
  // A baked floor 160 m square round the origin, and whatever the test adds.
  void buildRoad(std::function<void(eng::Scene&)> extra) {
    // The callback runs before the bake, so static geometry it adds is part of the mesh. The
    // lambda captures by value and so keeps its own copy of the callback, which may be empty.
    buildAir([=](eng::Scene& s) {
      if (extra) extra(s);
      auto& geo = Scenes::StaticGeometry::of(s);
      // The box is centred at z = 40 and its top is at y = 0: the floor runs from -80 to 80 in x
      // and from -40 to 120 in z. Waypoints have to lie inside that, as the farthest ones at z =
      // 110 do.
      geo.addNavBox({0, -0.5f, 40}, {160, 1, 160});
      eng::NavMeshSettings nav;
      nav.useCache = false;
      geo.bakeNavMesh(nav);
    });
  }
  // The named object must exist: object() gives null for one that is gone, and the result is used
  // here unchecked.
  CarAI* car(const char* name) const { return object(name)->getComponent<CarAI>(); }
  eng::Object* point(const char* name, glm::vec3 at) {
    eng::Object* o = scene().createObject(name);
    o->transform().setPosition(at);
    return o;
  }
};

TEST(TrafficLaws, WhatCarsHoldForAndHowTheyTurn) {
  for (const char* tag : {"Car", "Player", "Character", "Enemy", "NPC"}) EXPECT_TRUE(CarAI::IsObstacleTag(tag)) << tag;
  for (const char* tag : {"Untagged", "Ground", "Door", "Helicopter"}) EXPECT_FALSE(CarAI::IsObstacleTag(tag)) << tag;
  // A turn of 37 degrees tells "kept" from "reset": against the identity the dot product below
  // would be cos(18.5°), about 0.95, and fail.
  glm::quat current = eng::angleAxis(37.0f, {0, 1, 0});
  glm::vec3 at{5, 0, 5};
  // A steering target where the car stands gives no direction: it keeps its rotation.
  glm::quat same = CarAI::LookRotationOr(at, at, current);
  EXPECT_TRUE(std::isfinite(same.w));
  // The absolute value is needed because q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(same, current)), 1.0f, 1e-6f);
  // A target straight overhead has no horizontal direction, so it counts like one at the car's own
  // place.
  EXPECT_NEAR(std::abs(glm::dot(CarAI::LookRotationOr(at, at + glm::vec3(0, 3, 0), current), current)), 1.0f, 1e-6f);
  glm::quat east = CarAI::LookRotationOr(at, at + glm::vec3(4, 0, 0), current);
  EXPECT_NEAR(eng::eulerFromQuat(east).y, 90.0f, 0.01f);
  // A zero vector has no direction; the angle is 0 rather than NaN. The next check uses a vector
  // of length 3, so lengths must not matter.
  EXPECT_FLOAT_EQ(CarAI::AngleBetween({0, 0, 1}, {0, 0, 0}), 0.0f);
  EXPECT_NEAR(CarAI::AngleBetween({0, 0, 1}, {0, 0, -3}), 180.0f, 1e-3f);
}

TEST_F(TrafficTest, TheFirstWaypointIsTakenInOrderAndAnEmptyListNeverDrives) {
  buildRoad([](eng::Scene& s) {
    eng::Object* a = s.createObject("WP_A");
    a->transform().setPosition({-30, 0, 80});
    eng::Object* b = s.createObject("WP_B");
    b->transform().setPosition({-30, 0, 0});
    Scenes::BuildTrafficCar(s, {.name = "TrafficCar_WP", .position = {-30, 0, 40}, .waypoints = {a, b}});
    Scenes::BuildTrafficCar(s, {.name = "TrafficCar_NoWP", .position = {30, 0, 40}});
  });
  step(2);
  CarAI* wp = car("TrafficCar_WP");
  ASSERT_TRUE(wp->target);
  EXPECT_EQ(wp->target->name(), "WP_A");
  // The index has already moved past WP_A, which was entry 0.
  EXPECT_EQ(wp->wayPointIndex, 1);
  EXPECT_TRUE(wp->agent->hasPath());
  CarAI* none = car("TrafficCar_NoWP");
  stepSeconds(3.0f);
  EXPECT_FALSE(none->target);
  EXPECT_FALSE(none->agent->hasPath());
  EXPECT_NEAR(glm::distance(object("TrafficCar_NoWP")->transform().position(), glm::vec3(30, 0, 40)), 0.0f, 0.3f);
  EXPECT_GT(object("TrafficCar_WP")->transform().position().z, 50.0f);  // on its way, facing it
  EXPECT_GT(object("TrafficCar_WP")->transform().forward().z, 0.95f);
}

TEST_F(TrafficTest, AWaypointBehindFirstPullsSixMetresForwardThenTurnsBack) {
  buildRoad([](eng::Scene& s) {
    eng::Object* ahead = s.createObject("WP_Ahead");  // reached at once
    ahead->transform().setPosition({0, 0, 45});
    eng::Object* back = s.createObject("WP_Back");
    back->transform().setPosition({0, 0, -20});
    Scenes::BuildTrafficCar(s, {.name = "Car", .position = {0, 0, 40}, .waypoints = {ahead}});
  });
  CarAI* c = car("Car");
  step(2);
  // Swapped while the car is still heading for WP_Ahead, so the choice made on arrival sees only
  // the new list.
  c->waypoints = {eng::Ref<eng::Object>(object("WP_Back"))};  // the only choice on arrival: behind it
  ASSERT_TRUE(stepUntil([&] { return c->target && c->target->name() == "WP_Back"; }, 2.0f));
  glm::vec3 at = c->transform().position();
  // Worked out once, from the pose at the moment of the switch. The later check compares with this
  // same point although the car has moved, so the pull has a fixed goal and not one that runs
  // ahead of the car.
  glm::vec3 pullTo = at + c->transform().forward() * 6.0f;
  EXPECT_NEAR(glm::distance(c->agent->destination(), pullTo), 0.0f, 0.5f);
  stepSeconds(1.3f);
  EXPECT_NEAR(glm::distance(c->agent->destination(), pullTo), 0.0f, 0.5f);  // still pulling forward
  // 1.6 s after the switch the pull is over and the agent heads for the waypoint itself; the
  // change falls between 1.3 and 1.6 s.
  stepSeconds(0.3f);
  EXPECT_NEAR(glm::distance(c->agent->destination(), glm::vec3(0, 0, -20)), 0.0f, 0.5f);
}

TEST_F(TrafficTest, HoldsForTheHero9MetresAheadAndDrivesOnAt11) {
  buildRoad([](eng::Scene& s) {
    eng::Object* far = s.createObject("WP_Far");
    far->transform().setPosition({0, 0, 110});
    Scenes::BuildTrafficCar(s, {.name = "TrafficCar_Ray", .position = {0, 0, 30}, .waypoints = {far}});
  });
  CarAI* c = car("TrafficCar_Ray");
  eng::Object& o = c->object();
  heroObject->transform().setPosition({0, 0, 39});  // 9 m ahead of the car's middle
  step(2);
  EXPECT_TRUE(c->isStopped);
  EXPECT_TRUE(c->agent->isStopped());
  glm::vec3 held = o.transform().position();
  stepSeconds(2.0f);
  EXPECT_LT(glm::distance(o.transform().position(), held), 1.5f);
  // Measured from where the car stands now, since it may have rolled up to 1.5 m while braking; a
  // fixed z would change the 11 m gap.
  heroObject->transform().setPosition(o.transform().position() + glm::vec3(0, 0, 11));
  step(2);
  EXPECT_FALSE(c->isStopped);
  EXPECT_FALSE(c->agent->isStopped());
  heroObject->transform().setPosition({20, 0, 0});  // off the road
  stepSeconds(2.0f);
  EXPECT_GT(o.transform().position().z, held.z + 8.0f);
}

TEST_F(TrafficTest, CarsQueueBehindCarsGoingTheirWayButNotForOncomingTraffic) {
  // Both pairs are 8 m apart, so only the heading of the car in front differs, and 20 m sideways
  // keeps the pairs out of each other's way. With no waypoints none of them drives, which keeps
  // the gaps as built.
  buildRoad([](eng::Scene& s) {
    Scenes::BuildTrafficCar(s, {.name = "Behind", .position = {0, 0, 20}});
    Scenes::BuildTrafficCar(s, {.name = "AheadSameWay", .position = {0, 0, 28}});
    Scenes::BuildTrafficCar(s, {.name = "Oncoming", .position = {20, 0, 28}, .yaw = 180.0f});
    Scenes::BuildTrafficCar(s, {.name = "Facing", .position = {20, 0, 20}});
  });
  step(2);
  EXPECT_TRUE(car("Behind")->isStopped);
  EXPECT_FALSE(car("AheadSameWay")->isStopped);
  EXPECT_FALSE(car("Facing")->isStopped);
  EXPECT_FALSE(car("Oncoming")->isStopped);
}

TEST_F(TrafficTest, FourHitsOf25WreckItOnceAndTheWreckIsRemoved) {
  buildRoad([](eng::Scene& s) { Scenes::BuildTrafficCar(s, {.name = "TrafficCar_A", .position = {0, 0, 30}}); });
  CarAI* c = car("TrafficCar_A");
  for (int i = 0; i < 3; ++i) c->GetDamage(25);
  EXPECT_EQ(c->Health, 25);
  EXPECT_EQ(explosions(), 0u);
  c->GetDamage(25);
  // A fifth hit lands on the wreck before it is removed: health stays at 0 instead of falling to
  // -25, and no second explosion is recorded.
  c->GetDamage(25);
  EXPECT_EQ(c->Health, 0);
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(VeltramSystem::RecentExplosions().back().cause, "TrafficCar_A");
  EXPECT_FALSE(c->agent->enabled());
  // Removal waits for the step, which is why the car could still be read above.
  step();
  EXPECT_EQ(object("TrafficCar_A"), nullptr);
}

TEST_F(TrafficTest, ATakenOverCarIgnoresDamageAndAWreckNeverTakesTheHeroWithIt) {
  buildRoad([](eng::Scene& s) {
    Scenes::BuildTrafficCar(s, {.name = "Taken", .position = {0, 0, 30}});
    Scenes::BuildTrafficCar(s, {.name = "Wreck", .position = {20, 0, 30}});
  });
  CarAI* taken = car("Taken");
  taken->setEnabled(false);  // what boarding does
  taken->GetDamage(500);
  EXPECT_EQ(taken->Health, 100);
  // A hero sitting in a traffic car when it is wrecked is put down beside it, alive.
  hero->GetOnVehicle(object("Wreck")->transform(), false);
  car("Wreck")->GetDamage(100);
  // Checked before the step: the hero must be detached within GetDamage itself, because a child
  // still attached would be destroyed along with the car.
  EXPECT_EQ(heroObject->transform().parent(), nullptr);
  step();
  EXPECT_EQ(object("Wreck"), nullptr);
  EXPECT_FALSE(heroObject->isDestroying());
  EXPECT_EQ(hero->Health, 100);
  EXPECT_TRUE(loco->enabled());
}

TEST_F(TrafficTest, ATrafficCarIsTakenDrivenAndNeverGoesBackToItsRoute) {
  buildRoad([](eng::Scene& s) {
    eng::Object* far = s.createObject("WP_Far");
    far->transform().setPosition({20, 0, 110});
    Scenes::BuildTrafficCar(s, {.name = "TrafficCar_Taken", .position = {20, 0, 0}, .waypoints = {far}});
  });
  CarAI* ai = car("TrafficCar_Taken");
  eng::Object& o = ai->object();
  // The car carries both components from the start; boarding switches which of them is in charge.
  auto* driven = o.getComponent<VeltramSystem::CarController>();
  ASSERT_NE(driven, nullptr);
  auto* rb = o.getComponent<eng::RigidBody>();
  stepSeconds(1.0f);
  ASSERT_GT(o.transform().position().z, 2.0f);  // on its way
  EXPECT_FALSE(driven->isParked());

  // Walked up to while it drives: the hero boards it by the same key as a parked car.
  hero->characterController->setEnabled(false);
  // 1.7 m to the car's left, taken from its present pose because it is moving.
  heroObject->transform().setPosition(o.transform().position() + o.transform().right() * -1.7f);
  hero->characterController->setEnabled(true);
  step(2);
  ASSERT_EQ(hero->InteractedItem.get(), &o);
  tapKey("e");
  // Longer than the 0.1 s by which the driving flag trails the boarding.
  stepSeconds(0.2f);
  ASSERT_TRUE(aboard(o));
  ASSERT_TRUE(driven->isPlayerDriving);
  EXPECT_FALSE(ai->enabled());
  // The agent has to be off as well, or it would go on moving the car along the route against the
  // wheels. The body must not be kinematic, since forces do not move a kinematic one.
  EXPECT_FALSE(ai->agent->enabled());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(VeltramSystem::AdvancedTPSCamera::Instance->viewTarget.get(), &o);

  // Driven on its own wheels, off the route: hard right for a while.
  glm::vec3 from = o.transform().position();
  keyDown("w");
  keyDown("d");
  stepSeconds(3.0f);
  keyUp("d");
  stepSeconds(1.0f);
  keyUp("w");
  EXPECT_GT(glm::distance(o.transform().position(), from), 15.0f);
  // The route runs straight along x = 20, so a gain in x can only come from the steering.
  EXPECT_GT(o.transform().position().x, from.x + 5.0f);
  EXPECT_NEAR(o.transform().up().y, 1.0f, 0.05f);  // upright on the road

  // Left: it stops and stays where it was left, and shots no longer wreck it.
  ASSERT_TRUE(stepUntil([&] { return glm::length(rb->velocity()) < 0.3f; }, 8.0f));
  tapKey("e");
  stepSeconds(0.5f);
  ASSERT_FALSE(aboard(o));
  glm::vec3 left = o.transform().position();
  stepSeconds(5.0f);
  EXPECT_LT(glm::distance(o.transform().position(), left), 0.3f);
  EXPECT_TRUE(driven->isParked());
  EXPECT_FALSE(ai->enabled());
  // The AI stays disabled after the hero leaves, so this is ignored as for any taken car; the step
  // after it would carry out a removal if there were one.
  ai->GetDamage(500);
  step();
  EXPECT_NE(object("TrafficCar_Taken"), nullptr);
}

}  // namespace
