#pragma once
// Ammunition for one gun (tag "Ammo"), taken on contact into the inventory's spare ammunition.
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Component.h"

namespace VeltramSystem {

class AmmoScript : public eng::Behaviour {
public:
  int AmmoAmont = 20;
  WeaponType AmmoWeaponType = WeaponType::Pistol;

  void Update() override;
  void Get();
};

}  // namespace VeltramSystem
