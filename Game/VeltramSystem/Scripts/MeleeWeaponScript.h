#pragma once
// On the bat model: the damage one swing gives.
#include "engine/core/Component.h"

namespace VeltramSystem {

class MeleeWeaponScript : public eng::Behaviour {
public:
  int damagePower = 20;
};

}  // namespace VeltramSystem
