/*
 * Simulates the wheels of one rigid body: rays find the ground, a spring and damper carry the
 * chassis, and tyre impulses drive, brake and steer it. Within updateVehicle all wheels are placed
 * first, then one broadphase query collects the objects their rays may hit, then each wheel is
 * cast and its suspension impulse applied. Grounded wheels leave a Contact that lasts for this
 * step only; the tyre solver works on all contacts together, and the wheel spin is derived from
 * its result. WheelState carries spin, rotation and the sliding flag into the next step, so grip
 * depends on what the tyre did before.
 */
#include "engine/physics/detail/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BulletParts.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace eng::detail {
namespace {

constexpr float kRollingResistance = 0.012f;  // of the load, so a free car coasts to a stop
// Each pass visits every contact once. Wheels push the same chassis and disturb each other's
// contact velocity, so a single pass would leave them in disagreement; cost grows linearly with
// this count.
constexpr int kTyreIterations = 8;

// Wheel fields are public and read raw each step; one NaN or infinity would otherwise spread
// through the impulses into the chassis velocity.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Triggers would hide the ground from the wheel: rays never see them.
bool wheelSees(const btBroadphaseProxy* proxy, const RigidBody* self, int selfLayer) {
  // An object without a handle is skipped. The body test removes both the compound of the vehicle
  // itself and any standalone object whose handle names that body.
  const Handle* h = handleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!h || h->trigger || h->body == self) return false;
  return Physics::layersCollide(selfLayer, h->layer);
}

// Keeps the closest accepted hit, for the world's ray test and the candidate loop alike. The from
// and to points must be set before casting, because the hit point is interpolated between them.
struct WheelRay : btCollisionWorld::RayResultCallback {
  const RigidBody* self;
  int selfLayer;
  btVector3 from, to;
  btVector3 point, normal;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return wheelSees(proxy, self, selfLayer); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // For a compound, Bullet passes the child index in the triangle index field; -1 is passed on
    // when there is no shape info.
    Collider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Returning the old fraction rejects the hit without shortening the ray, so ground behind it
    // can still be found. A fraction of zero means the ray began in contact with the shape.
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

struct Gatherer : btBroadphaseAabbCallback {
  const RigidBody* self;
  int selfLayer;
  std::vector<WheelRaycaster::Candidate>* out;

