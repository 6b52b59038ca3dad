/*
 * Runs a melee enemy as a state machine: idle waits and patrol walks, noticing the hero, then
 * chasing and striking him. Idle and DecideWhattoDo restart each other as timed sequences, while
 * Update handles arrival, attacks and the check for the hero. Since sequences resume after a wait,
 * they test the status or death again before acting. Attack only chooses between giving up,
 * chasing and starting an animation; damage is dealt separately by the strike operations.
 * GetDamage can turn any living enemy on the hero at once.
 */
#include "Game/VeltramSystem/Scripts/MeleeEnemyController.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/GainScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/PeopleKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<MeleeEnemyController, Human> kMeleeOps{
    {"HitBareHand", &MeleeEnemyController::HitBareHand},
    {"HitByBaseball", &MeleeEnemyController::HitByBaseball},
    {"Idle", &MeleeEnemyController::Idle},
    {"Realize", &MeleeEnemyController::Realize},
    {"TargetYourRival", &MeleeEnemyController::TargetYourRival},
    {"GoToEnemy", &MeleeEnemyController::GoToEnemy},
    {"Attack", &MeleeEnemyController::Attack},
    // The patrol walk, with Escape as 0 or 1 (the test hooks pass 1).
    {"GoSomeWhere", std::function<void(MeleeEnemyController&, const eng::OpArg&)>(
                        [](MeleeEnemyController& m, const eng::OpArg& a) {
                          // An int or float argument counts as true when it is not zero; any other
                          // kind means no escape.
                          bool escape = std::holds_alternative<int>(a) ? std::get<int>(a) != 0
                                        : std::holds_alternative<float>(a) ? std::get<float>(a) != 0.0f
                                                                            : false;
                          m.startSequence(m.GoSomeWhere(escape));
                        })},
};

namespace {
// Both ends can be drawn: the upper bound passed to range is excluded, so (0, 2) gives 0, 1 or 2.
int wholeNumber(int from, int to) { return eng::Random::range(from, to + 1); }
float now() { return eng::Time::time(); }
}  // namespace

eng::Object* MeleeEnemyController::hero() const {
  return HeroController::instance ? &HeroController::instance->object() : nullptr;
}

float MeleeEnemyController::stoppingDistance() const { return agent ? agent->stoppingDistance : kReachWithoutAgent; }

void MeleeEnemyController::setStatus(Status s) {
  if (status == s) return;
  status = s;
  // Bounds the log: at 64 entries the oldest 32 go, leaving 33 after the push. Setting the current
  // status again adds nothing.
  if (statusHistory.size() >= 64) statusHistory.erase(statusHistory.begin(), statusHistory.begin() + 32);
  statusHistory.push_back({s, eng::Time::frameCount(), now()});
}

void MeleeEnemyController::stopAgent() {
  if (agent && agent->enabled()) agent->setStopped(true);
}

void MeleeEnemyController::OnEnable() {
  if (!agent) agent = getComponent<eng::NavMeshAgent>();
  if (!anim) anim = getComponent<eng::Animator>();
  if (isDead()) return;  // a corpse shown again stays a corpse
  attackPeriod = eng::Random::range(attackPeriod - 0.25f, attackPeriod + 0.25f);
  // Must follow the attackPeriod draw, whose result sets the upper bound here. An attackPeriod of
  // 2 becomes 1.75 to 2.25, and the bound lies 0.2 above that.
  lastCheckPeriod = eng::Random::range(lastCheckPeriod, attackPeriod + 0.2f);
  Idle();
  gains = getComponent<GainScript>();
}

// Drops the target and draws a wait of 0 to 5 whole seconds before the next decision.
void MeleeEnemyController::Idle() {
  if (isDead()) return;
  target.reset();
  setStatus(Status::Idle);
  startSequence(DecideWhattoDo(float(wholeNumber(0, 5))));
}

eng::Sequence MeleeEnemyController::DecideWhattoDo(float time) {
  // Every wait yields at least one frame, so a 0 s draw never recurses within a frame.
  co_await eng::Wait(time);
  ++decisionWakes;
  // If the enemy noticed the hero or was hit during the wait, this chain of decisions ends; a
  // later Idle starts a new one.
  if (status != Status::Idle) co_return;
  // A patroller sets off on about half of its wakes; otherwise it idles again with a new wait.
  if (isPatroller && wholeNumber(0, 1) == 1) {
    startSequence(GoSomeWhere(false));
    co_return;
  }
  Idle();
}

