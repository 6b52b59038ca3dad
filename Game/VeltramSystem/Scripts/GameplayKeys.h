#pragma once
// The keyboard keys of the gameplay buttons that a scene may change, with their defaults: the
// game manager's key settings start from these, and a scene without a game manager is played
// with them. The rest of the bindings are fixed (PlayerInputSampler.cpp).
#include "engine/input/Key.h"

namespace VeltramSystem {

struct GameplayKeys {
  eng::Key interact = eng::Key::E;
  eng::Key weaponDraw = eng::Key::Q;
  eng::Key sprint = eng::Key::LeftShift;
  eng::Key jump = eng::Key::Space;
  eng::Key inventory = eng::Key::I;
  eng::Key horn = eng::Key::H;
  eng::Key map = eng::Key::M;
};

}  // namespace VeltramSystem
