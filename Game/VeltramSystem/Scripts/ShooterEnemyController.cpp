/*
 * Runs a stationary shooter as a state machine driven by Update. A check four times a second moves
 * it from Idle to Realizing when the hero is near, a timed sequence then moves it to Hitting, and
 * Attack either fires or falls back to Idle. Damage skips the alert and goes straight to Hitting.
 * Died is final: the steps that could restart the fight test for death first, and sequences test
 * again after their wait.
 */
#include "Game/VeltramSystem/Scripts/ShooterEnemyController.h"

#include "Game/VeltramSystem/Scripts/BulletScript.h"
#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<ShooterEnemyController, Human> kShooterOps{
    {"Idle", &ShooterEnemyController::Idle},
    {"Realize", &ShooterEnemyController::Realize},
    {"TargetYourRival", &ShooterEnemyController::TargetYourRival},
    {"Attack", &ShooterEnemyController::Attack},
    {"ShootNow", &ShooterEnemyController::ShootNow},
};

namespace {
// The engine's integer range leaves out its upper end, so wholeNumber(0, 2) gives 0, 1 or 2.
int wholeNumber(int from, int to) { return eng::Random::range(from, to + 1); }
float now() { return eng::Time::time(); }
}  // namespace

eng::Object* ShooterEnemyController::hero() const {
  return HeroController::instance ? &HeroController::instance->object() : nullptr;
}

// A missing hero reads as health 0, so callers treat it like a dead one.
int ShooterEnemyController::heroHealth() const { return HeroController::instance ? HeroController::instance->Health : 0; }

void ShooterEnemyController::setStatus(Status s) {
  // Repeated sets leave no entry, so the history holds real changes only; at 64 entries the oldest
  // 32 are dropped.
  if (status == s) return;
  status = s;
  if (statusHistory.size() >= 64) statusHistory.erase(statusHistory.begin(), statusHistory.begin() + 32);
  statusHistory.push_back({s, eng::Time::frameCount(), now()});
}

void ShooterEnemyController::OnEnable() {
  if (!anim) anim = getComponent<eng::Animator>();
  if (isDead()) return;
  // Shooters set up with the same period stop deciding in step: from 1.5 the first enable gives
  // 1.25 to 1.75 s.
  attackPeriod = eng::Random::range(attackPeriod - 0.25f, attackPeriod + 0.25f);
  Idle();
  gains = getComponent<GainScript>();
}

void ShooterEnemyController::Idle() {
  if (status == Status::Died) return;
  target.reset();
  // Runs only on a real change, so repeated calls do not queue the trigger again. Clearing
  // AttackReady means the gun must be raised anew in the next fight, and resetting the Realize
  // triggers keeps a pending alert from playing after the return to idle.
  if (status != Status::Idle) {
    if (eng::Object* b = bullet.get(); b && !b->isDestroying()) b->destroy();
    if (anim) {
      anim->setTrigger("ReturnToIdle");
      anim->setBool("AttackReady", false);
      anim->resetTrigger("Realize1");
      anim->resetTrigger("Realize2");
    }
  }
  setStatus(Status::Idle);
}

void ShooterEnemyController::Update() {
  if (isDead() || gettingHit) return;
  if (status == Status::Hitting) Attack();
  CheckForRealize();
}

void ShooterEnemyController::CheckForRealize() {
  if (now() <= lastCheckForRealize + 0.25f) return;
  lastCheckForRealize = now();
  if (isDead()) return;
  eng::Object* h = hero();
  if (!h) return;
  distance = glm::distance(transform().position(), h->transform().position());
  // Realizing is left out so that a running alert is not started again every quarter second.
  // Hitting is let in because Realize also stands the shooter down when the hero has died.
  bool canNotice = status == Status::Hitting || status == Status::Moving || status == Status::Idle;
  if (distance < Range && canNotice) Realize();
}

void ShooterEnemyController::Realize() {
  if (isDead()) return;
  eng::Object* h = hero();
  if (!h) return;
  // Must come before the Hitting test below, or a shooter already fighting would not stand down
  // here.
  if (heroHealth() <= 0) {
    Idle();
    return;
  }
  if (status == Status::Hitting) return;
  glm::vec3 to = h->transform().position() - transform().position();
  transform().setRotation(LookRotationOr(to, transform().rotation()));
  setStatus(Status::Realizing);
  PlaySound(SoundType::Realize);
  // Two times in three the alert is a 0.25 s pause without animation; otherwise one of two
  // animations plays and the pause is 1.5 s.
  if (wholeNumber(0, 2) != 0) {
    startSequence(HitStatusAfterRealize(0.25f));
  } else {
    if (anim) anim->setTrigger(wholeNumber(0, 1) == 0 ? "Realize1" : "Realize2");
    startSequence(HitStatusAfterRealize(1.5f));
  }
}

eng::Sequence ShooterEnemyController::HitStatusAfterRealize(float time) {
  if (isDead()) co_return;
  co_await eng::Wait(time);
  if (isDead()) co_return;  // killed during the alert: stays dead
  // If the hero is gone by now the target is null, and the next attack decision returns to Idle.
  target = hero();
  setStatus(Status::Hitting);
}

