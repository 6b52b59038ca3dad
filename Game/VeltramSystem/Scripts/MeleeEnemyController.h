#pragma once
// A hostile person on foot: stands or patrols, notices the hero within RealizeRange, plays an
// alert, chases him over the navigation mesh and strikes at the agent's stopping distance. The
// damage lands from the attack animation's strike frame (HitBareHand / HitByBaseball), not from
// the decision that started the attack. Hurt, it fights back at once; dead, it drops its loot and
// is removed 5 s later. The same component waits switched off on civilians that may turn hostile.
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
class NavMeshAgent;
class Object;
}  // namespace eng

namespace VeltramSystem {

class GainScript;

class MeleeEnemyController : public Human {
public:
  std::string Name;
  float speed = 1.5f;
  int damagePower = 5;
  float attackPeriod = 1.5f;
  float lastAttackTime = 0.0f;
  float lastCheckPeriod = 0.5f;
  float lastCheck = 0.0f;
  float lastCheckForRealize = 0.0f;
  eng::NavMeshAgent* agent = nullptr;
  eng::Animator* anim = nullptr;
  eng::Ref<eng::Object> target;
  Status status = Status::Hitting;
  eng::Collider* cold = nullptr;
  std::vector<eng::ClipPtr> Audio_Attacks;
  std::vector<eng::ClipPtr> Audio_Realize;
  std::vector<eng::ClipPtr> Audio_Die;
  std::vector<eng::ClipPtr> Audio_GetDamage;
  eng::AudioSource* AudioSource = nullptr;
  float RealizeRange = 25.0f;
  std::vector<eng::Ref<eng::Object>> Patrolling_Points;
  bool isPatroller = false;
  eng::Template BloodParticle;
  GainScript* gains = nullptr;
  bool gettingHit = false;
  float lastTimeSend = 0.0f;

  // For reports and tests: status changes since the report last took them, and how many
  // decision sequences have woken.
  StatusHistory statusHistory;
  int decisionWakes = 0;

  void GetDamage(int DamagePower, glm::vec3 point) override;
  void Idle();
  void Realize();
  void TargetYourRival();
  void GoToEnemy();
  void Attack();
  eng::Sequence GoSomeWhere(bool Escape);
  void HitBareHand();
  void HitByBaseball();

  eng::Sequence DecideWhattoDo(float time);
  eng::Sequence HitStatusAfterRealize();
  eng::Sequence ResetGetHit(float spee);
  void CheckForRealize();
  void HitNow();
  void PlaySound(SoundType type);

  // The melee reach: the agent's stopping distance. A hostile civilian that never walked has no
  // agent; it fights where it stands with an arm's reach.
  static constexpr float kReachWithoutAgent = 1.5f;
  float stoppingDistance() const;
  bool isDead() const { return status == Status::Died; }

  void OnEnable() override;
  void Update() override;

private:
  void setStatus(Status s);
  void stopAgent();
  void strike();
  eng::Object* hero() const;
};

}  // namespace VeltramSystem
