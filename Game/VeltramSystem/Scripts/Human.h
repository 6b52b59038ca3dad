#pragma once
// Base of every person that can be hurt (enemies and civilians derive from it). Bats, bullets,
// missiles and vehicles call GetDamage; a point of (0, 0, 0) means no hit point is known.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace VeltramSystem {

class Human : public eng::Behaviour {
public:
  int Health = 100;
  int TotalHealth = 100;

  void Start() override;
  // Lowers Health by DamagePower, never below 0. Negative damage heals nobody: it is ignored.
  virtual void GetDamage(int DamagePower, glm::vec3 point);
};

}  // namespace VeltramSystem
