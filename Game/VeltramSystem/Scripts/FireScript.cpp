/*
 * Turns a trigger pull into a bullet or, on an empty magazine, into a reload. Fire first checks
 * the interval and Reloading, then spends a round, places the bullet at the muzzle, picks its
 * direction and gives it its speed. The reload waits in two steps with Reloading set, which makes
 * Fire ignore pulls meanwhile, and fills the magazine at the end. Both change CurrentAmmoAmount,
 * and showMagazine must follow each change to keep the display right.
 */
#include "Game/VeltramSystem/Scripts/FireScript.h"

#include <cmath>

#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/InventoryManager.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<FireScript> kFireOps{{"Fire", &FireScript::Fire}};

bool FireScript::FiresAlongBarrel(const glm::vec2& m) { return std::abs(m.x) >= 0.1f || m.y <= -0.1f; }

glm::vec3 FireScript::TowardCrosshair(const glm::vec3& muzzle, const eng::Transform& camera) {
  const glm::vec3 origin = camera.position(), ray = camera.forward();
  // The ray starts at the camera, so without this mask the hero's own body could be taken as the
  // target.
  const std::uint32_t mask = eng::Physics::AllLayers & ~Layers::mask(Layers::Player) & ~Layers::mask(Layers::IgnoreRaycast);
  glm::vec3 aim = origin + ray * kAimReach;
  if (auto hit = eng::Physics::raycast(origin, ray, kAimReach, mask)) aim = hit->point;
  // With the muzzle 3 m ahead of the camera and a wall hit at 2 m, d points about 1 m backwards,
  // and following it would send the bullet toward the camera.
  const glm::vec3 d = aim - muzzle;
  // What the crosshair covers lies behind the muzzle (pressed against a wall): along the ray.
  if (glm::dot(d, ray) <= 0.05f) return ray;
  return glm::normalize(d);
}

void FireScript::OnEnable() {
  // Shown again after a switch or a put-away: whatever reload was cut off is over.
  Reloading = false;
  showMagazine();
}

void FireScript::showMagazine() {
  if (InventoryManager* inv = InventoryManager::Instance) inv->Update_Text_CurrentAmmo(weapontype, CurrentAmmoAmount);
}

void FireScript::playOnShared(const eng::ClipPtr& clip) {
  AudioManager* a = AudioManager::instance;
  if (!a || !clip) return;
  if (eng::AudioSource* s = a->audioSource.get()) s->playOneShot(clip);
}

void FireScript::Fire() {
  const float now = eng::Time::time();
  if (!(now > LastShootingTime + FiringRate) || Reloading) return;
  // Set before the ammunition check, so pulls on an empty gun are spaced by FiringRate too.
  LastShootingTime = now;
  if (CurrentAmmoAmount <= 0) {
    startSequence(reload());
    return;
  }
  CurrentAmmoAmount -= 1;

  eng::Object* muzzlePoint = firingPoint ? firingPoint.get() : &object();
  const glm::vec3 from = muzzlePoint->transform().position();
  const glm::quat rotation = muzzlePoint->transform().rotation();
  if (bullet) {
    eng::Object* shot = scene().instantiate(bullet, from, rotation);
    lastBullet = shot;
    auto* b = shot->getComponent<BulletScript>();
    if (b) {
      b->damagePower = damagePower;
      b->owner = object().name();
    }
    glm::vec3 direction = muzzlePoint->transform().forward();
    HeroController* hero = HeroController::instance;
    glm::vec2 input = hero && hero->thirdPersonController ? hero->thirdPersonController->vectorMove : glm::vec2(0.0f);
    if (!FiresAlongBarrel(input))
      if (eng::Object* cam = eng::World::current().findWithTag("MainCamera"))
        direction = TowardCrosshair(from, cam->transform());
    if (auto* body = shot->getComponent<eng::RigidBody>()) body->setVelocity(direction * kBulletSpeed);
    if (b) b->initialVelocity = direction * kBulletSpeed;
  }
  if (eng::ParticleSystem* flash = muzzle.get()) {
    // Cleared first, so that a flash still playing from the last shot starts over in full.
    flash->stop(eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
    flash->play();
  }
  playOnShared(firingSoundEffect);
  showMagazine();
}

eng::Sequence FireScript::reload() {
  // Asked first, taken at the end: a reload cut short by hiding the gun keeps the spare ammunition.
  InventoryManager* inv = InventoryManager::Instance;
  // With nothing to load, this ends before Reloading is set, so the gun can be tried again once
  // FiringRate has passed.
  if (!inv || inv->AvailableAmmo(weapontype, CurrentAmmoAmount, Capacity) < 1) {
    playOnShared(emptySoundEffect);
    co_return;
  }
  Reloading = true;
  if (HeroController* hero = HeroController::instance)
    if (hero->Animator) hero->Animator->setTrigger("Reload");
  co_await eng::Wait(kReloadFirstWait);
  playOnShared(reloadSoundEffect);
  co_await eng::Wait(kReloadSecondWait);
  // Fetched again because the manager may have gone or changed during the 3.5 s of waiting;
  // without one the magazine stays empty.
  inv = InventoryManager::Instance;
  CurrentAmmoAmount = inv ? inv->GetAmmo(weapontype, CurrentAmmoAmount, Capacity) : 0;
  Reloading = false;
  showMagazine();
}

}  // namespace VeltramSystem
