#include "scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/LaunchSettings.h"
#include "scenes/MenuScenes.h"

namespace Scenes {

LaunchSettings& LaunchSettings::current() {
  static LaunchSettings s;
  return s;
}

void RegisterGameScenes(eng::SceneManager& scenes) {
  // Positions the game's code relies on: 0 the splash, 1 the scene the splash opens (the main
  // menu, which sends a fresh install on to the profile wizard; also where the modes screen
  // returns to).
  scenes.add("Boot", [](eng::Scene& s) { BuildBoot(s); });
  scenes.add("MainMenu", [](eng::Scene& s) { BuildMainMenu(s); });
  scenes.add("Profile", [](eng::Scene& s) { BuildProfile(s); });
  scenes.add("City", [](eng::Scene& s) { BuildCity(s); });
  scenes.add("Menu", [](eng::Scene& s) { BuildMenu(s); });
  scenes.add("Garage", [](eng::Scene& s) { BuildGarage(s); });
  scenes.add("Modes", [](eng::Scene& s) { BuildModes(s); });
  scenes.add("Levels", [](eng::Scene& s) { BuildLevels(s); });
  scenes.add("TestCity", [](eng::Scene& s) { BuildTestCity(s, LaunchSettings::current().variant); });
}

std::string FirstScene() { return "Boot"; }

}  // namespace Scenes

// The executable's entry to the game's scenes (see app/GameScenes.h).
void registerGameScenes(eng::SceneManager& scenes) { Scenes::RegisterGameScenes(scenes); }