eng::Sequence MeleeEnemyController::GoSomeWhere(bool Escape) {
  if (!agent || !agent->enabled() || !isPatroller || isDead()) co_return;
  const eng::Ref<eng::Object>* point = PickRandom(Patrolling_Points);
  if (!point || !point->get()) co_return;
  target = *point;
  // No turning while the path is planned; the rate is set to 120 once the walk really starts.
  agent->angularSpeed = 0.0f;
  agent->resetPath();
  agent->autoRepath = true;
  agent->setDestination(target->transform().position());
  eng::NavMeshAgent* a = agent;
  co_await eng::WaitUntil([a] { return !a->pathPending(); });
  // Much can happen while the path is planned: a corpse, a switched-off agent or an enemy that
  // has meanwhile noticed the hero does not walk off.
  bool stillWalking = status == Status::Idle || status == Status::Moving || status == Status::Escaping;
  if (isDead() || !stillWalking || !agent->enabled()) co_return;
  agent->angularSpeed = 120.0f;
  agent->setStopped(false);
  if (Escape) {
    setStatus(Status::Escaping);
    agent->speed = 2.0f * speed;
  } else {
    setStatus(Status::Moving);
    agent->speed = speed;
  }
}

void MeleeEnemyController::Update() {
  // Death or a hit reaction suspends movement checks, attacks and the search for the hero alike.
  if (isDead() || gettingHit) return;
  bool walking = status == Status::Escaping || status == Status::Moving;
  if (walking && target) {
    float d = glm::distance(transform().position(), target->transform().position());
    // Arrival needs both the distance and the elapsed period, so an enemy starting close to its
    // point may stand there briefly before it idles.
    if (now() > lastCheck + lastCheckPeriod && d < stoppingDistance()) {
      lastCheck = now();
      stopAgent();
      Idle();
    }
  } else if (status == Status::Hitting) {
    // Called every frame while fighting, so that the turn is smooth; Attack limits its own
    // decisions.
    Attack();
  }
  if (anim && agent) {
    float v = glm::length(agent->velocity());
    anim->setFloat("locomotion", v);
  }
  CheckForRealize();
}

void MeleeEnemyController::CheckForRealize() {
  // The search runs at most about once a second.
  if (now() <= lastCheckForRealize + 1.0f) return;
  lastCheckForRealize = now();
  if (status == Status::Realizing || isDead()) return;
  eng::Object* h = hero();
  if (!h) return;
  if (glm::distance(transform().position(), h->transform().position()) <= RealizeRange) {
    // Only idle or moving enemies notice the hero here. An escaping one ignores him, and one
    // already fighting is not sent back to the noticing pose.
    if (status == Status::Idle || status == Status::Moving) Realize();
  } else if (target && glm::distance(transform().position(), target->transform().position()) <= stoppingDistance()) {
    // With the hero out of range, reaching the current target also ends the walk.
    stopAgent();
    Idle();
  }
}

void MeleeEnemyController::Realize() {
  eng::Object* h = hero();
  if (!h || isDead()) return;
  target = h;
  setStatus(Status::Realizing);
  stopAgent();
  glm::vec3 to = h->transform().position() - transform().position();
  transform().setRotation(LookRotationOr(to, transform().rotation()));
  if (anim) anim->setTrigger(wholeNumber(0, 1) == 0 ? "Realize0" : "Realize1");
  PlaySound(SoundType::Realize);
  startSequence(HitStatusAfterRealize());
}

eng::Sequence MeleeEnemyController::HitStatusAfterRealize() {
  co_await eng::Wait(2.5f);
  // Fighting starts once the noticing pose has had its 2.5 seconds. If a hit has already set
  // Hitting, setStatus finds no change.
  if (!isDead()) setStatus(Status::Hitting);
}

