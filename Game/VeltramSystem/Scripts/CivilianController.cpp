/*
 * Runs a pedestrian as a loop of pausing, walking and arriving, which talk and injury interrupt.
 * SetTargetAndWalk picks a target and sets hasPath; Update then watches the distance and, on
 * arrival, clears hasPath and starts SetTargetAndWalk again. Talk holds the walk through the time
 * stamp LastTimeSpeking, while damage leads to an escape, a change into a melee enemy, or death.
 * Health, hostile_ and isEscaping are the shared state that decides which of these may still
 * happen.
 */
#include "Game/VeltramSystem/Scripts/CivilianController.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/GameEvents.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Managers/CityPointsManager.h"
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<CivilianController, Human> kCivilianOps{
    {"SpeakwithHero", &CivilianController::SpeakwithHero},
    {"EscapeSomewhere", &CivilianController::EscapeSomewhere},
};

namespace {
// Both ends count, hence the + 1: wholeNumber(0, 1) gives 0 or 1, an even choice.
int wholeNumber(int from, int to) { return eng::Random::range(from, to + 1); }
float now() { return eng::Time::time(); }
}  // namespace

// The agent is switched off during placement and after death, so code that steers it asks here
// first.
bool CivilianController::agentOn() const { return agent && agent->enabled(); }

void CivilianController::stopAgent() {
  if (agentOn()) agent->setStopped(true);
}

// LastTimeSpeking starts at -8, so at time 0 the test is 0 < 0 and a new walker does not count as
// talking.
bool CivilianController::talking() const { return now() < LastTimeSpeking + kTalkSeconds; }

void CivilianController::Start() {
  Human::Start();
  agent = getComponent<eng::NavMeshAgent>();
  animator = getComponent<eng::Animator>();
  meleeEnemyController = getComponent<MeleeEnemyController>();
  if (agent) {
    // An agent must be off while its object is moved directly.
    agent->setEnabled(false);
    glm::vec3 spawn;
    if (CityPointsManager::Instance && CityPointsManager::Instance->GetRandomSpawnPoint(spawn))
      transform().setPosition(spawn);
    agent->setEnabled(true);
    startSequence(SetTargetAndWalk());
  }
  gains = getComponent<GainScript>();
}

eng::Sequence CivilianController::SetTargetAndWalk() {
  if (!object().activeInHierarchy()) co_return;
  float pause = float(wholeNumber(1, 3));
  stopAgent();
  co_await eng::Wait(pause);
  // The pause may outlive the walker: dead, without its agent, or a melee enemy by now. One that
  // started running meanwhile keeps its escape (a walk would slow it down to a stroll).
  if (Health <= 0 || hostile_ || (agent && !agent->enabled()) || !enabled() || isEscaping) co_return;
  // Undoes the stop made before the pause, even when no target is found below.
  if (agentOn()) agent->setStopped(false);
  eng::Object* point = CityPointsManager::Instance ? CityPointsManager::Instance->GetRandomTargetPoint() : nullptr;
  if (!point) co_return;  // nowhere to go: it stays where it is
  target = point;
  if (agentOn()) {
    agent->speed = eng::Random::range(1.1f, 1.2f);
    agent->setStopped(false);
    agent->setDestination(point->transform().position());
  }
  hasPath = true;
}

// Talking is handled every frame so the turn looks smooth, while the walk itself is checked only
// every half second.
void CivilianController::Update() {
  if (hostile_) return;
  if (agentOn() && animator) animator->setFloat("Speed", glm::length(agent->velocity()));
  if (Health <= 0) return;
  if (talking() && !isEscaping) {
    stopAgent();
    if (HeroController* h = HeroController::instance) {
      glm::vec3 d = h->transform().position() - transform().position();
      float len = glm::length(d);
      // Standing exactly on the hero would divide by zero, so the direction falls back to a zero
      // vector.
      glm::vec3 dir = len > 1e-5f ? d / len : glm::vec3(0.0f);
      glm::quat from = transform().rotation();
      glm::quat to = LookRotationOr(dir, from);
      // Each frame covers a share of the remaining turn: at 0.02 s it is 4 percent, so the turn
      // slows as it nears the hero. The clamp stops a frame longer than half a second from
      // overshooting.
      transform().setRotation(glm::slerp(from, to, std::clamp(2.0f * eng::Time::deltaTime(), 0.0f, 1.0f)));
    }
  }
  if (!hasPath || talking()) return;
  if (now() <= lastCheckTime + 0.5f) return;
  lastCheckTime = now();
  if (!agentOn()) return;
  eng::Object* t = target.get();
  if (!t) {
    // The point went away: pause and pick another.
    hasPath = false;
    isEscaping = false;
    startSequence(SetTargetAndWalk());
    return;
  }
  // Nearness counts as arrival only while the agent has a path. Ending the walk also ends an
  // escape, and the next walk sets the strolling speed again.
  if (agent->hasPath() && glm::distance(transform().position(), t->transform().position()) < agent->stoppingDistance) {
    hasPath = false;
    isEscaping = false;
    startSequence(SetTargetAndWalk());
  } else {
    // Sending the target again follows one that has moved, and it also restarts an agent that was
    // stopped for a talk once the 8 s are over.
    agent->setStopped(false);
    agent->setDestination(t->transform().position());
  }
}

