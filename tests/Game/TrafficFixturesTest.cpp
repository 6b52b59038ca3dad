// The test city's aircraft and traffic fixtures: names, tags, the settings scripts rely on, and
// where they stand.
#include <gtest/gtest.h>

#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"
#include "engine/audio/Audio.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace VeltramSystem;

// Builds the test city anew for each test, then looks its fixtures up by name and reads their
// components. Clips are loaded and the audio state is reset before the scene is built, and two
// steps run after it, so the checks read fixtures that have already been stepped. No test steps
// any further, so heights and distances are those of vehicles that have only just been placed.
struct TrafficFixturesTest : eng::test::SceneFixture {
  void SetUp() override {
    Clips::LoadGameClips();
    eng::Audio::reset();
    load([](eng::Scene& s) { Scenes::BuildTestCity(s, ""); }, "TestCity");
    step(2);
  }
  // The name must be in the scene: the object found is used without a null check.
  glm::vec3 at(const char* name) { return find(name)->transform().position(); }
};

TEST_F(TrafficFixturesTest, AircraftStandWhereTheScriptsExpectThemWithTheirSettings) {
  for (const char* name : {"Heli_Test", "Heli_NoGun"}) {
    eng::Object* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->tag(), "Helicopter");
    auto* h = o->getComponent<HelicopterController>();
    ASSERT_NE(h, nullptr);
    // The name decides the expected value, true for Heli_Test and false for Heli_NoGun, so one
    // loop covers both.
    EXPECT_EQ(h->canFire, std::string(name) == "Heli_Test");
    EXPECT_FLOAT_EQ(h->HelicopterModel->mass(), 1000.0f);
    EXPECT_FLOAT_EQ(h->Speed, 20.0f);
    EXPECT_FALSE(h->helicopterGunController->enabled());
    EXPECT_FLOAT_EQ(h->helicopterGunController->Missile_Firing_Interval, 0.5f);
    EXPECT_NEAR(o->transform().position().y, 0.0f, 0.05f);
    EXPECT_NE(o->find("playerGetOutPoint"), nullptr);
  }
  for (const char* name : {"Plane_Test", "Plane_NoGun"}) {
    eng::Object* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->tag(), "Airplane");
    auto* p = o->getComponent<AirplaneController>();
    EXPECT_EQ(p->canFire, std::string(name) == "Plane_Test");
    EXPECT_FLOAT_EQ(p->minYPos, 2.0f);
    EXPECT_FALSE(p->enabled());
    EXPECT_GT(o->transform().position().y, 2.0f);  // resting on its wheels, above its floor
  }
  // Plane_Test at the start of the 600 m runway, the block on it 300 m ahead.
  EXPECT_NEAR(at("Obstacle_Runway").z - at("Plane_Test").z, 300.0f, 1.0f);
  // Wall_Untagged 30 m in front of Heli_Test's hover spot, Block_Ground 100 m away, the car 12 m ahead.
  EXPECT_NEAR(at("Wall_Untagged").z - at("Heli_Test").z, 30.0f, 1.0f);
  // Straight-line distances, so the direction is free; the runway and wall checks above use the
  // signed z difference and also fail if the object stands behind.
  EXPECT_NEAR(glm::distance(at("Block_Ground"), at("Heli_Test")), 100.0f, 1.0f);
  EXPECT_NEAR(glm::distance(at("TrafficCar_A"), at("Heli_Test")), 12.0f, 0.5f);
}

TEST_F(TrafficFixturesTest, TrafficCarsCarryTheirWaypointsCollidersAndAgents) {
  for (const char* name : {"TrafficCar_A", "TrafficCar_5col", "TrafficCar_WP", "TrafficCar_Ray", "TrafficCar_NoWP"}) {
    eng::Object* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->tag(), "Car");
    auto* c = o->getComponent<CarAI>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Health, 100);
    EXPECT_NE(o->getComponent<eng::NavMeshAgent>(), nullptr);
  }
  // A collider counts only if its own object carries the tag and it is not a trigger, so an
  // untagged child or a trigger volume added to the car leaves the total at 5.
  int tagged = 0;
  for (auto* col : find("TrafficCar_5col")->getComponentsInChildren<eng::Collider>())
    if (col->object().compareTag("Car") && !col->isTrigger()) ++tagged;
  EXPECT_EQ(tagged, 5);
  auto* wp = find("TrafficCar_WP")->getComponent<CarAI>();
  // Has to end the test on a wrong size, since the next two lines index the list.
  ASSERT_EQ(wp->waypoints.size(), 2u);
  EXPECT_EQ(wp->waypoints[0]->name(), "WP_A");
  EXPECT_EQ(wp->waypoints[1]->name(), "WP_B");
  EXPECT_TRUE(find("TrafficCar_NoWP")->getComponent<CarAI>()->waypoints.empty());
  auto* ray = find("TrafficCar_Ray")->getComponent<CarAI>();
  ASSERT_EQ(ray->waypoints.size(), 1u);
  EXPECT_NEAR(ray->waypoints[0]->transform().position().z - at("TrafficCar_Ray").z, 200.0f, 1.0f);
  // No line of this test sets a destination: the car must have asked for its path within the
  // fixture's two steps.
  EXPECT_TRUE(ray->agent->isOnNavMesh());
  EXPECT_TRUE(ray->agent->hasPath());  // the navigation mesh reaches its waypoint
}

}  // namespace