void MeleeEnemyController::Attack() {
  if (!target) {
    Idle();
    return;
  }
  eng::Object* h = hero();
  if (!h || target.get() != h || !h->compareTag("Player")) return;
  TurnTowardsFlat(transform(), target->transform().position(), 5.0f * eng::Time::deltaTime());
  // Turning above happens every frame, but the choice below is made once per attackPeriod.
  if (now() < lastAttackTime + attackPeriod) return;
  lastAttackTime = now();
  float d = glm::distance(transform().position(), target->transform().position());
  // Three bands, tested from the far end: with RealizeRange 10 and a stopping distance of 2, a
  // hero at 12 is given up, at 5 chased and at 1.5 attacked.
  if (d > RealizeRange) {
    Idle();
  } else if (d > stoppingDistance()) {
    GoToEnemy();
  } else {
    stopAgent();
    HitNow();
  }
}

void MeleeEnemyController::GoToEnemy() {
  // A new path is requested at most every half second, even if calls come more often.
  if (!agent || !agent->enabled() || !target || now() <= lastTimeSend + 0.5f) return;
  lastTimeSend = now();
  agent->setStopped(false);
  agent->setDestination(target->transform().position());
  agent->speed = 2.0f * speed;
}

void MeleeEnemyController::HitNow() {
  int draw = wholeNumber(0, 3);
  // One draw in four skips the blow. Attack has already stamped its time, so the next chance comes
  // a full attackPeriod later.
  if (draw == 3 || gettingHit) return;
  static const char* kAttacks[] = {"Attack1", "Attack2", "Attack3"};
  if (anim) anim->setTrigger(kAttacks[wholeNumber(0, 2)]);
}

// Both operation names lead to the same strike with the same damagePower.
void MeleeEnemyController::HitBareHand() { strike(); }
void MeleeEnemyController::HitByBaseball() { strike(); }

void MeleeEnemyController::strike() {
  // Only the hero is struck: a late strike frame after the enemy went back to its patrol (or
  // died) hurts nobody.
  eng::Object* h = hero();
  if (!target || isDead() || !h || target.get() != h) return;
  // Distance is measured again at the moment of the blow, so a hero who stepped back after the
  // animation began is not hurt.
  if (glm::distance(transform().position(), h->transform().position()) > stoppingDistance()) return;
  HeroController* hc = HeroController::instance;
  // hc cannot be null here: hero() took h from the same instance.
  hc->GetDamagePlayer(damagePower);
  PlaySound(SoundType::Hit);
  // A killing blow ends the fight and returns the enemy to its idle cycle.
  if (hc->Health <= 0) Idle();
}

void MeleeEnemyController::GetDamage(int DamagePower, glm::vec3 point) {
  // Further hits on a corpse stop here, so the death steps and the gains happen once.
  if (Health <= 0 || isDead()) return;
  Human::GetDamage(DamagePower, point);
  SpawnBlood(*this, BloodParticle, point);
  float speedNow = agent ? agent->speed : 0.0f;
  if (Health <= 0) {
    // Comes before the agent is disabled, because stopAgent leaves a disabled agent alone.
    stopAgent();
    Health = 0;
    setStatus(Status::Died);
    // The agent and collider go at once, while the body stays 5 seconds for the death animation
    // and sound.
    if (agent) agent->setEnabled(false);
    if (cold) cold->setEnabled(false);
    if (anim) anim->setTrigger("Die");
    PlaySound(SoundType::Die);
    object().destroy(5.0f);
    if (gains) gains->Spread();
  } else {
    // Being hit skips the noticing pose and starts the fight directly, even from outside
    // RealizeRange; Attack then gives up if the hero is still too far away.
    TargetYourRival();
    // About one hit in five plays the flinch animation; the sound plays on each.
    if (wholeNumber(0, 4) == 0 && anim) anim->setTrigger("GetHit");
    PlaySound(SoundType::GetDamage);
  }
  startSequence(ResetGetHit(speedNow));
}

void MeleeEnemyController::TargetYourRival() {
  if (status == Status::Escaping || status == Status::Moving) stopAgent();
  target = hero();
  setStatus(Status::Hitting);
}

eng::Sequence MeleeEnemyController::ResetGetHit(float spee) {
  gettingHit = true;
  if (agent) agent->speed = 0.0f;
  co_await eng::Wait(0.75f);
  if (agent) agent->speed = spee;
  gettingHit = false;
}

void MeleeEnemyController::PlaySound(SoundType type) {
  // The order inside the braces matters: the audio source comes first, then the die, attack,
  // realize and damage clips.
  PlayEnemySound({AudioSource, Audio_Die, Audio_Attacks, Audio_Realize, Audio_GetDamage}, type);
}

}  // namespace VeltramSystem
