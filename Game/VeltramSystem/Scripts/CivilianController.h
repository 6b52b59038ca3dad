#pragma once
// A pedestrian: appears near a city spawn point, walks from one city target point to the next
// with short pauses, stops and faces the hero for 8 s when he talks to it (saying a random line
// in the speech panel), and when hurt runs away or, half of the time when it carries a
// switched-off melee component, turns into a melee enemy on the spot. Dead, it drops its loot
// and is removed 5 s later.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/Human.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"

namespace eng {
class Animator;
class AnimatorController;
class AudioSource;
class NavMeshAgent;
class Object;
}  // namespace eng

namespace VeltramSystem {

class GainScript;
class MeleeEnemyController;

class CivilianController : public Human {
public:
  eng::NavMeshAgent* agent = nullptr;
  std::string Name;
  eng::Animator* animator = nullptr;
  bool hasPath = false;
  eng::Ref<eng::Object> target;
  float lastCheckTime = 0.0f;
  std::vector<std::string> Conversations;
  float LastTimeSpeking = -8.0f;
  eng::AudioSource* audioSource = nullptr;
  std::vector<eng::ClipPtr> audioclipPain;
  std::vector<eng::ClipPtr> audioclipDie;
  eng::Template BloodParticle;
  GainScript* gains = nullptr;
  MeleeEnemyController* meleeEnemyController = nullptr;
  std::shared_ptr<eng::AnimatorController> EnemyNPCAnimatorController;
  bool isEscaping = false;

  static constexpr float kTalkSeconds = 8.0f;

  void SpeakwithHero();
  void EscapeSomewhere();
  void GetDamage(int DamagePower, glm::vec3 point) override;
  eng::Sequence SetTargetAndWalk();

  bool talking() const;
  bool turnedHostile() const { return hostile_; }

  void Start() override;
  void Update() override;

private:
  bool agentOn() const;
  void stopAgent();
  void turnHostile();
  void die();
  bool hostile_ = false;
};

}  // namespace VeltramSystem
