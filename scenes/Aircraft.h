#pragma once
// The helicopter and the airplane: body, colliders, trigger volume and tag, rotors or propeller
// and control surfaces, exit point, camera viewpoints, sounds, exhaust, missile launcher and
// explosion. Placed by the city (a helipad and a runway) and by the test city's fixtures.
#include <string>

#include <glm/glm.hpp>

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct CityLayout;

struct AircraftOptions {
  bool canFire = true;
  float minYPos = 2.0f;  // the airplane's floor while flown
};

// Origin at the bottom of the skids, which rest on the ground there.
eng::Object* BuildHelicopter(eng::Scene& scene, const std::string& name, const glm::vec3& at, float yaw,
                             const AircraftOptions& options = {});
// Origin in the fuselage, kAirplaneRideHeight above the bottom of the wheels.
eng::Object* BuildAirplane(eng::Scene& scene, const std::string& name, const glm::vec3& ground, float yaw,
                           const AircraftOptions& options = {});
inline constexpr float kAirplaneRideHeight = 2.1f;

// The city's airstrip (paved, marked, tagged "Ground") with the airplane at its west end, and
// the helicopter on the car park's helipad.
void AddCityAircraft(eng::Scene& scene, const CityLayout& layout);

// The test city's aircraft fixtures (Heli_Test, Heli_NoGun, Plane_Test, Plane_NoGun) at its
// marked spots.
void AddAircraftFixtures(eng::Scene& scene);

}  // namespace Scenes
