#include "engine/physics/detail/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletParts.h"

namespace eng::detail {
namespace {

constexpr float kRollingResistance = 0.012f;  // of the load, so a free car coasts to a stop
constexpr int kTyreIterations = 8;
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

struct WheelRay : btCollisionWorld::RayResultCallback {
  const RigidBody* self;
  int selfLayer;
  btVector3 from, to;
  btVector3 point, normal;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Handle* h = handleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Triggers would hide the ground from the wheel: rays never see them.
    if (!h || h->trigger || h->body == self) return false;
    return Physics::layersCollide(selfLayer, h->layer);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!c || (c->isTrigger() && !c->isCharacterController()) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    point = from.lerp(to, r.m_hitFraction);
    return r.m_hitFraction;
  }
};

}  // namespace

btWheelInfoConstructionInfo& defaultWheel() {
  static btWheelInfoConstructionInfo ci = [] {
    btWheelInfoConstructionInfo c;
    c.m_chassisConnectionCS = btVector3(0, 0, 0);
    c.m_wheelDirectionCS = btVector3(0, -1, 0);
    c.m_wheelAxleCS = btVector3(1, 0, 0);
    c.m_suspensionRestLength = 0.3f;
    c.m_maxSuspensionTravelCm = 30.0f;
    c.m_wheelRadius = 0.35f;
    c.m_suspensionStiffness = 0.0f;
    c.m_wheelsDampingCompression = 0.0f;
    c.m_wheelsDampingRelaxation = 0.0f;
    c.m_frictionSlip = 0.0f;
    c.m_maxSuspensionForce = 0.0f;
    c.m_bIsFrontWheel = false;
    return c;
  }();
  return ci;
}

