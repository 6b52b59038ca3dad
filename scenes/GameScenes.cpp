#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/LaunchSettings.h"

namespace Scenes {

LaunchSettings& LaunchSettings::current() {
  static LaunchSettings s;
  return s;
}

void RegisterGameScenes(eng::SceneManager& scenes) {
  // Menus join the list ahead of the city as they are built; the city is the first scene until then.
  scenes.add("City", [](eng::Scene& s) { BuildCity(s); });
  scenes.add("TestCity", [](eng::Scene& s) { BuildTestCity(s, LaunchSettings::current().variant); });
}

std::string FirstScene() { return "City"; }

}  // namespace Scenes

// The executable's entry to the game's scenes (see app/GameScenes.h).
void registerGameScenes(eng::SceneManager& scenes) { Scenes::RegisterGameScenes(scenes); }