  bool process(const btBroadphaseProxy* proxy) override {
    if (!wheelSees(proxy, self, selfLayer)) return true;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = o->getCollisionShape();
    // Only an object whose whole shape is a box takes the exact path; a box inside a compound has
    // the compound's type here and goes through Bullet's test.
    const auto* box = shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(shape) : nullptr;
    // The tree leaf is the (grown) volume Bullet's own ray test culls by; keep it for the same cut.
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    out->push_back({o, box, leaf ? leaf->volume.Mins() : proxy->m_aabbMin, leaf ? leaf->volume.Maxs() : proxy->m_aabbMax});
    return true;
  }
};

// Where the segment from + t (to - from), t in [0, 1], meets the box [lo, hi]: entry and exit t
// and the axis of entry (-1 if it starts inside on every axis).
bool segmentMeetsBox(const btVector3& from, const btVector3& d, const btVector3& lo, const btVector3& hi, float& tIn,
                     float& tOut, int& axis) {
  tIn = -BT_LARGE_FLOAT;
  tOut = BT_LARGE_FLOAT;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to this pair of faces would divide by almost zero. It either lies outside
    // them and misses, or this axis puts no limit on t.
    if (std::abs(d[i]) < 1e-12f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    // With from = -2, d = 4 and a box from -1 to 1 on this axis, t1 = 0.25 and t2 = 0.75. The
    // latest entry and the earliest exit over the axes bound the part inside the box.
    float t1 = (lo[i] - from[i]) / d[i], t2 = (hi[i] - from[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tIn) {
      tIn = t1;
      axis = i;
    }
    tOut = std::min(tOut, t2);
    if (tIn > tOut) return false;
  }
  // A segment starting inside has a negative tIn and still counts as meeting the box. Culling
  // needs that, since a ray may start within an object's volume yet outside its shape.
  return tOut >= 0.0f && tIn <= 1.0f;
}

// The exact ray against an oriented box (its margin is inside its extents). A ray that starts
// inside finds nothing, as with Bullet's convex cast.
void rayAgainstBox(const WheelRaycaster::Candidate& k, const btVector3& from, const btVector3& to, WheelRay& cb) {
  // In the box's own frame the slab test applies directly. The transform is rigid, so the t found
  // there is also the fraction along the world ray.
  const btTransform& t = k.object->getWorldTransform();
  const btVector3 a = t.invXform(from);
  const btVector3 d = t.invXform(to) - a;
  const btVector3 h = k.box->getHalfExtentsWithMargin();
  float tIn, tOut;
  int axis;
  if (!segmentMeetsBox(a, d, -h, h, tIn, tOut, axis) || axis < 0 || tIn <= 0.0f) return;
  if (!(tIn < cb.m_closestHitFraction)) return;
  btVector3 n(0, 0, 0);
  // The ray enters through the low face when it travels in the positive direction, so the normal
  // always points against the travel on that axis.
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  btCollisionWorld::LocalRayResult r(k.object, nullptr, t.getBasis() * n, tIn);
  cb.addSingleResult(r, true);
}

}  // namespace

// Bullet's wheel constructor takes this by non-const reference, hence the shared static.
// Stiffness, damping, friction and maximum force are zero because castWheel and solveTyres compute
// those forces themselves.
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

void WheelRaycaster::gather(const btVector3& lo, const btVector3& hi) {
  candidates_.clear();
  gathered_ = false;
  // Gatherer casts each proxy to btDbvtProxy, which holds only for this broadphase. With another
  // one gathered_ stays false and every ray queries the world.
  if (!dynamic_cast<btDbvtBroadphase*>(world_.getBroadphase())) return;
  Gatherer g;
  g.self = &body_;
  g.selfLayer = body_.object().layer();
  g.out = &candidates_;
  world_.getBroadphase()->aabbTest(lo, hi, g);
  lo_ = lo;
  hi_ = hi;
  gathered_ = true;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRay cb;
  cb.self = &body_;
  cb.selfLayer = body_.object().layer();
  cb.from = from;
  cb.to = to;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  // Candidates are complete only for rays wholly within the gathered box; any other ray could miss
  // an object that was never collected.
  const bool inside = gathered_ && lo.x() >= lo_.x() && lo.y() >= lo_.y() && lo.z() >= lo_.z() && hi.x() <= hi_.x() &&
                      hi.y() <= hi_.y() && hi.z() <= hi_.z();
  if (!inside) {
    world_.rayTest(from, to, cb);
  } else {
    const btVector3 d = to - from;
    btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
    fromT.setOrigin(from);
    toT.setOrigin(to);
    for (const Candidate& k : candidates_) {
      if (cb.m_closestHitFraction == 0.0f) break;
      float tIn, tOut;
      int axis;
      if (!segmentMeetsBox(from, d, k.lo, k.hi, tIn, tOut, axis)) continue;
      if (k.box) rayAgainstBox(k, from, to, cb);
      else
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(k.object), k.object->getCollisionShape(),
                                        k.object->getWorldTransform(), cb);
    }
  }
  // Bullet's rayCast records a fixed body as the wheel's ground, so the real object and collider
  // are kept here for castWheel to read.
  lastObject = cb.m_collisionObject;
  lastCollider = cb.collider;
  if (!cb.hasHit()) return nullptr;
  btVector3 n = cb.normal;
  // A normal too short to normalise is replaced by the direction back along the ray.
  if (n.length2() < 1e-12f) n = from - to;
  n.normalize();
  if (n.dot(to - from) > 0) n = -n;  // the ground faces the wheel
  result.m_hitPointInWorld = cb.point;
  result.m_hitNormalInWorld = n;
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

// The body's btRigidBody must already exist, as its pointer is handed to the base class. The axis
// indices set X as right, Y as up and Z as forward.
Vehicle::Vehicle(btDiscreteDynamicsWorld& world, RigidBody& body)
    : RaycasterHolder{WheelRaycaster(world, body)},
      btRaycastVehicle(btVehicleTuning(), body.physicsState().body.get(), &caster),
      body_(body) {
  setCoordinateSystem(0, 1, 2);
}

// Subtracting the ground's velocity makes brakes and side grip hold the car still relative to a
// moving platform, not to the world.
btVector3 Vehicle::relativeVelocity(const Contact& c) const {
  btVector3 v = getRigidBody()->getVelocityInLocalPoint(c.rel);
  if (c.ground) v -= c.ground->getVelocityInLocalPoint(c.groundRel);
  return v;
}

// Takes changes in impulse, not totals. The chassis arm is raised by forceAppPointDistance, which
// shortens the lever that rolls the car; dynamic ground receives the opposite impulse at the
// contact point.
void Vehicle::applyTyreImpulse(Contact& c, float dLong, float dLat) {
  btVector3 j = c.fwd * dLong + c.side * dLat;
  getRigidBody()->applyImpulse(j, c.rel + c.up * std::max(0.0f, finiteOr(c.wheel->forceAppPointDistance, 0.0f)));
  if (c.ground && !c.ground->isStaticOrKinematicObject()) c.ground->applyImpulse(-j, c.groundRel);
}

void Vehicle::updateVehicle(btScalar step) {
  BodyState& bs = body_.physicsState();
  const bool simulate = !body_.isKinematic() && step > 0;
  contacts_.clear();
  placeWheels(bs);
  for (WheelCollider* w : bs.wheels) castWheel(w, step, simulate);
  // The candidates are raw pointers gathered for this step's poses, so later rays must not reuse
  // them.
  caster.release();
  if (!simulate || contacts_.empty()) return;
  solveTyres();
  spinGroundedWheels(step);
}

// Set up every wheel first, so one broadphase query can cover all the rays of this step.
void Vehicle::placeWheels(BodyState& bs) {
  const Pose toBody = transformPose(body_.transform()).inverse();
  const btTransform chassisTrans = getChassisWorldTransform();
  // The box starts inverted, so the first ray's end points replace both corners.
  btVector3 rayLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), rayHi = -rayLo;
  for (WheelCollider* w : bs.wheels) {
    btWheelInfo& wi = w->physicsState().info;
    const Transform& wt = w->transform();
    glm::vec3 anchor = toBody.apply(wt.position() + wt.rotation() * w->center);
    const float radius = std::max(0.01f, finiteOr(w->radius, 0.35f));
    const float travel = std::max(0.0f, finiteOr(w->suspensionDistance, 0.0f));
    // Bullet measures the connection point from the simulated body's centre, so com is taken off:
    // an anchor at y = -0.2 with com at y = 0.1 becomes -0.3.
    wi.m_chassisConnectionPointCS = toBt(anchor - bs.com);
    wi.m_wheelDirectionCS = btVector3(0, -1, 0);
    wi.m_wheelAxleCS = btVector3(1, 0, 0);
    wi.m_suspensionRestLength1 = travel;
    // Bullet clamps the suspension length to the rest length plus or minus this travel. For 0.3 m
    // it is 30 cm, which puts the lower limit at 0, full compression.
    wi.m_maxSuspensionTravelCm = travel * 100.0f;
    wi.m_wheelsRadius = radius;
    wi.m_steering = finiteOr(w->steerAngle, 0.0f) * kDegToRad;
    const btVector3 from = chassisTrans(wi.m_chassisConnectionPointCS);
    const btVector3 to = from + chassisTrans.getBasis() * wi.m_wheelDirectionCS * (travel + radius);
    rayLo.setMin(from);
    rayLo.setMin(to);
    rayHi.setMax(from);
    rayHi.setMax(to);
  }
  // A little slack: a ray that still falls outside (rounding) takes the world's own test.
  if (!bs.wheels.empty()) caster.gather(rayLo - btVector3(0.01f, 0.01f, 0.01f), rayHi + btVector3(0.01f, 0.01f, 0.01f));
}

