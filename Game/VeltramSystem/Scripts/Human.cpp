/*
 * Records a person's starting health as TotalHealth and takes damage off Health, stopping at 0.
 */
#include "Game/VeltramSystem/Scripts/Human.h"

#include <algorithm>

namespace VeltramSystem {

void Human::Start() { TotalHealth = Health; }

void Human::GetDamage(int DamagePower, glm::vec3) {
  if (DamagePower <= 0) return;
  Health = std::max(0, Health - DamagePower);
}

}  // namespace VeltramSystem