void ShooterEnemyController::Attack() {
  if (isDead()) return;
  // Placed before the period test so that the shooter turns every frame, not only when it decides.
  if (target) TurnTowardsFlat(transform(), target->transform().position(), 5.0f * eng::Time::deltaTime());
  if (now() < lastAttackTime + attackPeriod) return;
  lastAttackTime = now();
  eng::Object* t = target.get();
  if (!t || !t->activeInHierarchy() || t->isDestroying() || heroHealth() <= 0) {
    Idle();
    return;
  }
  distance = glm::distance(transform().position(), t->transform().position());
  // Noticing needs a distance below Range, while the fight ends only above it, so at exactly 20 a
  // running fight goes on but a new one does not start.
  if (distance > Range) {
    Idle();
    return;
  }
  // The raised gun is remembered only in the animator's AttackReady, so without an animator this
  // method turns the shooter but does not fire.
  if (!anim) return;
  if (anim->getBool("AttackReady")) {
    // 0 to 6 out of 0 to 9 is a 70% chance; a miss waits a full period for the next decision.
    if (status == Status::Hitting && wholeNumber(0, 9) <= 6) ShootNow();
  } else {
    anim->setBool("AttackReady", true);
    // A repeat of the alert sound has a 1 in 4 chance when the gun goes up, and at least 2 s must
    // lie between two of them.
    if (wholeNumber(0, 3) == 0 && now() > lastRealizeSound + 2.0f) {
      lastRealizeSound = now();
      PlaySound(SoundType::Realize);
    }
  }
}

void ShooterEnemyController::ShootNow() {
  if (isDead() || !target || !bulletPrefab) return;
  eng::Object* muzzle = bulletStartPoint.get();
  glm::vec3 from = muzzle ? muzzle->transform().position() : transform().position() + glm::vec3(0, 1.4f, 0);
  glm::quat rot = muzzle ? muzzle->transform().rotation() : transform().rotation();
  eng::Object* b = scene().instantiate(bulletPrefab, from, rot);
  if (!b) return;
  // Only the latest bullet is remembered, so this is the one Idle removes.
  bullet = b;
  auto* body = b->getComponent<eng::RigidBody>();
  if (body) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    body->setKinematic(false);
    body->setUseGravity(false);
  }
  // Aims up to 0.5 to either side in x and z, and 0 to 1.5 above the target's origin, so shots
  // spread over the body and do not all go to its base.
  glm::vec3 aim = target->transform().position();
  aim.x += eng::Random::range(-0.5f, 0.5f);
  aim.y += eng::Random::range(0.0f, 1.5f);
  aim.z += eng::Random::range(-0.5f, 0.5f);
  b->transform().setRotation(LookRotationOr(aim - from, rot));
  glm::vec3 forward = b->transform().rotation() * glm::vec3(0, 0, 1);
  if (body) body->addForce(forward * 40.0f, eng::ForceMode::Impulse);
  if (auto* script = b->getComponent<BulletScript>()) {
    script->EnemyShooted(damagePower);
    script->owner = object().name();
    // An impulse of 40 changes the speed by 40 / mass, so a bullet of mass 2 starts at 20. Without
    // a body the mass counts as 1.
    script->initialVelocity = forward * (40.0f / (body ? body->mass() : 1.0f));
    script->aimPoint = aim;
  }
  // Restarts the period here as well, because ShootNow can be called by name, outside Attack.
  lastAttackTime = now();
  ++shotsFired;
  PlaySound(SoundType::Hit);
}

void ShooterEnemyController::GetDamage(int DamagePower, glm::vec3 point) {
  // Hits on a dead shooter end here, so the loot, the death sound and the delayed removal happen
  // once.
  if (Health <= 0 || status == Status::Died) return;
  Human::GetDamage(DamagePower, point);
  SpawnBlood(*this, BloodParticle, point);
  // One roll serves both the flinch animation and the pause at the end, so they come together, one
  // hit in five.
  int r = wholeNumber(0, 4);
  if (Health <= 0) {
    Health = 0;
    setStatus(Status::Died);
    PlaySound(SoundType::Die);
    // Removal waits 5 s, which leaves the object in place for the steps below and for the death
    // animation.
    object().destroy(5.0f);
    // The body falls where it stands: nothing pushes it or stops shots any more.
    if (auto* body = getComponent<eng::RigidBody>()) eng::World::current().destroy(*body);
    if (Charactercollider) {
      Charactercollider->setEnabled(false);
      eng::World::current().destroy(*Charactercollider);
      // The collider is being destroyed, so the pointer is cleared and not left dangling.
      Charactercollider = nullptr;
    }
    if (anim) anim->setTrigger("Die");
    if (gains) gains->Spread();
  } else {
    // Engages at any distance; if the hero is beyond Range, the next attack decision returns to
    // Idle.
    TargetYourRival();
    if (r == 0 && anim) anim->setTrigger("GetHit");
    PlaySound(SoundType::GetDamage);
  }
  if (r == 0) startSequence(ResetGetHit());
}

void ShooterEnemyController::TargetYourRival() {
  target = hero();
  setStatus(Status::Hitting);
}

eng::Sequence ShooterEnemyController::ResetGetHit() {
  // While this is set Update does nothing, so the shooter neither turns, attacks nor looks for the
  // hero for 0.1 s.
  gettingHit = true;
  co_await eng::Wait(0.1f);
  gettingHit = false;
  // A shooter killed during the flinch stays dead: nothing here brings it back to a fight.
}

void ShooterEnemyController::PlaySound(SoundType type) {
  // The lists must follow the field order of EnemyVoice. All four have the same type, so a swap
  // would compile and play the wrong sounds.
  PlayEnemySound({AudioSource, Audio_Die, Audio_Attacks, Audio_Realize, Audio_GetDamage}, type);
}

}  // namespace VeltramSystem