// The time stamp is what keeps the walker standing: Update holds it while talking() is true, and
// speaking again restarts the 8 s. With no line to say or no speech panel, the talk still counts
// for the mission hook.
void CivilianController::SpeakwithHero() {
  if (Health <= 0 || hostile_) return;
  LastTimeSpeking = now();
  stopAgent();
  if (animator) animator->setTrigger(wholeNumber(0, 1) == 0 ? "Talk0" : "Talk1");
  const std::string* line = PickRandom(Conversations);
  if (line && SpeechManager::instance)
    SpeechManager::instance->Show_Speach(*line, Name, audioSource ? audioSource->clip() : nullptr);
  // A mission step may wait for this talk (its checker answers "Speak").
  CallOnComponents(object(), "Speak");
}

void CivilianController::EscapeSomewhere() {
  if (!object().activeInHierarchy() || isEscaping || Health <= 0 || hostile_) return;
  if (animator) animator->setTrigger("EscapeNow");
  stopAgent();
  eng::Object* point = CityPointsManager::Instance ? CityPointsManager::Instance->GetRandomTargetPoint() : nullptr;
  if (point) target = point;
  if (agentOn() && point) {
    agent->speed = float(wholeNumber(4, 5));
    agent->setStopped(false);
    agent->setDestination(point->transform().position());
  }
  hasPath = true;
  // Blocks a second escape and the strolling walk of a pending SetTargetAndWalk until Update
  // clears it.
  isEscaping = true;
}

// The first test lets a dead or hostile person take no more damage here, so die() runs once.
// Health is read again after the base call to choose between reacting and dying.
void CivilianController::GetDamage(int DamagePower, glm::vec3 point) {
  if (Health <= 0 || hostile_) return;
  Human::GetDamage(DamagePower, point);
  SpawnBlood(*this, BloodParticle, point);
  if (audioSource && !audioSource->isPlaying()) PlayRandomClip(audioSource, audioclipPain);
  if (Health > 0) {
    // turnHostile() uses meleeEnemyController without a check, so this condition must keep sending
    // people without one to the escape.
    if (wholeNumber(0, 1) == 0 || !meleeEnemyController) EscapeSomewhere();
    else turnHostile();
    return;
  }
  die();
}

void CivilianController::turnHostile() {
  // Set first, so that Update, talk, escape, damage and a walk still in its pause all stop acting
  // for this person.
  hostile_ = true;
  hasPath = false;
  isEscaping = false;
  object().setTag("Enemy");
  // An enemy has nothing to say: the hero's talk prompt for it goes.
  Publish(PersonTurnedHostile{&object()});
  if (animator && EnemyNPCAnimatorController) animator->setController(EnemyNPCAnimatorController);
  meleeEnemyController->setEnabled(true);
  // Removes only this component; the object lives on under the melee controller. It comes last
  // because the lines above still use its members.
  eng::World::current().destroy(*this);
}

void CivilianController::die() {
  if (animator) animator->setTrigger("Die");
  for (eng::Collider* c : object().getComponents<eng::Collider>()) c->setEnabled(false);
  // With the agent off, a pending walk ends after its pause instead of moving the body.
  if (agent) agent->setEnabled(false);
  PlayRandomClip(audioSource, audioclipDie);
  object().destroy(5.0f);
  if (gains) gains->Spread();
}

}  // namespace VeltramSystem