// Bullet leaves the ray results unset until the first cast.
WheelState::WheelState() : info(defaultWheel()) {
  info.m_raycastInfo.m_isInContact = false;
  info.m_raycastInfo.m_groundObject = nullptr;
  info.m_raycastInfo.m_suspensionLength = 0.0f;
  info.m_worldTransform.setIdentity();
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay cb;
  cb.self = &body_;
  cb.selfLayer = body_.object().layer();
  cb.from = from;
  cb.to = to;
  world_.rayTest(from, to, cb);
  lastObject = cb.m_collisionObject;
  lastCollider = cb.collider;
  if (!cb.hasHit()) return nullptr;
  btVector3 n = cb.normal;
  if (n.length2() < 1e-12f) n = from - to;
  n.normalize();
  if (n.dot(to - from) > 0) n = -n;  // the ground faces the wheel
  result.m_hitPointInWorld = cb.point;
  result.m_hitNormalInWorld = n;
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

Vehicle::Vehicle(btDiscreteDynamicsWorld& world, RigidBody& body)
    : RaycasterHolder{WheelRaycaster(world, body)},
      btRaycastVehicle(btVehicleTuning(), body.physicsState().body.get(), &caster),
      body_(body) {
  setCoordinateSystem(0, 1, 2);
}

btVector3 Vehicle::relativeVelocity(const Contact& c) const {
  btVector3 v = getRigidBody()->getVelocityInLocalPoint(c.rel);
  if (c.ground) v -= c.ground->getVelocityInLocalPoint(c.groundRel);
  return v;
}

void Vehicle::applyTyreImpulse(Contact& c, float dLong, float dLat) {
  btVector3 j = c.fwd * dLong + c.side * dLat;
  getRigidBody()->applyImpulse(j, c.rel + c.up * std::max(0.0f, finiteOr(c.wheel->forceAppPointDistance, 0.0f)));
  if (c.ground && !c.ground->isStaticOrKinematicObject()) c.ground->applyImpulse(-j, c.groundRel);
}

void Vehicle::updateVehicle(btScalar step) {
  BodyState& bs = body_.physicsState();
  btRigidBody& chassis = *getRigidBody();
  const bool simulate = !body_.isKinematic() && step > 0;
  const btMatrix3x3& basis = chassis.getCenterOfMassTransform().getBasis();
  const btVector3 up = basis.getColumn(1);
  const btVector3 chassisFwd = basis.getColumn(2);
  const Pose toBody = transformPose(body_.transform()).inverse();

  contacts_.clear();
  for (WheelCollider* w : bs.wheels) {
    WheelState& s = w->physicsState();
    btWheelInfo& wi = s.info;
    const Transform& wt = w->transform();
    glm::vec3 anchor = toBody.apply(wt.position() + wt.rotation() * w->center);
    const float radius = std::max(0.01f, finiteOr(w->radius, 0.35f));
    const float travel = std::max(0.0f, finiteOr(w->suspensionDistance, 0.0f));
    const float steer = finiteOr(w->steerAngle, 0.0f) * kDegToRad;
    const float motor = finiteOr(w->motorTorque, 0.0f);
    const float brakeTorque = std::max(0.0f, finiteOr(w->brakeTorque, 0.0f));
    const float spinInertia = std::max(0.05f, 0.5f * std::max(0.0f, finiteOr(w->mass, 20.0f)) * radius * radius);
    wi.m_chassisConnectionPointCS = toBt(anchor - bs.com);
    wi.m_wheelDirectionCS = btVector3(0, -1, 0);
    wi.m_wheelAxleCS = btVector3(1, 0, 0);
    wi.m_suspensionRestLength1 = travel;
    wi.m_maxSuspensionTravelCm = travel * 100.0f;
    wi.m_wheelsRadius = radius;
    wi.m_steering = steer;
    caster.lastObject = nullptr;
    caster.lastCollider = nullptr;
    rayCast(wi);
    s.groundObject = caster.lastObject;
    s.groundCollider = caster.lastCollider;
    s.grounded = wi.m_raycastInfo.m_isInContact && s.groundObject;
    s.suspensionLength = s.grounded ? wi.m_raycastInfo.m_suspensionLength : travel;

    if (!s.grounded) {
      // In the air the wheel spins up under its motor and is stopped by its brake.
      s.load = 0.0f;
      s.forwardSlip = s.sidewaysSlip = 0.0f;
      s.sliding = false;
      float omega = s.angularVelocity + motor / spinInertia * step;
      float stop = brakeTorque / spinInertia * step;
      omega = std::abs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
      s.angularVelocity = omega * 0.995f;
      s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
      continue;
    }

    Contact c{};
    c.state = &s;
    c.wheel = w;
    c.point = wi.m_raycastInfo.m_contactPointWS;
    c.up = up;
    c.rel = c.point - chassis.getCenterOfMassPosition();
    btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(s.groundObject));
    c.ground = ground && !ground->isStaticObject() ? ground : nullptr;
    if (c.ground) c.groundRel = c.point - c.ground->getCenterOfMassPosition();
    const btVector3 n = wi.m_raycastInfo.m_contactNormalWS;
    btVector3 steered = quatRotate(btQuaternion(up, steer), chassisFwd);
    btVector3 fwd = steered - n * n.dot(steered);
    if (fwd.length2() < 1e-8f) fwd = chassisFwd;
    c.fwd = fwd.normalized();
    c.side = n.cross(c.fwd).normalized();
    s.point = toGlm(c.point);
    s.normal = toGlm(n);
    s.forwardDir = toGlm(c.fwd);
    s.sidewaysDir = toGlm(c.side);

    if (!simulate) {
      s.load = 0.0f;
      btVector3 v = chassis.getVelocityInLocalPoint(c.rel);
      s.angularVelocity = v.dot(c.fwd) / radius;
      s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
      continue;
    }

    // Suspension: spring on the compression from full extension, damper on its speed.
    const float compression = travel - s.suspensionLength;
    float force = finiteOr(w->spring, 0.0f) * compression -
                  finiteOr(w->damper, 0.0f) * float(wi.m_suspensionRelativeVelocity);
    force = std::max(0.0f, force);
    chassis.applyImpulse(up * force * step, c.rel);
    if (c.ground && !c.ground->isStaticOrKinematicObject()) c.ground->applyImpulse(-up * force * step, c.groundRel);
    s.load = force;

    auto massAlong = [&](const btVector3& d) {
      float den = chassis.computeImpulseDenominator(c.point, d);
      if (c.ground && !c.ground->isStaticOrKinematicObject()) den += c.ground->computeImpulseDenominator(c.point, d);
      return den > 0.0f ? 1.0f / den : 0.0f;
    };
    c.massLong = massAlong(c.fwd);
    c.massLat = massAlong(c.side);

    btVector3 v = relativeVelocity(c);
    const float vLong = v.dot(c.fwd), vLat = v.dot(c.side);
    const float speed = std::sqrt(vLong * vLong + vLat * vLat);
    const float slipAngle = speed > 0.5f ? std::atan2(std::abs(vLat), std::abs(vLong)) : 0.0f;
    s.sidewaysSlip = std::copysign(slipAngle, vLat);
    const WheelFrictionCurve& ff = w->forwardFriction;
    const float gripLong = s.sliding ? ff.evaluate(std::max(ff.asymptoteSlip, ff.extremumSlip) + 1.0f)
                                     : ff.evaluate(0.0f);
    c.limitLong = gripLong * force * step;
    c.limitLat = w->sidewaysFriction.evaluate(slipAngle) * force * step;
    c.drive = motor / radius * step;
    c.brakeLimit = (brakeTorque / radius + kRollingResistance * force) * step;
    // A brake stronger than the grip locks the wheel: the tyre then slides against its own
    // motion, so a locked rear axle lets the tail step out.
    c.locked = brakeTorque > 0.0f && c.drive == 0.0f && c.brakeLimit >= c.limitLong;
    contacts_.push_back(c);
  }
  if (!simulate || contacts_.empty()) return;

  // Sequential impulses: brakes and side grip try to stop the contact point, drive pushes; the
  // pair stays inside the friction ellipse of each tyre.
  for (int it = 0; it < kTyreIterations; ++it) {
    for (Contact& c : contacts_) {
      btVector3 v = relativeVelocity(c);
      float brake = c.brake - v.dot(c.fwd) * c.massLong;
      if (!c.locked) brake = std::clamp(brake, -c.brakeLimit, c.brakeLimit);
      float lon = c.drive + brake;
      float lat = c.lateral - v.dot(c.side) * c.massLat;
      c.demandLong = c.limitLong > 0.0f ? std::abs(lon) / c.limitLong : (lon != 0.0f ? 2.0f : 0.0f);
      float ex = c.limitLong > 0.0f ? lon / c.limitLong : 0.0f;
      float ey = c.limitLat > 0.0f ? lat / c.limitLat : 0.0f;
      if (c.limitLong <= 0.0f) lon = 0.0f;
      if (c.limitLat <= 0.0f) lat = 0.0f;
      float len = std::sqrt(ex * ex + ey * ey);
      if (len > 1.0f) {
        lon /= len;
        lat /= len;
      }
      c.brake = lon - c.drive;
      c.lateral = lat;
      applyTyreImpulse(c, lon - c.appliedLong, lat - c.appliedLat);
      c.appliedLong = lon;
      c.appliedLat = lat;
    }
  }

  for (Contact& c : contacts_) {
    WheelState& s = *c.state;
    const float radius = float(s.info.m_wheelsRadius);
    const float vLong = relativeVelocity(c).dot(c.fwd);
    s.sliding = c.locked || c.demandLong > 1.0f;
    s.forwardSlip = std::copysign(std::min(c.demandLong, 10.0f), c.drive + c.brake);
    if (c.locked) s.angularVelocity = 0.0f;
    else if (s.sliding) s.angularVelocity = vLong / radius + std::copysign(std::min(c.demandLong - 1.0f, 2.0f) * 10.0f, c.drive);
    else s.angularVelocity = vLong / radius;
    s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
  }
}

}  // namespace eng::detail
