#pragma once
// A weapon lying in the world. It reacts itself when the hero (tag "Player") enters its volume:
// the weapon goes straight into his hand and is his for good.
#include "Game/VeltramSystem/Scripts/WeaponType.h"
#include "engine/core/Component.h"

namespace VeltramSystem {

class WeaponScript : public eng::Behaviour {
public:
  WeaponType weaponType = WeaponType::Pistol;

  void Update() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace VeltramSystem
