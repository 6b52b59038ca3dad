/*
 * Damage goes through Human::GetDamage, and the health left decides between a flinch and a fall
 * that schedules its own recovery.
 */
#include "Game/VeltramSystem/Scripts/TrainingDummy.h"

#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace VeltramSystem {

void TrainingDummy::GetDamage(int DamagePower, glm::vec3 point) {
  // Ignoring hits while down means each fall spreads loot once and starts one recovery.
  if (down_ || DamagePower <= 0) return;
  Human::GetDamage(DamagePower, point);
  ++hits;
  auto* animator = getComponent<eng::Animator>();
  // A zero point means no hit position, as when VehicleBoarding::RunOver deals the damage.
  if (point != glm::vec3(0.0f) && BloodParticle) scene().instantiate(BloodParticle, point, glm::quat(1, 0, 0, 0));
  if (Health > 0) {
    if (animator) animator->setTrigger("GetHit");
    return;
  }
  down_ = true;
  if (animator) animator->setTrigger("Die");
  if (auto* loot = getComponent<GainScript>()) loot->Spread();
  startSequence(standUpLater());
}

eng::Sequence TrainingDummy::standUpLater() {
  co_await eng::Wait(ReviveSeconds);
  Health = TotalHealth;
  down_ = false;
  if (auto* animator = getComponent<eng::Animator>()) {
    animator->resetTrigger("Die");
    animator->play("Idle");
  }
}

}  // namespace VeltramSystem
