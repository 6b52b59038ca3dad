#pragma once
// Pieces the city and the test city share: the sun, sky and fog, and the objects every game
// scene has (hero with his body, camera, managers).
#include <memory>

#include <glm/glm.hpp>

namespace eng {
class Light;
class Material;
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

struct Atmosphere {
  eng::Light* sun = nullptr;
  std::shared_ptr<eng::Material> sky;
};

// A late-morning sun with shadows, the daylight sky, sky-coloured ambient light and haze that
// hides the edge of the world. `fogDensity` for exponential-squared fog.
Atmosphere SetUpAtmosphere(eng::Scene& scene, float fogDensity);

// Game manager, audio manager, main camera behind the hero, and the hero with his body.
eng::Object* BuildPlayerAndManagers(eng::Scene& scene, const glm::vec3& heroStart, float heroYaw);

}  // namespace Scenes
