// Rays, sphere casts and sphere overlaps of a physics world.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletParts.h"

namespace eng {

using namespace detail;

namespace {

// Bullet needs finite end points.
constexpr float kMaxQueryDistance = 100000.0f;

// Filters in two stages: acceptObject turns away whole Bullet objects before the exact test,
// acceptCollider judges the collider that was actually hit. Both are needed because the colliders
// of one body may differ in layer and trigger state.
struct QueryFilter {
  std::uint32_t mask;
  bool triggers;
  QueryIgnore ignore;

  bool acceptObject(const btCollisionObject* o) const {
    const Handle* h = handleOf(o);
    if (!h) return false;
    if (h->trigger && !triggers) return false;
    if (ignore.body && h->body == ignore.body) return false;
    // A handle that names no single collider passes here; its colliders are judged one by one once
    // a hit tells which was struck.
    return !h->collider || acceptCollider(h->collider);
  }
  bool acceptCollider(const Collider* c) const {
    const int layer = c->object().layer();
    // The shift needs a layer from 0 to 31.
    if ((mask & (1u << layer)) == 0) return false;
    // A character controller counts as solid here even when isTrigger() is true.
    if (c->isTrigger() && !c->isCharacterController() && !triggers) return false;
    if (c == ignore.collider) return false;
    if (ignore.body && c->physicsState().owner == ignore.body) return false;
    return true;
  }
};

// For a compound shape Bullet puts the child number in m_triangleIndex, for a mesh the triangle
// number. A plain convex shape comes without info, hence -1.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

RaycastHit makeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance,
                   const glm::vec3& dir) {
  // `dir` must be unit length, since its negative stands in for a normal too short to normalise.
  // With dir (0,0,1), a triangle hit from behind with normal (0,0,1) reports (0,0,-1).
  RaycastHit h;
  h.point = toGlm(point);
  glm::vec3 n = toGlm(normal);
  float len = glm::length(n);
  n = len > 1e-6f ? n / len : -dir;
  // Triangles answer from both sides: the normal faces the caster.
  if (glm::dot(n, dir) > 0.0f) n = -n;
  h.normal = n;
  h.distance = distance;
  h.collider = c;
  h.rigidbody = c->physicsState().owner;
  h.object = &c->object();
  return h;
}

// Steers Bullet through m_closestHitFraction. In nearest mode each accepted hit shortens the ray,
// so `hits` holds one entry at most; in collect-all mode the fraction stays as it was and farther
// hits keep coming, unsorted.
struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  bool all;
  btVector3 from, to;
  glm::vec3 dir;
  float length;
  std::vector<RaycastHit> hits;

  RayCollector(const QueryFilter& f, bool collectAll, const btVector3& a, const btVector3& b, const glm::vec3& d,
               float len)
      : filter(f), all(collectAll), from(a), to(b), dir(d), length(len) {}

  // Replaces Bullet's own group and mask test, so the caller's layer mask decides and the layer
  // collision matrix plays no part.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  // Returning the unchanged fraction rejects a hit without shortening the ray, so colliders behind
  // a filtered one are still found.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    Collider* c = colliderOf(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
    if (!c || !filter.acceptCollider(c)) return m_closestHitFraction;
    // A ray that starts inside a shape does not hit it.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    // Despite its name, m_hitNormalLocal is already in world space when normalInWorld is set.
    // Otherwise the object's rotation is applied, without its translation.
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs from 0 at `from` to 1 at `to`: on a 200 m ray, 0.25 is a hit at 50 m.
    btVector3 p = from.lerp(to, r.m_hitFraction);
    RaycastHit h = makeHit(c, p, n, r.m_hitFraction * length, dir);
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits.push_back(h);
      return m_closestHitFraction;
    }
    // Overwriting is enough: Bullet reports hits nearer than the current fraction, so a later one
    // is closer.
    hits.assign(1, h);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Keeps the nearest hit of a swept sphere. The distance is how far the centre travelled, not how
// far away the contact point is: a sphere of radius 0.5 swept 10 m straight at a wall 4 m away
// hits at a fraction of about 0.35, so distance is about 3.5.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  glm::vec3 dir;
  float length;
  std::optional<RaycastHit> hit;

  SweepCollector(const QueryFilter& f, const glm::vec3& d, float len) : filter(f), dir(d), length(len) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.acceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    Collider* c = colliderOf(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
    if (!c || !filter.acceptCollider(c)) return m_closestHitFraction;
    // Zero means contact at the starting position. Keeping the old fraction lets the sweep go on
    // to colliders farther along.
    if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = makeHit(c, r.m_hitPointLocal, n, r.m_hitFraction * length, dir);
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

// Gathers the colliders touching a probe object. One collider can yield several contact points, so
// `seen` removes repeats while `found` keeps the order of discovery.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* self;
  bool stopAtFirst;
  std::vector<Collider*> found;
  std::unordered_set<const Collider*> seen;

  OverlapCollector(const QueryFilter& f, const btCollisionObject* me, bool first)
      : filter(f), self(me), stopAtFirst(first) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // One collider settles a yes-or-no check, so the remaining candidates skip the exact test.
    if (stopAtFirst && !found.empty()) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != self && filter.acceptObject(o);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report points that are still slightly apart. A distance of 0.01 is dropped; zero
    // or negative counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe may come as either side of the pair, and the child index must be taken from the
    // other side.
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = colliderOf(other, selfFirst ? index1 : index0);
    if (!c || !filter.acceptCollider(c)) return 0;
    if (seen.insert(c).second) found.push_back(c);
    return 0;
  }
};