// One wheel's ray; off the ground its free spin, on it the suspension and its contact for the tyres.
void Vehicle::castWheel(WheelCollider* w, btScalar step, bool simulate) {
  btRigidBody& chassis = *getRigidBody();
  const btMatrix3x3& basis = chassis.getCenterOfMassTransform().getBasis();
  const btVector3 up = basis.getColumn(1);
  const btVector3 chassisFwd = basis.getColumn(2);
  WheelState& s = w->physicsState();
  btWheelInfo& wi = s.info;
  const float radius = float(wi.m_wheelsRadius);
  const float travel = float(wi.m_suspensionRestLength1);
  const float steer = float(wi.m_steering);
  const float motor = finiteOr(w->motorTorque, 0.0f);
  const float brakeTorque = std::max(0.0f, finiteOr(w->brakeTorque, 0.0f));
  // Inertia of a solid disc: 20 kg at 0.35 m gives 0.5 × 20 × 0.1225 = 1.225 kg·m². The floor
  // keeps the divisions below finite for a tiny or massless wheel.
  const float spinInertia = std::max(0.05f, 0.5f * std::max(0.0f, finiteOr(w->mass, 20.0f)) * radius * radius);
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
    // The brake may stop the wheel but not reverse it: with omega = 3 and stop = 5 the result is
    // 0, not -2.
    omega = std::abs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);
    s.angularVelocity = omega * 0.995f;
    s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
    return;
  }

  // Value-initialised, so the accumulated impulses start each step at zero.
  Contact c{};
  c.state = &s;
  c.wheel = w;
  c.point = wi.m_raycastInfo.m_contactPointWS;
  c.up = up;
  c.rel = c.point - chassis.getCenterOfMassPosition();
  btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(s.groundObject));
  // Kinematic ground is kept because its velocity matters to the tyre, even though it never
  // receives an impulse.
  c.ground = ground && !ground->isStaticObject() ? ground : nullptr;
  if (c.ground) c.groundRel = c.point - c.ground->getCenterOfMassPosition();
  const btVector3 n = wi.m_raycastInfo.m_contactNormalWS;
  btVector3 steered = quatRotate(btQuaternion(up, steer), chassisFwd);
  // Removing the part along the normal lays the rolling direction in the ground plane. On flat
  // ground, n = +Y and forward = +Z make side +X.
  btVector3 fwd = steered - n * n.dot(steered);
  if (fwd.length2() < 1e-8f) fwd = chassisFwd;
  c.fwd = fwd.normalized();
  c.side = n.cross(c.fwd).normalized();
  s.point = toGlm(c.point);
  s.normal = toGlm(n);
  s.forwardDir = toGlm(c.fwd);
  s.sidewaysDir = toGlm(c.side);

  // A kinematic body gets no forces and adds no contact; its wheels simply roll with the chassis
  // speed, so 7 m/s on a 0.35 m radius turns at 20 rad/s.
  if (!simulate) {
    s.load = 0.0f;
    btVector3 v = chassis.getVelocityInLocalPoint(c.rel);
    s.angularVelocity = v.dot(c.fwd) / radius;
    s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
    return;
  }

  // Suspension: spring on the compression from full extension, damper on its speed.
  const float compression = travel - s.suspensionLength;
  // The relative velocity is negative while compressing, so the damper then adds force. With the
  // defaults, 0.1 m of compression closing at 0.1 m/s gives 3500 + 450 = 3950 N.
  float force = finiteOr(w->spring, 0.0f) * compression -
                finiteOr(w->damper, 0.0f) * float(wi.m_suspensionRelativeVelocity);
  // The suspension can push but not pull; otherwise a fast rebound would drag the chassis down.
  force = std::max(0.0f, force);
  chassis.applyImpulse(up * force * step, c.rel);
  if (c.ground && !c.ground->isStaticOrKinematicObject()) c.ground->applyImpulse(-up * force * step, c.groundRel);
  s.load = force;

  // Effective mass at the contact: the impulse that changes its velocity along d by one unit.
  // Dynamic ground also yields, which lowers the result.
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
  // At crawling speed the angle between two tiny velocities is noise, so slip counts as zero. At 1
  // m/s sideways and 5 m/s forward it is about 0.197 rad.
  const float slipAngle = speed > 0.5f ? std::atan2(std::abs(vLat), std::abs(vLong)) : 0.0f;
  s.sidewaysSlip = std::copysign(slipAngle, vLat);
  const WheelFrictionCurve& ff = w->forwardFriction;
  // A tyre that slid last step is evaluated past both slip points, where the curve is at its
  // asymptote, so it must fall below that lower limit to grip again.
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

