#pragma once
// The menu scenes: the splash ("Boot"), the main menu with the daily reward, the profile wizard,
// the panel menu ("Menu"), the garage, the modes and the levels screens.
#include "scenes/HumanoidBody.h"

namespace eng {
class Scene;
}

namespace Scenes {

void BuildBoot(eng::Scene& scene);
void BuildMainMenu(eng::Scene& scene);
void BuildProfile(eng::Scene& scene);
void BuildMenu(eng::Scene& scene);
void BuildGarage(eng::Scene& scene);
void BuildModes(eng::Scene& scene);
void BuildLevels(eng::Scene& scene);

// The hero's look in a game scene: the selected skin when it is owned, else the one the hero's
// shared material already shows (skin 0 on a fresh install).
HumanoidLook HeroSkinLook();

}  // namespace Scenes
