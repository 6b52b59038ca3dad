#pragma once
// The items' test ground with real vehicles placed on it: a car, a motorbike and a boat in a
// pool of water, built by the city's own vehicle builders.
#include <string>

#include "Game/VeltramSystem/Scripts/BikeController.h"
#include "Game/VeltramSystem/Scripts/CarController/CarController.h"
#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/WaterAndBoat/BoatController.h"
#include "ItemsFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "scenes/StaticGeometry.h"
#include "scenes/VehicleFixtures.h"

namespace gametest {

struct VehicleFixture : ItemsFixture {
  VeltramSystem::CarController* car = nullptr;
  VeltramSystem::BikeController* bike = nullptr;
  VeltramSystem::BoatController* boat = nullptr;

  static constexpr glm::vec3 kCarAt{10, 0, 10};
  static constexpr glm::vec3 kBikeAt{-10, 0, 10};
  // A raised block of water standing on the ground, its surface 3 m up, behind the car and the
  // motorbike (driven into it they would drown).
  static constexpr glm::vec3 kBoatAt{0, 3, -120};

  // `vehiclesFirst`: the vehicles' components run ahead of the hero's each frame.
  void buildVehicles(VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse,
                     std::function<void(eng::Scene&)> extra = {}, bool vehiclesFirst = false) {
    auto make = [=, this](eng::Scene& s) {
      car = Scenes::BuildCar(s, "Car_Test", kCarAt, 0.0f, {})->getComponent<VeltramSystem::CarController>();
      bike = Scenes::BuildBike(s, "Bike_Test", kBikeAt, 0.0f, {0.1f, 0.1f, 0.1f, 1})
                 ->getComponent<VeltramSystem::BikeController>();
      Scenes::StaticGeometry::of(s).water(
          {.name = "Water_Lake", .surfaceCenter = kBoatAt, .size = {80, 80}, .depth = 3});
      boat = Scenes::BuildBoat(s, "Boat_Test", kBoatAt, 0.0f, {0.1f, 0.3f, 0.5f, 1}, {-3, 1, 0})
                 ->getComponent<VeltramSystem::BoatController>();
      if (extra) extra(s);
    };
    if (vehiclesFirst)
      buildItems({}, scheme, {0, 0, 0}, make);
    else
      buildItems(make, scheme);
  }
  // Puts the hero inside a vehicle's volume, on its left.
  void standBeside(eng::Component& v) {
    float side = &v == car ? 1.7f : &v == bike ? 1.1f : 1.5f;
    place(v.transform().position() + v.transform().right() * -side - glm::vec3(0, 0.3f, 0));
  }
  void interact() { tapKey("e"); }
  bool heroOn(const eng::Component& v) const {
    for (eng::Object* p = heroObject->parent(); p; p = p->parent())
      if (p == &v.object()) return true;
    return false;
  }
  eng::RigidBody* body(eng::Component& v) const { return v.getComponent<eng::RigidBody>(); }
  void touchDrive(float steering, float throttle) {
    VeltramSystem::MobileInputManager::Instance->steering = steering;
    VeltramSystem::MobileInputManager::Instance->throttle = throttle;
  }
};

}  // namespace gametest
