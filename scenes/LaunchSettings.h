#pragma once
// How this run of the game was started: the control scheme of the city scene, the test-city
// variant, and whether test-only objects (the TestHooks canvas) are wanted. The app sets it from
// its options before the first scene loads; scene builders read it.
#include <string>

#include "Game/VeltramSystem/Scripts/ControllerType.h"

namespace Scenes {

struct LaunchSettings {
  VeltramSystem::ControllerType scheme = VeltramSystem::ControllerType::KeyboardMouse;
  std::string variant;
  bool testHooks = false;

  static LaunchSettings& current();
};

}  // namespace Scenes
