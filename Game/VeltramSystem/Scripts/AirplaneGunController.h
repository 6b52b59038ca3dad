#pragma once
// The airplane's missile launcher (the same component as the helicopter's).
#include "Game/VeltramSystem/Scripts/MissileLauncher.h"

namespace VeltramSystem {

class AirplaneGunController final : public MissileLauncher {};

}  // namespace VeltramSystem
