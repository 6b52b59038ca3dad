// The capsule mover: three sweeps per move (up by the step offset, along, down), sliding along
// what it meets, after pushing itself out of anything that moved into it.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletParts.h"

namespace eng {

using namespace detail;

namespace {

// Moves shorter than this many metres count as none, which also keeps sweep and run from dividing
// by a length near zero.
constexpr float kMinMove = 1e-6f;
constexpr int kSlideIterations = 4;

// What the mover bumps into: solid colliders the layer matrix lets it meet, outside its own
// hierarchy.
struct MoverFilter {
  const CharacterController* self;
  const btCollisionObject* selfObject;
  int layer;

  // First test, on whole Bullet objects before their shapes are examined. An object without a
  // handle is ignored.
  bool acceptObject(const btCollisionObject* o) const {
    if (o == selfObject) return false;
    const Handle* h = handleOf(o);
    if (!h || h->trigger) return false;
    return Physics::layersCollide(layer, h->layer);
  }
  // Second test, on the one collider that was hit, because a compound body can hold several.
  // Colliders on the mover's own object or its children are skipped, and another character
  // controller passes here even when marked as a trigger.
  bool acceptCollider(const Collider* c) const {
    if (c == self || (c->isTrigger() && !c->isCharacterController())) return false;
    const Transform& t = c->transform();
    const Transform& mine = self->transform();
    return &t != &mine && !t.isChildOf(&mine);
  }
};

struct SweepHit {
  bool hit = false;
  float travel = 0.0f;  // distance that can be moved safely
  glm::vec3 normal{0.0f};
  glm::vec3 point{0.0f};
};

// Keeps the nearest accepted hit. Returning the unchanged m_closestHitFraction discards a hit
// without shortening the sweep, so a farther valid one can still be found.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  MoverFilter filter;
  btVector3 dir;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  SweepCallback(const MoverFilter& f, const btVector3& d) : filter(f), dir(d) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!c || !filter.acceptCollider(c)) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Makes the normal oppose the motion, as the slope tests expect: sweeping down (0, -1, 0), a
    // reported normal of (0, -1, 0) has dot 1 and becomes (0, 1, 0).
    if (n.dot(dir) > 0) n = -n;
    // Surfaces we move away from or along do not stop us.
    if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct ProbeCallback : btCollisionWorld::RayResultCallback {
  MoverFilter filter;
  btVector3 normal{0, 0, 0};

  explicit ProbeCallback(const MoverFilter& f) : filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!c || !filter.acceptCollider(c) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    // RayResultCallback::hasHit() tests this pointer, so without it standable would take every
    // probe for a miss.
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorld ? r.m_hitNormalLocal
                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Remembers just the deepest contact instead of adding them up, so several contacts with one wall
// do not multiply the push. Shallower ones are left to the next round of depenetrate.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  MoverFilter filter;
  btVector3 push{0, 0, 0};
  float deepest = 0.0f;

  explicit PenetrationCallback(const MoverFilter& f) : filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet gives overlap as a negative distance: -0.03 is a depth of 0.03. Depths up to 0.0001
    // count as touching.
    const float depth = -float(cp.getDistance());
    if (depth <= 1e-4f) return 0;
    const bool selfFirst = w0->getCollisionObject() == filter.selfObject;
    Collider* c = colliderOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject(), selfFirst ? index1 : index0);
    if (!c || !filter.acceptCollider(c)) return 0;
    // The normal points from body 1 toward body 0.
    btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    if (depth > deepest) {
      deepest = depth;
      push = n * depth;
    }
    return 0;
  }
};

class Mover {
public:
  // Non-finite settings fall back to defaults. walkable_ is the smallest upward part a normal may
  // have on walkable ground: a 60 degree limit gives cos 60 = 0.5, and steeper surfaces have a
  // smaller y.
  Mover(btCollisionWorld& world, CharacterController& cc, btCollisionObject& self)
      : world_(world), cc_(cc), self_(self),
        filter_{&cc, &self, cc.object().layer()},
        skin_(std::clamp(std::isfinite(cc.skinWidth) ? cc.skinWidth : 0.02f, 0.001f, 0.5f)),
        walkable_(std::cos(std::clamp(std::isfinite(cc.slopeLimit) ? cc.slopeLimit : 45.0f, 0.0f, 90.0f) * kDegToRad)) {}