// Writes `dir` and `len` only when it returns true, so callers must not read them after a failure.
// Direction (0,3,4) has length 5 and becomes (0,0.6,0.8).
bool validRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& dir, float& len) {
  float l = glm::length(direction);
  // The negated comparison also rejects NaN. A NaN or infinite component makes the sum of the
  // origin non-finite, so one test covers all three.
  if (!(l > 1e-9f) || !std::isfinite(l) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
  if (!(maxDistance > 0.0f)) return false;  // also rejects NaN
  dir = direction / l;
  // The default infinite distance becomes 100000 here, and nothing beyond that is hit.
  len = std::min(maxDistance, kMaxQueryDistance);
  return true;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                                                const QueryIgnore& ignore) {
  glm::vec3 dir;
  float len;
  if (!validRay(origin, direction, maxDistance, dir, len)) return std::nullopt;
  // Must run before the world is tested, so that pending transform writes can count. A rejected
  // ray returns before reaching it.
  prepareQuery();
  btVector3 a = toBt(origin), b = toBt(origin + dir * len);
  RayCollector cb({layerMask, triggers == QueryTriggers::Collide, ignore}, false, a, b, dir, len);
  bt_->world.rayTest(a, b, cb);
  if (cb.hits.empty()) return std::nullopt;
  return cb.hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers, const QueryIgnore& ignore) {
  glm::vec3 dir;
  float len;
  if (!validRay(origin, direction, maxDistance, dir, len)) return {};
  prepareQuery();
  btVector3 a = toBt(origin), b = toBt(origin + dir * len);
  RayCollector cb({layerMask, triggers == QueryTriggers::Collide, ignore}, true, a, b, dir, len);
  bt_->world.rayTest(a, b, cb);
  std::vector<RaycastHit>& hits = cb.hits;
  // Sorting first makes the first entry of each collider its nearest. A mesh hit at 4 and 9 with a
  // box at 6 gives the mesh at 4, then the box at 6.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  // A mesh answers once per triangle crossed: keep each collider's nearest.
  std::unordered_set<const Collider*> seen;
  std::vector<RaycastHit> out;
  for (const RaycastHit& h : hits)
    if (seen.insert(h.collider).second) out.push_back(h);
  return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   QueryTriggers triggers, const QueryIgnore& ignore) {
  glm::vec3 dir;
  float len;
  // Written as a negated comparison so that a NaN radius fails too, as do zero and negative ones.
  if (!validRay(origin, direction, maxDistance, dir, len) || !(radius > 0.0f)) return std::nullopt;
  prepareQuery();
  btSphereShape sphere(radius);
  // A sphere looks the same from every side, so both ends use the identity rotation and only the
  // position changes.
  btTransform from(btQuaternion::getIdentity(), toBt(origin));
  btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * len));
  SweepCollector cb({layerMask, triggers == QueryTriggers::Collide, ignore}, dir, len);
  bt_->world.convexSweepTest(&sphere, from, to, cb);
  return cb.hit;
}

bool PhysicsWorld::checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) {
  if (!(radius > 0.0f) || !std::isfinite(center.x + center.y + center.z)) return false;
  prepareQuery();
  btSphereShape sphere(radius);
  // The probe is never added to the world; it and its shape live on the stack for the length of
  // this call.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  // The collector must get the same probe as contactTest, because it tells the two sides of a
  // contact apart by that pointer.
  OverlapCollector cb({layerMask, triggers == QueryTriggers::Collide, {}}, &probe, true);
  bt_->world.contactTest(&probe, cb);
  return !cb.found.empty();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
  if (!(radius > 0.0f) || !std::isfinite(center.x + center.y + center.z)) return {};
  prepareQuery();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  // Passing false keeps the search going after the first find. The result is in the order Bullet
  // reported contacts, not by distance.
  OverlapCollector cb({layerMask, triggers == QueryTriggers::Collide, {}}, &probe, false);
  bt_->world.contactTest(&probe, cb);
  return cb.found;
}

}  // namespace eng
