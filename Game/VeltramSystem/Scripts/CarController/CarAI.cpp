/*
 * Drives a traffic car by giving its navigation agent destinations while turning the body itself.
 * Start heads for the first waypoint; Update then casts the obstacle ray, stops or releases the
 * agent, turns toward the next corner and on arrival draws another waypoint at random. A waypoint
 * behind the car is reached through a delayed SetFinalDestination. Damage that uses up Health ends
 * in Explode, which destroys the car.
 */
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/QuaternionBlend.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

// These names are looked up as text: a bullet calls "GetDamage" and SelectNewWaypoint invokes
// "SetFinalDestination", so the strings must change together with their callers.
static const eng::OperationRegistrar<CarAI> kCarAIOps{
    {"GetDamage", &CarAI::GetDamage},
    {"SetFinalDestination", &CarAI::SetFinalDestination},
};

bool CarAI::IsObstacleTag(std::string_view tag) {
  return tag == "Car" || tag == "Player" || tag == "Character" || tag == "Enemy" || tag == "NPC";
}

bool CarAI::HoldsFor(const eng::Object& hit) const {
  if (!IsObstacleTag(hit.tag())) return false;
  if (!hit.compareTag("Car")) return true;
  CarAI* other = hit.getComponentInParent<CarAI>();
  // A car without a CarAI, or with one switched off after the hero boarded it, follows no traffic
  // course to compare, so it blocks like a person.
  if (!other || other == this || !other->enabled()) return true;
  // Headings 60 degrees apart give 0.5 and crossing ones 0, so the car holds; at 120 degrees the
  // product is -0.5 and it drives on.
  return glm::dot(other->transform().forward(), transform().forward()) >= 0.0f;
}

glm::quat CarAI::LookRotationOr(const glm::vec3& from, const glm::vec3& to, const glm::quat& current) {
  glm::vec3 d = to - from;
  if (glm::dot(d, d) < 1e-8f) return current;
  // Straight up or down has no heading either.
  if (d.x * d.x + d.z * d.z < 1e-8f) return current;
  return eng::lookRotation(d);
}

float CarAI::AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos would return NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

void CarAI::Start() {
  if (!agent) agent = getComponent<eng::NavMeshAgent>();
  if (waypoints.empty() || !agent) return;
  // An index of 7 with three waypoints becomes 2, so the lookup below stays in range.
  wayPointIndex = std::clamp(wayPointIndex, 0, int(waypoints.size()) - 1);
  target = waypoints[size_t(wayPointIndex)];
  if (target) agent->setDestination(target->transform().position());
  wayPointIndex = (wayPointIndex + 1) % int(waypoints.size());
}

void CarAI::Update() {
  eng::NavMeshAgent* a = agent.get();
  if (!a || Health <= 0) return;
  CheckObstacles();
  TurnTowardCorner();
  // While pulling forward for a turn back, the short step ahead is not an arrival.
  if (isInvoking("SetFinalDestination")) return;
  if (!a->pathPending() && a->hasPath() && a->remainingDistance() < a->stoppingDistance) SelectNewWaypoint();
}

void CarAI::CheckObstacles() {
  glm::vec3 from = transform().position() + glm::vec3(0.0f, kRayLift, 0.0f);
  eng::QueryIgnore self;
  // The ray starts within the car's own outline, so its own body is left out of the query.
  self.body = getComponent<eng::RigidBody>();
  auto hit = eng::Physics::raycast(from, transform().forward(), detectionRange, eng::Physics::AllLayers,
                                   eng::QueryTriggers::Ignore, self);
  bool blocked = hit && hit->object && HoldsFor(*hit->object);
  heldBy = blocked ? hit->object : nullptr;
  // isStopped mirrors the agent's state, so the agent is told only when blocked changes, not on
  // every frame.
  if (blocked && !isStopped) {
    agent->setStopped(true);
    isStopped = true;
  } else if (!blocked && isStopped) {
    agent->setStopped(false);
    isStopped = false;
  }
}

void CarAI::TurnTowardCorner() {
  if (!agent->hasPath()) return;
  glm::vec3 at = transform().position();
  glm::quat now = transform().rotation();
  glm::quat goal = LookRotationOr(at, agent->steeringTarget(), now);
  // The factor is a share of the remaining turn: a 0.02 s frame covers 0.08 of it, so the turn
  // slows as it nears the goal.
  transform().setRotation(BlendRotation(now, goal, kTurnRate * eng::Time::deltaTime()));
}

void CarAI::SelectNewWaypoint() {
  if (waypoints.empty() || !agent) return;
  // The upper bound is exclusive, which keeps the index valid; the waypoint just reached can be
  // drawn again.
  target = waypoints[size_t(eng::Random::range(0, int(waypoints.size())))];
  if (!target) return;
  glm::vec3 at = transform().position();
  glm::vec3 to = target->transform().position() - at;
  // A waypoint straight behind gives 180 degrees, so the car first heads for a point 6 units
  // ahead; one at exactly 90 degrees is approached directly.
  if (AngleBetween(transform().forward(), to) > kTurnBackAngle) {
    agent->setDestination(at + transform().forward() * kDetourAhead);
    invoke("SetFinalDestination", kDetourSeconds);
  } else {
    agent->setDestination(target->transform().position());
  }
}

// Reads target when it runs, so the car goes to the waypoint chosen last.
void CarAI::SetFinalDestination() {
  if (target && agent) agent->setDestination(target->transform().position());
}

void CarAI::GetDamage(int damage) {
  if (!enabled() || Health <= 0 || object().isDestroying()) return;
  Health -= damage;
  if (Health > 0) return;
  // A hit of 50 on 30 Health would leave -20; the stored value stops at 0.
  Health = 0;
  Explode();
}

void CarAI::Explode() {
  if (ExplosinParticle) SpawnExplosion(scene(), ExplosinParticle, transform().position(), object().name());
  if (agent) agent->setEnabled(false);
  // Whoever sits in the wreck is put down beside it rather than removed with it.
  if (HeroController* hero = HeroController::instance)
    for (eng::Transform* t = hero->transform().parent(); t; t = t->parent())
      if (t == &transform()) {
        // Without a child of this name the car's own transform serves as the exit. The hero hangs
        // below the car, so he must be moved out before the destroy.
        eng::Object* out = object().find("playerGetOutPoint");
        hero->GetOutVehicle(out ? out->transform() : transform(), false);
        break;
      }
  object().destroy();
}

}  // namespace VeltramSystem
