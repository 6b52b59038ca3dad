#pragma once
// The rideable car, motorbike and boat of the city scenes, each with its trigger volume and tag,
// controller, wheels or hull, exit point, engine and horn sounds, camera viewpoints and look.
// Vehicles are placed by the spot markers the scene builders leave; call these after them.
#include <string>

#include <glm/glm.hpp>

#include "scenes/VehicleLooks.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng
namespace VeltramSystem {
class CarController;
}

namespace Scenes {

// Heights of the vehicle origins above the ground they rest on (on their wheels or hull).
inline constexpr float kCarRideHeight = 0.335f;
inline constexpr float kBikeRideHeight = 0.316f;
// How deep the boat's keel floats below the water surface.
inline constexpr float kBoatDraught = 0.16f;

// What makes a car body drivable: camera viewpoints, the car controller on four wheel colliders
// (switched off while parked or in traffic), the exit point, the engine and horn, and drowning
// in deep water. The body, its rigid body and its boarding volume are the caller's.
struct DrivableCar {
  float axle = 1.35f;           // half the wheelbase
  float track = 0.8f;           // half the track
  float originHeight = 0.0f;    // the origin's height above the road at rest
  float length = 4.4f;          // where the engine sits (a third of it forward)
  eng::Object* exit = nullptr;  // the exit point
  bool visibleWheels = false;   // wheels of their own that turn (else the body's look has them)
};
VeltramSystem::CarController* MakeDrivable(eng::Object& car, const DrivableCar& d);

// `ground` is the point under the vehicle's middle; `pitch` tilts it to a slope (nose down > 0).
eng::Object* BuildCar(eng::Scene& scene, const std::string& name, glm::vec3 ground, float yaw, const CarPaint& paint,
                      float pitch = 0.0f);
eng::Object* BuildBike(eng::Scene& scene, const std::string& name, glm::vec3 ground, float yaw, const glm::vec4& paint);
// `surface` is the water surface under the boat; `exitPoint` the exit point in the boat's frame
// (on the side a jetty is on).
eng::Object* BuildBoat(eng::Scene& scene, const std::string& name, glm::vec3 surface, float yaw, const glm::vec4& paint,
                       glm::vec3 exitPoint);

// Where a scene builder's spot marker stands (the fallback when the builder left none).
glm::vec3 VehicleSpot(const char* spot, glm::vec3 fallback);
// The named water's surface (`<name>_Surface`) flows, when there is one: a ripple texture of its
// own that WaterEffect scrolls.
void AddFlowingWater(const std::string& name);
// The city's two cars (a street near the hero's start, the car park's lower deck), a motorbike
// beside the first car and a boat at the harbour's last pier.
void AddCityVehicles(eng::Scene& scene);

}  // namespace Scenes
