#pragma once
// Traffic cars: a body on a kinematic rigid body moved by a navigation agent, with CarAI driving
// it between waypoints. The city puts two or three cars on each of its long straight streets,
// every car's waypoints being the crossings of its own street, so that wherever it is sent its
// path runs down the street; the test city has its TrafficCar_* fixtures.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct CityLayout;

struct TrafficCarDesc {
  std::string name = "";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  glm::vec4 color{0.7f, 0.1f, 0.1f, 1.0f};
  std::vector<eng::Object*> waypoints = {};
  int colliders = 1;  // more than one: the body is made of that many child boxes, each tagged "Car"
  int health = 100;
};

inline constexpr float kTrafficSpeed = 8.0f;       // m/s
inline constexpr float kTrafficStopping = 3.0f;    // m from a waypoint counts as there
inline constexpr float kTrafficHalfLength = 2.2f;  // body, m
inline constexpr float kTrafficHalfWidth = 0.95f;
// No city car starts nearer than this (m, along the ground) to where the hero may start.
inline constexpr float kTrafficClearOfHero = 8.0f;

eng::Object* BuildTrafficCar(eng::Scene& scene, const TrafficCarDesc& desc);

// The city's traffic, on its streets (the scene's agents are placed once the mesh is baked),
// kept clear of the hero's start and of the place he was saved at. Returns the cars made.
std::vector<eng::Object*> AddCityTraffic(eng::Scene& scene, const CityLayout& layout);
// Whether a point lies on one of the city's streets (between the kerbs).
bool OnCityStreet(const CityLayout& layout, const glm::vec3& p);

// The test city's TrafficCar_A, _5col, _WP (with WP_A and WP_B), _Ray and _NoWP.
void AddTrafficFixtures(eng::Scene& scene);

}  // namespace Scenes