  // Casts the upright capsule from a given centre and does not read or change the object's own
  // pose. A delta below kMinMove returns no hit and zero travel.
  SweepHit sweep(const glm::vec3& from, const glm::vec3& delta) const {
    SweepHit out;
    const float len = glm::length(delta);
    if (len < kMinMove) return out;
    const glm::vec3 dir = delta / len;
    const float reach = len + skin_;
    auto* shape = static_cast<btConvexShape*>(self_.getCollisionShape());
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(from + dir * reach));
    SweepCallback cb(filter_, toBt(dir));
    world_.convexSweepTest(shape, a, b, cb);
    if (!cb.hasHit()) {
      out.travel = len;
      return out;
    }
    out.hit = true;
    // The cast ran skin_ too far and the clearance is taken off again. For a 1 m move with skin
    // 0.02, a hit at fraction 0.5 lies 0.51 m away and allows 0.49 m. Already inside the skin, the
    // result is 0, not a step back.
    out.travel = std::clamp(cb.m_closestHitFraction * reach - skin_, 0.0f, len);
    out.normal = toGlm(cb.normal);
    out.point = toGlm(cb.point);
    return out;
  }

  // Whether the mover can stand where a sweep touched. The round bottom meets the edge of a kerb
  // with a tilted normal; what counts is the surface just inside the edge.
  bool standable(const SweepHit& h) const {
    if (h.normal.y >= walkable_) return true;
    glm::vec3 inward(-h.normal.x, 0.0f, -h.normal.z);
    float len = glm::length(inward);
    if (len < 1e-4f) return false;
    inward /= len;
    // Probes 2 cm past the edge, from 5 cm above the touched point to 10 cm below it. For an edge
    // at y = 1.0 the ray runs from 1.05 to 0.90, so a lower surface does not count.
    glm::vec3 from = h.point + inward * 0.02f + glm::vec3(0, 0.05f, 0);
    glm::vec3 to = from - glm::vec3(0, 0.15f, 0);
    ProbeCallback cb(filter_);
    world_.rayTest(toBt(from), toBt(to), cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.normal.normalized();
    return std::abs(float(n.y())) >= walkable_;
  }

  // Pushes out of the deepest overlap, then tests again, since one push can lead into another
  // collider. After four rounds the position is returned even if some overlap remains.
  glm::vec3 depenetrate(glm::vec3 pos) const {
    for (int i = 0; i < 4; ++i) {
      // contactTest checks the object where it stands, so each trial position must be written to
      // it first.
      self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
      PenetrationCallback cb(filter_);
      world_.contactTest(&self_, cb);
      if (cb.deepest <= 0.0f) break;
      pos += toGlm(cb.push) * 1.01f;
    }
    return pos;
  }

  // With rejectedStep set, position has not been filled in and the move must be run again with
  // allowStep false. That run cannot be rejected, because stepped then stays 0.
  struct Result {
    glm::vec3 position;
    CollisionFlags flags = CollisionFlags::None;
    bool rejectedStep = false;
  };

  Result run(glm::vec3 pos, const glm::vec3& d, bool allowStep) const {
    Result r;
    const glm::vec3 horizontal(d.x, 0.0f, d.z);
    const bool movesSideways = glm::length(horizontal) > kMinMove;
    const float rise = std::max(d.y, 0.0f);
    // The step is added only to sideways moves, so standing, falling or jumping straight up never
    // lifts the capsule by it.
    const float step = allowStep && movesSideways ? std::max(0.0f, std::isfinite(cc_.stepOffset) ? cc_.stepOffset : 0.0f) : 0.0f;

    // Up: the upward part of the move plus the step offset.
    float stepped = 0.0f;
    if (rise + step > 0.0f) {
      SweepHit h = sweep(pos, {0.0f, rise + step, 0.0f});
      pos.y += h.travel;
      // A ceiling that cuts into the step alone is not reported. With rise 0.1 and step 0.3, a
      // travel of 0.25 leaves stepped at 0.15 and no flag; a travel of 0.05 sets Above and leaves
      // stepped at 0.
      if (h.hit && h.travel < rise) r.flags = r.flags | CollisionFlags::Above;
      stepped = std::max(0.0f, h.travel - rise);
    }

    // Along: slide on walls; walkable slopes lift the move, steeper ones act as walls.
    if (movesSideways) {
      glm::vec3 remaining = horizontal;
      for (int i = 0; i < kSlideIterations && glm::length(remaining) > kMinMove; ++i) {
        SweepHit h = sweep(pos, remaining);
        float len = glm::length(remaining);
        glm::vec3 dir = remaining / len;
        pos += dir * h.travel;
        if (!h.hit) break;
        glm::vec3 n = h.normal;
        if (n.y >= walkable_) r.flags = r.flags | CollisionFlags::Below;
        else if (n.y < -0.5f) r.flags = r.flags | CollisionFlags::Above;
        else r.flags = r.flags | CollisionFlags::Sides;
        // A walkable normal keeps its y, so sliding climbs: 1 m left along x against (-0.5, 0.866,
        // 0) becomes (0.75, 0.433, 0). A steeper one is flattened into an upright wall, so it adds
        // no height.
        if (n.y < walkable_) {
          n.y = 0.0f;
          float nl = glm::length(n);
          if (nl < 1e-4f) break;
          n /= nl;
        }
        glm::vec3 left = dir * (len - h.travel);
        // Removes the part of the move that runs into the surface. With (1, 0, 0) left and wall
        // normal (-0.6, 0, 0.8), the rest is (0.64, 0, 0.48).
        remaining = left - n * glm::dot(left, n);
        // Never slide back against the wanted direction (corners).
        if (glm::dot(remaining, horizontal) <= 0.0f) break;
      }
    }

    // Down: the downward part of the move plus whatever the step lifted.
    const float fall = std::max(-d.y, 0.0f) + stepped;
    // Returns the capsule to the ground after a step: with d.y = -0.05 and stepped = 0.3 it sweeps
    // down 0.35, so on flat floor the lift cancels out.
    if (fall > 0.0f) {
      SweepHit h = sweep(pos, {0.0f, -fall, 0.0f});
      const bool stand = !h.hit || standable(h);
      if (!stand && stepped > 0.0f) {
        // The step put us onto a slope too steep to walk: take the move again without it.
        r.rejectedStep = true;
        return r;
      }
      pos.y -= h.travel;
      if (h.hit) {
        // Any hit below sets this flag, on ground too steep to stand on as well.
        r.flags = r.flags | CollisionFlags::Below;
        if (!stand) {
          // Too steep to stand on: the rest of the fall slides down along it.
          glm::vec3 left(0.0f, -(fall - h.travel), 0.0f);
          // Projects the unused fall onto the slope. For normal (0.8, 0.6, 0) and 0.1 m left,
          // along is (0.048, -0.064, 0). It gets one sweep and does not slide further.
          glm::vec3 along = left - h.normal * glm::dot(left, h.normal);
          if (glm::length(along) > kMinMove) pos += glm::normalize(along) * sweep(pos, along).travel;
        }
      }
    }
    r.position = pos;
    return r;
  }

private:
  btCollisionWorld& world_;
  CharacterController& cc_;
  btCollisionObject& self_;
  MoverFilter filter_;
  float skin_;
  float walkable_;
};

}  // namespace

