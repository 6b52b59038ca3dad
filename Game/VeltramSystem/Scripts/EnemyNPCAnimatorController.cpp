/*
 * Builds the animation graphs in code, each on its first request, and then hands out the same
 * shared object, so a change to one reaches everyone using it. Each graph adds Idle first, then
 * its own states and triggers, and calls hitAndDie last. Passing states such as Hit, Alert and
 * Talk return to Idle by exit time, and from there moving or aiming resumes if its parameter still
 * asks for it.
 */
#include "Game/VeltramSystem/Scripts/EnemyNPCAnimatorController.h"

#include "engine/anim/AnimatorController.h"

namespace VeltramSystem {

namespace {

// Hit and Die for every person. Die is tested last among the any-state transitions, so a
// trigger set in the same frame as a death is taken first and Die, taken next, is final.
void hitAndDie(eng::AnimLayer& base) {
  base.addState("Hit", 0.4f);
  base.addState("Die", 1.5f);
  base.addAnyStateTransition("Hit").whenTrigger("GetHit");
  base.addAnyStateTransition("Die").whenTrigger("Die");
  // Needs the graph to have an Idle state; Die gets no such way back.
  base.addTransition("Hit", "Idle").afterExitTime(1.0f);
}

void idleAndMove(eng::AnimLayer& base, const char* speedParameter) {
  base.addState("Idle", 2.0f, true);
  base.addState("Move", 1.0f, true);
  // At exactly 0.1 neither test holds, so the current state stays.
  base.addTransition("Idle", "Move").whenGreater(speedParameter, 0.1f);
  base.addTransition("Move", "Idle").whenLess(speedParameter, 0.1f);
}

}  // namespace

std::shared_ptr<eng::AnimatorController> EnemyNPCAnimatorController(bool withBat) {
  static std::shared_ptr<eng::AnimatorController> shared[2];
  // Two graphs, because the name of the strike event is fixed into the attack states when they are
  // built.
  auto& slot = shared[withBat ? 1 : 0];
  if (slot) return slot;
  auto c = std::make_shared<eng::AnimatorController>(withBat ? "EnemyBat" : "Enemy");
  c->addFloat("locomotion");
  auto& base = c->layer(0);
  idleAndMove(base, "locomotion");
  base.addState("Alert", 1.4f);
  base.addAnyStateTransition("Alert").whenTrigger("Realize0");
  base.addAnyStateTransition("Alert").whenTrigger("Realize1");
  base.addTransition("Alert", "Idle").afterExitTime(1.0f);
  const char* strike = withBat ? "HitByBaseball" : "HitBareHand";
  for (const char* attack : {"Attack1", "Attack2", "Attack3"}) {
    // With an attack 0.9 s long, the event at 0.45 comes about 0.4 s in.
    base.addState(attack, kAttackSeconds).event(kStrikeFrame, strike);
    base.addAnyStateTransition(attack).whenTrigger(attack);
    base.addTransition(attack, "Idle").afterExitTime(1.0f);
  }
  hitAndDie(base);
  slot = c;
  return slot;
}

std::shared_ptr<eng::AnimatorController> ShooterAnimatorController() {
  static std::shared_ptr<eng::AnimatorController> shared;
  if (shared) return shared;
  auto c = std::make_shared<eng::AnimatorController>("Shooter");
  c->addBool("AttackReady");
  auto& base = c->layer(0);
  base.addState("Idle", 2.0f, true);
  base.addState("Alert", 1.4f);
  base.addState("Aim", 1.0f, true);
  base.addAnyStateTransition("Alert").whenTrigger("Realize1");
  base.addAnyStateTransition("Alert").whenTrigger("Realize2");
  base.addTransition("Alert", "Idle").afterExitTime(1.0f);
  base.addTransition("Idle", "Aim").whenBool("AttackReady", true);
  // Either one lowers the gun, but after the trigger alone AttackReady is still true and Idle
  // leads back to Aim.
  base.addTransition("Aim", "Idle").whenTrigger("ReturnToIdle");
  base.addTransition("Aim", "Idle").whenBool("AttackReady", false);
  hitAndDie(base);
  shared = c;
  return shared;
}

std::shared_ptr<eng::AnimatorController> CivilianAnimatorController() {
  static std::shared_ptr<eng::AnimatorController> shared;
  if (shared) return shared;
  auto c = std::make_shared<eng::AnimatorController>("Civilian");
  c->addFloat("Speed");
  auto& base = c->layer(0);
  idleAndMove(base, "Speed");
  base.addState("Talk", 2.5f);
  base.addAnyStateTransition("Talk").whenTrigger("Talk0");
  base.addAnyStateTransition("Talk").whenTrigger("Talk1");
  base.addTransition("Talk", "Idle").afterExitTime(1.0f);
  // Cuts short Talk or Hit as well; if Speed is still below 0.1, Move drops back to Idle.
  base.addAnyStateTransition("Move").whenTrigger("EscapeNow");
  hitAndDie(base);
  shared = c;
  return shared;
}

}  // namespace VeltramSystem
