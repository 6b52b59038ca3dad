#pragma once
// The helicopter's missile launcher (the same component as the airplane's).
#include "Game/VeltramSystem/Scripts/MissileLauncher.h"

namespace VeltramSystem {

class HelicopterGunController final : public MissileLauncher {};

}  // namespace VeltramSystem
