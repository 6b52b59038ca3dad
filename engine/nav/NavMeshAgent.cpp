/*
 * Gives game code its view of one agent in the crowd. Planning and movement requests go to
 * NavSystem, while the motion queries read the Detour crowd agent at crowdIndex_. Without a system
 * or an index, those queries fall back to the transform or to zero.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"

namespace eng {
namespace {
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
}  // namespace

// Each message has its own bit in warned_, so it is logged once per agent. warned_ is mutable to
// let const queries warn.
void NavMeshAgent::warnOnce(int bit, const char* text) const {
  if (warned_ & unsigned(bit)) return;
  warned_ |= unsigned(bit);
  Log::warning("navigation agent '" + object().name() + "' " + text);
}

void NavMeshAgent::OnEnable() { scene().system<NavSystem>().addAgent(*this); }

void NavMeshAgent::OnDisable() {
  // system_ is null if the agent was never registered.
  if (system_) system_->removeAgent(*this);
}

bool NavMeshAgent::setDestination(const glm::vec3& p) {
  if (!system_ || crowdIndex_ < 0) {
    warnOnce(4, "got a destination while it is not on a navigation mesh");
    return false;
  }
  return system_->setDestination(*this, p);
}

glm::vec3 NavMeshAgent::destination() const { return hasDestination_ ? target_ : nextPosition(); }

void NavMeshAgent::resetPath() {
  if (system_) system_->resetPath(*this);
  else hasDestination_ = false;
}

bool NavMeshAgent::pathPending() const {
  // The index check must come first, as getAgent is called with it.
  if (!system_ || crowdIndex_ < 0 || !hasDestination_) return false;
  const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
  return !ag->targetReplan && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                               ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                               ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
  // Tested before the system, so an agent with no destination reports 0 even off the mesh, not
  // infinity.
  if (!hasDestination_) return 0.0f;
  if (!system_) return std::numeric_limits<float>::infinity();
  return system_->remainingDistance(*this);
}

glm::vec3 NavMeshAgent::steeringTarget() const {
  if (!system_ || crowdIndex_ < 0) return transform().position();
  const dtCrowdAgent* ag = system_->crowd()->getAgent(crowdIndex_);
  if (!hasDestination_) return V(ag->npos);
  // cornerVerts holds packed xyz triples, so V reads the first corner. Without a valid corridor or
  // corners, the end of the planned path is returned.
  if (mode_ == Mode::Follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0)
    return V(ag->cornerVerts);
  return goal_;
}

std::vector<glm::vec3> NavMeshAgent::pathCorners() const {
  std::vector<glm::vec3> out;
  if (system_) system_->pathCorners(*this, out);
  return out;
}

glm::vec3 NavMeshAgent::velocity() const {
  if (!system_ || crowdIndex_ < 0) return glm::vec3(0.0f);
  return V(system_->crowd()->getAgent(crowdIndex_)->vel);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
  if (!system_ || crowdIndex_ < 0) return glm::vec3(0.0f);
  // nvel is the velocity after avoidance, while vel is the one actually reached under the
  // acceleration limit.
  return V(system_->crowd()->getAgent(crowdIndex_)->nvel);
}

glm::vec3 NavMeshAgent::nextPosition() const {
  if (!system_ || crowdIndex_ < 0) return transform().position();
  return V(system_->crowd()->getAgent(crowdIndex_)->npos);
}

bool NavMeshAgent::warp(const glm::vec3& p) {
  if (!system_) return false;
  return system_->warp(*this, p);
}

}  // namespace eng
