#pragma once
// The Bullet objects of one physics world and the pair rules they share.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/PhysicsState.h"

namespace eng::detail {

// Which pairs of objects the broadphase keeps. Static pairs never meet; triggers meet anything
// that moves; solid pairs need a dynamic body on one side; a mover never meets colliders of its
// own hierarchy; the layer matrix decides the rest.
bool pairWanted(const Handle* a, const Handle* b);

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return pairWanted(handleOf(static_cast<const btCollisionObject*>(p0->m_clientObject)),
                      handleOf(static_cast<const btCollisionObject*>(p1->m_clientObject)));
  }
};

struct BulletParts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  // Where static colliders moved during a sync (the bodies there are woken at its end), and the
  // bodies that might be.
  std::vector<btDbvtVolume> wakeBoxes;
  std::vector<btRigidBody*> wakeCandidates;
};

// The collider behind a Bullet object and (for compounds) a child index; none if unknown.
Collider* colliderOf(const btCollisionObject* o, int childIndex);

// Pose of a transform (scale left out) and of a collider's shape (centre applied).
Pose transformPose(const Transform& t);
Pose shapePose(const Collider& c);
glm::vec3 shapeScale(const Transform& t);
// Largest local stamp on the chain from `from` up to, not including, `stop`.
std::uint64_t chainStamp(const Transform& from, const Transform* stop);

}  // namespace eng::detail
