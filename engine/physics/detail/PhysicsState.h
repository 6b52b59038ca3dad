#pragma once
// Simulation-side state of the physics components, shared by the files of the physics world.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/detail/BulletMath.h"

namespace eng {
class Collider;
class PhysicsWorld;
class RigidBody;
class Transform;
class WheelCollider;
}  // namespace eng

namespace eng::detail {

class Vehicle;

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// Attached to every Bullet object as its user pointer.
struct Handle {
  Collider* collider = nullptr;  // the collider of a standalone object; none for a body's compound
  RigidBody* body = nullptr;     // the compound's body, or the body a standalone trigger follows
  Motion motion = Motion::Static;
  bool trigger = false;
  bool mover = false;
  int layer = 0;
};

inline Handle* handleOf(const btCollisionObject* o) { return o ? static_cast<Handle*>(o->getUserPointer()) : nullptr; }

struct ColliderState {
  PhysicsWorld* world = nullptr;  // while registered
  size_t index = 0;               // in the world's collider list
  bool needsResolve = true;       // owner or shape to be (re)worked out at the next sync
  bool placed = false;
  RigidBody* owner = nullptr;     // the attached body (compound member or trigger that follows it)
  int childIndex = -1;            // in the owner's compound
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone placement
  Handle handle;
  std::uint64_t stamp = 0;        // standalone: world stamp of the transform as last synced
  std::uint64_t chainStamp = 0;   // member or follower: stamps of the chain below the body
  const Transform* seenParent = nullptr;
  int seenLayer = 0;
  Pose localInBody;               // member or follower: shape pose in the body object's frame
  // Mover state.
  glm::vec3 preStepVelocity{0.0f}, prevStepVelocity{0.0f};
};

struct BodyState {
  PhysicsWorld* world = nullptr;
  size_t index = 0;
  bool shapeDirty = true;
  bool inWorld = false;
  std::unique_ptr<btCompoundShape> compound;
  bool direct = false;  // the body uses its only member's shape, not the compound
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> children;   // compound members by child index
  std::vector<Collider*> followers;  // triggers that move with the body
  std::vector<WheelCollider*> wheels;
  std::unique_ptr<Vehicle> vehicle;
  Handle handle;
  // The point the simulated body is centred on, object frame: the centre of mass, except for a
  // body frozen in position, which turns about its own origin (the position the freeze holds).
  glm::vec3 com{0.0f};
  glm::vec3 massCentre{0.0f};  // the centre of mass, object frame
  std::uint64_t stamp = 0;
  int seenLayer = 0;
  // Object pose at the last two steps, for interpolation.
  Pose prevPose, curPose;
  glm::vec3 preStepVelocity{0.0f}, prevStepVelocity{0.0f};
  BodyState();
  ~BodyState();
  BodyState(const BodyState&) = delete;
  BodyState& operator=(const BodyState&) = delete;
  Pose objectPose() const;  // object frame from the simulated centre-of-mass frame
};

struct WheelState {
  PhysicsWorld* world = nullptr;
  bool needsResolve = true;
  RigidBody* owner = nullptr;
  btWheelInfo info;
  // Results of the last step.
  bool grounded = false;
  float suspensionLength = 0.0f;
  float load = 0.0f;
  float rotation = 0.0f;  // radians
  float angularVelocity = 0.0f;  // rad/s
  float forwardSlip = 0.0f, sidewaysSlip = 0.0f;
  bool sliding = false;  // the tyre exceeded its grip last step
  glm::vec3 point{0.0f}, normal{0.0f}, forwardDir{0.0f}, sidewaysDir{0.0f};
  Collider* groundCollider = nullptr;
  const btCollisionObject* groundObject = nullptr;
  WheelState();
};

}  // namespace eng::detail
