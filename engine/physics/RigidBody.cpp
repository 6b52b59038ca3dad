/*
 * Holds a body's settings and turns calls from game code into operations on a Bullet rigid body.
 * Property setters store a checked value, then notify the physics world if the body has joined
 * one. Velocity, force and sleep calls skip that path and act on the Bullet body at once, waking
 * it where motion is added. Pose reads come from the simulation while the body is in it and from
 * the transform otherwise.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletParts.h"

namespace eng {

using namespace detail;

namespace {

// One sum tests all three components: NaN or infinity carries through, and +inf plus -inf gives
// NaN.
bool finite(const glm::vec3& v) { return std::isfinite(v.x + v.y + v.z); }

// Inertia tensor in world axes.
btMatrix3x3 worldInertia(const btRigidBody& rb) {
  btVector3 inv = rb.getInvInertiaDiagLocal();
  // A zero inverse means the axis cannot turn, so it maps to 0 instead of dividing by zero.
  btVector3 d(inv.x() > 0 ? 1.0f / inv.x() : 0.0f, inv.y() > 0 ? 1.0f / inv.y() : 0.0f,
              inv.z() > 0 ? 1.0f / inv.z() : 0.0f);
  const btMatrix3x3& r = rb.getWorldTransform().getBasis();
  // R * diag(d) * R^T: scaled() multiplies the columns of R by the local moments.
  return r.scaled(d) * r.transpose();
}

}  // namespace

RigidBody::RigidBody() : state_(std::make_unique<BodyState>()) {}
// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it.
RigidBody::~RigidBody() = default;

void RigidBody::propertiesChanged() {
  // Without a world the setters only store their fields.
  if (state_->world) state_->world->bodyChanged(*this);
}

void RigidBody::setMass(float kg) {
  // NaN or infinity keeps the old mass; 0 or a negative value becomes 1e-4.
  mass_ = std::isfinite(kg) ? std::max(kg, 1e-4f) : mass_;
  // Impulses given before the body is first built already see the new mass.
  if (!state_->inWorld && !isKinematic_) state_->body->setMassProps(mass_, btVector3(0.1f, 0.1f, 0.1f) * mass_);
  propertiesChanged();
}

void RigidBody::setDrag(float d) {
  drag_ = std::isfinite(d) ? std::max(d, 0.0f) : drag_;
  propertiesChanged();
}

void RigidBody::setAngularDrag(float d) {
  angularDrag_ = std::isfinite(d) ? std::max(d, 0.0f) : angularDrag_;
  propertiesChanged();
}

void RigidBody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  propertiesChanged();
  // Bullet does not move a sleeping body, so one at rest would otherwise hang in place when
  // gravity returns.
  wakeUp();
}

void RigidBody::setKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  propertiesChanged();
}

void RigidBody::setConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  propertiesChanged();
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
  collisionDetection_ = mode;
  propertiesChanged();
}

glm::vec3 RigidBody::centerOfMass() const { return centerOfMassSet_ ? centerOfMass_ : state_->massCentre; }

void RigidBody::setCenterOfMass(const glm::vec3& local) {
  if (!finite(local)) return;
  centerOfMass_ = local;
  // A separate flag lets (0, 0, 0) count as a chosen centre.
  centerOfMassSet_ = true;
  propertiesChanged();
}

void RigidBody::resetCenterOfMass() {
  centerOfMassSet_ = false;
  propertiesChanged();
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  if (state_->inWorld) {
    Pose p = state_->objectPose();
    return p.position + p.rotation * state_->massCentre;
  }
  return transform().transformPoint(centerOfMass());
}

glm::vec3 RigidBody::position() const {
  return state_->inWorld ? state_->objectPose().position : transform().position();
}

glm::quat RigidBody::rotation() const {
  return state_->inWorld ? state_->objectPose().rotation : transform().rotation();
}

glm::vec3 RigidBody::velocity() const { return toGlm(state_->body->getLinearVelocity()); }

void RigidBody::setVelocity(const glm::vec3& v) {
  if (!finite(v) || isKinematic_) return;
  // The linear factor scales each axis: (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0).
  state_->body->setLinearVelocity(toBt(v) * state_->body->getLinearFactor());
  state_->body->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const { return toGlm(state_->body->getAngularVelocity()); }

void RigidBody::setAngularVelocity(const glm::vec3& w) {
  if (!finite(w) || isKinematic_) return;
  state_->body->setAngularVelocity(toBt(w) * state_->body->getAngularFactor());
  state_->body->activate(true);
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& p) const {
  const btRigidBody& rb = *state_->body;
  // Linear velocity plus spin cross offset: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return toGlm(rb.getVelocityInLocalPoint(toBt(p) - rb.getWorldTransform().getOrigin()));
}

void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
  if (!finite(f) || isKinematic_) return;
  btRigidBody& rb = *state_->body;
  switch (mode) {
    case ForceMode::Force: rb.applyCentralForce(toBt(f)); break;
    // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 2 kg is applied as 6 N.
    case ForceMode::Acceleration: rb.applyCentralForce(toBt(f * mass_)); break;
    case ForceMode::Impulse: rb.applyCentralImpulse(toBt(f)); break;
    case ForceMode::VelocityChange: rb.applyCentralImpulse(toBt(f * mass_)); break;
  }
  rb.activate(true);
}

// The direction is rotated once, at the call; later turning of the body does not redirect it.
void RigidBody::addRelativeForce(const glm::vec3& f, ForceMode mode) { addForce(rotation() * f, mode); }

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
  if (!finite(t) || isKinematic_) return;
  btRigidBody& rb = *state_->body;
  switch (mode) {
    case ForceMode::Force: rb.applyTorque(toBt(t)); break;
    // Multiplying by the world inertia cancels Bullet's inverse, so the mass distribution drops
    // out.
    case ForceMode::Acceleration: rb.applyTorque(worldInertia(rb) * toBt(t)); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(toBt(t)); break;
    case ForceMode::VelocityChange: rb.applyTorqueImpulse(worldInertia(rb) * toBt(t)); break;
  }
  rb.activate(true);
}

void RigidBody::addRelativeTorque(const glm::vec3& t, ForceMode mode) { addTorque(rotation() * t, mode); }

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
  if (!finite(f) || !finite(p) || isKinematic_) return;
  btRigidBody& rb = *state_->body;
  // Bullet takes the lever arm from the body's origin, its centre of mass. Force (0, 0, 10) at
  // offset (1, 0, 0) also gives torque (0, -10, 0).
  btVector3 rel = toBt(p) - rb.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: rb.applyForce(toBt(f), rel); break;
    // Only mass is cancelled here; the resulting spin still depends on the inertia.
    case ForceMode::Acceleration: rb.applyForce(toBt(f * mass_), rel); break;
    case ForceMode::Impulse: rb.applyImpulse(toBt(f), rel); break;
    case ForceMode::VelocityChange: rb.applyImpulse(toBt(f * mass_), rel); break;
  }
  rb.activate(true);
}

bool RigidBody::isSleeping() const { return state_->body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::wakeUp() { state_->body->activate(true); }

void RigidBody::sleep() {
  // Bullet keeps this state against setActivationState, so going on would stop the body without
  // putting it to sleep.
  if (state_->body->getActivationState() == DISABLE_DEACTIVATION) return;
  state_->body->setActivationState(ISLAND_SLEEPING);
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
}

void RigidBody::OnEnable() { scene().system<PhysicsWorld>().add(*this); }

void RigidBody::OnDisable() {
  if (state_->world) state_->world->remove(*this);
}

}  // namespace eng
