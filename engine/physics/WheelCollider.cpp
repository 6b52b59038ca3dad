/*
 * Reports a wheel's contact, pose and spin from the WheelState that the last physics step filled
 * in, and evaluates the friction curves that Vehicle uses for tyre grip.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsState.h"

namespace eng {

float WheelFrictionCurve::evaluate(float slip) const {
  float s = std::abs(slip);
  if (!std::isfinite(s)) s = 0.0f;
  float v;
  // The second branch also catches asymptoteSlip at or below extremumSlip, which would divide by
  // zero or slope the wrong way. With the default forward curve, a slip of 0.6 gives 1 - 0.5 × 0.2
  // / 0.4 = 0.75.
  if (s <= extremumSlip) v = extremumValue;
  else if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip) v = asymptoteValue;
  else v = extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  float out = v * stiffness;
  return std::isfinite(out) ? std::max(0.0f, out) : 0.0f;
}

WheelCollider::WheelCollider() : state_(std::make_unique<detail::WheelState>()) {}
WheelCollider::~WheelCollider() = default;

bool WheelCollider::isGrounded() const { return state_->owner && state_->world && state_->grounded; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // On false, hit is left untouched.
  if (!isGrounded()) return false;
  const detail::WheelState& s = *state_;
  hit.point = s.point;
  hit.normal = s.normal;
  hit.forwardDir = s.forwardDir;
  hit.sidewaysDir = s.sidewaysDir;
  hit.force = s.load;
  hit.forwardSlip = s.forwardSlip;
  hit.sidewaysSlip = s.sidewaysSlip;
  hit.collider = s.groundCollider;
  return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Transform& t = transform();
  const detail::WheelState& s = *state_;
  glm::vec3 anchor = t.position() + t.rotation() * center;
  // Relative to the body's transform, so the wheel sits right on an interpolated body too.
  glm::quat bodyRot = s.owner ? s.owner->transform().rotation() : t.rotation();
  // Without a simulated body the wheel hangs at full extension.
  float travel = s.owner && s.world ? s.suspensionLength : std::max(0.0f, suspensionDistance);
  position = anchor - bodyRot * glm::vec3(0.0f, travel, 0.0f);
  float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
  // Read from the right: spin about the axle, then steer, then the body's rotation. Steering
  // before spin would tilt the steering axis with the rolling wheel.
  rotation = bodyRot * angleAxis(steer, {0, 1, 0}) * glm::angleAxis(s.rotation, glm::vec3(1, 0, 0));
}

// Radians per second to turns per minute: 62.8 gives about 600, and the sign is kept.
float WheelCollider::rpm() const { return state_->angularVelocity * 60.0f / 6.28318530718f; }

RigidBody* WheelCollider::attachedRigidbody() const { return state_->owner; }

void WheelCollider::OnEnable() { scene().system<PhysicsWorld>().add(*this); }

void WheelCollider::OnDisable() {
  // A wheel that is not registered has no world and nothing to leave.
  if (state_->world) state_->world->remove(*this);
}

}  // namespace eng
