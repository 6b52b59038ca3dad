#pragma once
// The wheels of one rigid body: a btRaycastVehicle whose wheel rays skip triggers and the body
// itself (found with one broadphase query per step, boxes hit by an exact slab test), with a spring-damper suspension in newtons and a tyre model of friction curves solved
// as impulses (so cars brake, hold on slopes and slide into drifts).
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/detail/PhysicsState.h"

namespace eng::detail {

class WheelRaycaster : public btVehicleRaycaster {
public:
  WheelRaycaster(btCollisionWorld& world, RigidBody& body) : world_(world), body_(body) {}
  // Collects once the objects every ray of this step may hit (all rays lie in [lo, hi]), so each
  // ray skips the broadphase walk. Rays outside the box, or after release(), query the world.
  void gather(const btVector3& lo, const btVector3& hi);
  void release() { gathered_ = false; }
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  const btCollisionObject* lastObject = nullptr;
  Collider* lastCollider = nullptr;

  struct Candidate {
    const btCollisionObject* object;
    const btBoxShape* box;  // none: Bullet's own ray test
    btVector3 lo, hi;       // the broadphase volume the world's ray test culls by
  };

private:
  btCollisionWorld& world_;
  RigidBody& body_;
  bool gathered_ = false;
  btVector3 lo_, hi_;
  std::vector<Candidate> candidates_;
};

// Base-from-member: the raycaster must exist before btRaycastVehicle is built with it.
struct RaycasterHolder {
  WheelRaycaster caster;
};

class Vehicle : private RaycasterHolder, public btRaycastVehicle {
public:
  Vehicle(btDiscreteDynamicsWorld& world, RigidBody& body);
  void updateVehicle(btScalar step) override;

private:
  struct Contact {
    WheelState* state;
    WheelCollider* wheel;
    btVector3 point, rel, fwd, side, up;
    btRigidBody* ground;
    btVector3 groundRel;
    float massLong, massLat;
    float drive, brakeLimit, limitLong, limitLat;
    float brake = 0.0f, lateral = 0.0f;  // accumulated impulses
    float appliedLong = 0.0f, appliedLat = 0.0f;
    float demandLong = 0.0f;
    bool locked = false;
  };
  void placeWheels(BodyState& bs);
  void castWheel(WheelCollider* w, btScalar step, bool simulate);
  void solveTyres();
  void spinGroundedWheels(btScalar step);
  btVector3 relativeVelocity(const Contact& c) const;
  void applyTyreImpulse(Contact& c, float dLong, float dLat);

  RigidBody& body_;
  std::vector<Contact> contacts_;
};

}  // namespace eng::detail