void Vehicle::solveTyres() {
  // Sequential impulses: brakes and side grip try to stop the contact point, drive pushes; the
  // pair stays inside the friction ellipse of each tyre.
  for (int it = 0; it < kTyreIterations; ++it) {
    for (Contact& c : contacts_) {
      btVector3 v = relativeVelocity(c);
      // The velocity is read afresh because other wheels have changed it since. The clamp acts on
      // the accumulated brake impulse, not on the change, so a later pass can take back what an
      // earlier one gave.
      float brake = c.brake - v.dot(c.fwd) * c.massLong;
      if (!c.locked) brake = std::clamp(brake, -c.brakeLimit, c.brakeLimit);
      float lon = c.drive + brake;
      float lat = c.lateral - v.dot(c.side) * c.massLat;
      // Demand on a tyre without grip is recorded as 2, which counts as sliding. It is measured
      // before the ellipse cuts the impulse down.
      c.demandLong = c.limitLong > 0.0f ? std::abs(lon) / c.limitLong : (lon != 0.0f ? 2.0f : 0.0f);
      float ex = c.limitLong > 0.0f ? lon / c.limitLong : 0.0f;
      float ey = c.limitLat > 0.0f ? lat / c.limitLat : 0.0f;
      if (c.limitLong <= 0.0f) lon = 0.0f;
      if (c.limitLat <= 0.0f) lat = 0.0f;
      float len = std::sqrt(ex * ex + ey * ey);
      // Both parts shrink by the same factor: ex = 1.2 and ey = 1.6 give len = 2 and end at 0.6
      // and 0.8, on the edge of the ellipse.
      if (len > 1.0f) {
        lon /= len;
        lat /= len;
      }
      c.brake = lon - c.drive;
      c.lateral = lat;
      // Only the difference from what the chassis already received is applied; applying the total
      // would count earlier passes again.
      applyTyreImpulse(c, lon - c.appliedLong, lat - c.appliedLat);
      c.appliedLong = lon;
      c.appliedLat = lat;
    }
  }
}

void Vehicle::spinGroundedWheels(btScalar step) {
  for (Contact& c : contacts_) {
    WheelState& s = *c.state;
    const float radius = float(s.info.m_wheelsRadius);
    const float vLong = relativeVelocity(c).dot(c.fwd);
    s.sliding = c.locked || c.demandLong > 1.0f;
    s.forwardSlip = std::copysign(std::min(c.demandLong, 10.0f), c.drive + c.brake);
    // A locked wheel stands still and a gripping one rolls with the ground. A sliding one turns
    // faster or slower by 10 rad/s per unit of excess demand, up to 20: a demand of 1.5 adds 5
    // rad/s in the drive direction.
    if (c.locked) s.angularVelocity = 0.0f;
    else if (s.sliding) s.angularVelocity = vLong / radius + std::copysign(std::min(c.demandLong - 1.0f, 2.0f) * 10.0f, c.drive);
    else s.angularVelocity = vLong / radius;
    s.rotation = std::fmod(s.rotation + s.angularVelocity * step, 6.28318530718f);
  }
}

}  // namespace eng::detail
