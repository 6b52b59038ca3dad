#pragma once
// A hostile person who holds its ground and shoots: notices the hero closer than Range, alerts
// briefly, turns toward him, raises its gun on the first attack decision and fires real bullets
// (BulletScript) on later ones with a fixed chance. Hurt, it engages at once; dead, it drops its
// loot and is removed 5 s later. It never walks.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Human.h"
#include "Game/VeltramSystem/Scripts/SoundType.h"
#include "Game/VeltramSystem/Scripts/Status.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class Animator;
class AudioSource;
class Collider;
class Object;
}  // namespace eng

namespace VeltramSystem {

class GainScript;

class ShooterEnemyController : public Human {
public:
  float Range = 20.0f;
  std::string Name;
  float speed = 0.0f;
  int damagePower = 5;
  float attackPeriod = 1.5f;
  float lastAttackTime = 0.0f;
  eng::Animator* anim = nullptr;
  eng::Ref<eng::Object> target;
  Status status = Status::Hitting;
  eng::Collider* Charactercollider = nullptr;
  std::vector<eng::ClipPtr> Audio_Attacks;
  std::vector<eng::ClipPtr> Audio_Realize;
  std::vector<eng::ClipPtr> Audio_Die;
  std::vector<eng::ClipPtr> Audio_GetDamage;
  eng::AudioSource* AudioSource = nullptr;
  eng::Ref<eng::Object> bulletStartPoint;
  eng::Template bulletPrefab;
  float lastCheckForRealize = 0.0f;
  eng::Template BloodParticle;
  GainScript* gains = nullptr;
  bool gettingHit = false;
  float distance = 0.0f;
  float lastRealizeSound = 0.0f;
  eng::Ref<eng::Object> bullet;

  StatusHistory statusHistory;  // for reports: changes since the report last took them
  int shotsFired = 0;

  void GetDamage(int DamagePower, glm::vec3 point) override;
  void Idle();
  void Realize();
  void TargetYourRival();
  void Attack();
  void ShootNow();
  void PlaySound(SoundType type);

  void CheckForRealize();
  eng::Sequence HitStatusAfterRealize(float time);
  eng::Sequence ResetGetHit();

  bool isDead() const { return status == Status::Died || Health <= 0; }

  void OnEnable() override;
  void Update() override;

private:
  void setStatus(Status s);
  eng::Object* hero() const;
  int heroHealth() const;
};

}  // namespace VeltramSystem
