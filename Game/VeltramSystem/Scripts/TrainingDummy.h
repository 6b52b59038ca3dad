#pragma once
// A person to try the weapons on (tag "Enemy", so the bat's swing reaches it from its 2 m
// volume): a Human that flinches and bleeds when hurt, falls and drops its loot at zero health,
// and stands up again with full health a few seconds later. It never attacks.
#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Human.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace VeltramSystem {

class TrainingDummy : public Human {
public:
  float ReviveSeconds = 6.0f;
  eng::Template BloodParticle;  // spawned at each hit point
  int hits = 0;                 // hurts taken, for reports

  void GetDamage(int DamagePower, glm::vec3 point) override;

private:
  eng::Sequence standUpLater();
  bool down_ = false;
};

}  // namespace VeltramSystem
