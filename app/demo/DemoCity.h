#pragma once
// The demo: a lit test city of boxes (300 buildings, 30 cars, 50 people, trees, lamps, smoke,
// rain, a fountain, sky, fog and sun) seen by a slowly orbiting camera, with a radar picture
// and a 2D overlay. "Demo" is the day, "DemoNight" the night look with lit windows and lamps.
#include <string>

namespace eng {
class Scene;
class SceneManager;
}  // namespace eng

namespace demo {

struct CityOptions {
  bool night = false;
  bool rain = true;
};

void buildCity(eng::Scene& scene, const CityOptions& options);
// Adds "Demo" and "DemoNight" to the build list.
void registerDemoScenes(eng::SceneManager& scenes);

// What the builder made, for the run report.
struct CityCounts {
  int buildings = 0, cars = 0, people = 0, trees = 0, lamps = 0, particleSystems = 0;
  std::string text() const;
};
// What buildCity made in `scene` (all zero for a scene it did not build).
CityCounts cityCounts(const eng::Scene& scene);

}  // namespace demo
