// The vehicles of both cities: each where the hero can walk to it, with its volume, tag,
// controller, exit point and camera viewpoints; parked and asleep, the car on the slope held
// there, the boats afloat in their water.
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/BoatController.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

using namespace scenetest;
using namespace VeltramSystem;

namespace {

struct VehiclePlacesTest : CityFixture {
  struct Expect {
    const char* name;
    const char* tag;
  };
  eng::Object* exitPointOf(eng::Object& v) {
    if (auto* c = v.getComponent<CarController>()) return c->playerGetOutPoint.get();
    if (auto* b = v.getComponent<BikeController>()) return b->playerGetOutPoint.get();
    if (auto* b = v.getComponent<BoatController>()) return b->playerGetOutPoint.get();
    return nullptr;
  }
  void checkParts(const Expect& e) {
    SCOPED_TRACE(e.name);
    eng::Object* v = find(e.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tag(), e.tag);
    auto* volume = v->getComponent<eng::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    EXPECT_NE(v->getComponent<VehicleCameraSettings>(), nullptr);
    EXPECT_TRUE(v->getComponent<CarController>() || v->getComponent<BikeController>() || v->getComponent<BoatController>());
    ASSERT_NE(exitPointOf(*v), nullptr);
    auto* rb = v->getComponent<eng::RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_LT(glm::length(rb->velocity()), 0.2f);
  }
};

}  // namespace

TEST_F(VehiclePlacesTest, TheTestCityFixtures) {
  open("TestCity");
  glm::vec3 slopeCar = find("Car_B")->transform().position();
  stepSeconds(3.0f);
  for (Expect e : {Expect{"Car_Test", "Car"}, Expect{"Car_B", "Car"}, Expect{"Car_Count", "Car"}, Expect{"Bike_Test", "Bike"},
                   Expect{"Boat_Test", "Boat"}})
    checkParts(e);
  EXPECT_LT(glm::distance(find("Car_B")->transform().position(), slopeCar), 0.01f);  // held on the slope
  EXPECT_TRUE(find("Car_Test")->getComponent<eng::RigidBody>()->isSleeping());
  // Car_B parked 20 m behind Car_Test; the exit point 2 m to the car's left.
  glm::vec3 a = find("Car_Test")->transform().position(), b = find("Car_B")->transform().position();
  EXPECT_NEAR(a.z - b.z, 20.0f, 0.5f);
  auto* car = find("Car_Test")->getComponent<CarController>();
  glm::vec3 out = car->playerGetOutPoint->transform().position() - a;
  EXPECT_NEAR(glm::dot(out, car->transform().right()), -2.0f, 0.01f);
  auto* boat = find("Boat_Test")->getComponent<BoatController>();
  ASSERT_TRUE(boat->waterInTouch);
  EXPECT_EQ(boat->waterInTouch->name(), "Water_Lake");
}

TEST_F(VehiclePlacesTest, TheCitysVehiclesCanBeWalkedTo) {
  open("City");
  stepSeconds(2.0f);
  auto* nav = scene().findSystem<eng::NavSystem>();
  ASSERT_NE(nav, nullptr);
  for (Expect e : {Expect{"Car_Street", "Car"}, Expect{"Car_CarPark", "Car"}, Expect{"Bike_City", "Bike"},
                   Expect{"Boat_Harbour", "Boat"}}) {
    checkParts(e);
    SCOPED_TRACE(e.name);
    // The exit point stands on walkable ground joined to the hero's start.
    glm::vec3 out = exitPointOf(*find(e.name))->transform().position();
    glm::vec3 onMesh;
    ASSERT_TRUE(nav->samplePosition(out, 1.5f, &onMesh));
    EXPECT_EQ(nav->calculatePath(heroPos(), onMesh).status, eng::NavPathStatus::Complete);
  }
  EXPECT_EQ(find("Boat_Harbour")->getComponent<BoatController>()->waterInTouch->name(), "Harbour_Water");
}