// While switched off, flags_ and velocity_ keep the values of the last move that ran.
CollisionFlags CharacterController::move(const glm::vec3& displacement) {
  PhysicsWorld* world = physicsState().world;
  if (!world || !isActiveAndEnabled()) return CollisionFlags::None;
  glm::vec3 before = transform().position();
  flags_ = world->moveCharacter(*this, displacement);
  float dt = Time::deltaTime();
  // Measured from the real change of position, so being pushed out of an overlap counts too. A
  // second move in the same frame replaces the first one's velocity, and a zero delta time gives
  // zero.
  velocity_ = dt > 0.0f ? (transform().position() - before) / dt : glm::vec3(0.0f);
  return flags_;
}

CollisionFlags PhysicsWorld::moveCharacter(CharacterController& cc, const glm::vec3& displacement) {
  prepareQuery();
  ColliderState& cs = cc.physicsState();
  if (!cs.placed || !cs.object) return CollisionFlags::None;
  glm::vec3 d = displacement;
  // A non-finite displacement becomes zero, but the mover is still pushed out of overlaps.
  if (!std::isfinite(d.x + d.y + d.z)) d = glm::vec3(0.0f);

  Transform& t = cc.transform();
  // The centre turns with the object but is not scaled, in line with buildShape, which ignores
  // scale. The sweeps work on the capsule's centre, so this is added before them and taken off
  // after.
  const glm::vec3 offset = t.rotation() * cc.center();
  Mover mover(bt_->world, cc, *cs.object);
  glm::vec3 start = mover.depenetrate(t.position() + offset);
  Mover::Result r = mover.run(start, d, true);
  // Repeats from the same start, so nothing of the rejected attempt remains.
  if (r.rejectedStep) r = mover.run(start, d, false);

  t.setPosition(r.position - offset);
  // Must follow setPosition, so that the stored stamp belongs to the transform just written.
  cs.stamp = t.worldStamp();
  btTransform pose(btQuaternion::getIdentity(), toBt(r.position));
  cs.object->setWorldTransform(pose);
  // Setting the pose does not refresh the broadphase box; without this, later queries would look
  // for the mover at its old place.
  bt_->world.updateSingleAabb(cs.object.get());
  return r.flags;
}

}  // namespace eng
