#pragma once
// One Bullet dynamics world per scene (scene.system<PhysicsWorld>()). Each fixed step: transforms
// written by game code are pushed into the simulation, the world steps once by the fixed step,
// body poses are written back to their transforms, then trigger and collision enter/exit
// callbacks are delivered. Nothing steps while game time is frozen.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace eng {

class CharacterController;
enum class CollisionFlags : std::uint32_t;
class Collider;
class RigidBody;
class Scene;
class WheelCollider;
namespace detail {
class ContactTracker;
struct BulletParts;
struct Handle;
}  // namespace detail

class PhysicsWorld : public SceneSystem {
public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  void preFixedUpdate(float dt) override;
  void fixedStep(float dt) override;
  void preLateUpdate(float dt) override;
  int order() const override { return system_order::kPhysics; }
  FrameStage stage() const override { return FrameStage::Physics; }

  Scene& scene() const { return scene_; }
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);
  std::uint64_t stepCount() const { return stepCount_; }

  // Pushes transforms written by game code (and collider changes) into the simulation now.
  void syncTransforms();

  std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    std::uint32_t layerMask, QueryTriggers triggers, const QueryIgnore& ignore);
  std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggers triggers, const QueryIgnore& ignore);
  std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                       float maxDistance, std::uint32_t layerMask, QueryTriggers triggers,
                                       const QueryIgnore& ignore);
  bool checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, QueryTriggers triggers);
  std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                       QueryTriggers triggers);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  btDiscreteDynamicsWorld& bullet();

  // Registration by the components (OnEnable / OnDisable and property changes).
  void add(Collider& c);
  void remove(Collider& c);
  void colliderChanged(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void bodyChanged(RigidBody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  // Character controllers: the sweep and depenetration services used by move().
  CollisionFlags moveCharacter(CharacterController& cc, const glm::vec3& displacement);

private:
  friend class detail::ContactTracker;

  void prepareQuery();
  void syncStructure();
  void syncPoses(float dt);
  void place(Collider& c, RigidBody* owner);
  void unplace(Collider& c);
  void rebuildBody(RigidBody& b);
  void addObject(btCollisionObject& o, const detail::Handle& h);
  void removeObject(btCollisionObject& o);
  void readdAll();
  void noteMovedStatic(btCollisionObject& o);
  void wakeAroundMoved();
  RigidBody* findOwner(const Collider& c) const;
  RigidBody* findWheelOwner(const WheelCollider& w) const;
  void attachWheel(WheelCollider& w, RigidBody* body);
  void detachWheel(WheelCollider& w);
  void recordPreStepVelocities(float dt);
  void writeBack();
  void updateFollowers(RigidBody& b);
  void deliverExitsOf(Collider& c);

  Scene& scene_;
  std::unique_ptr<detail::BulletParts> bt_;
  std::unique_ptr<detail::ContactTracker> contacts_;
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::vector<WheelCollider*> wheels_;
  bool structureDirty_ = false;
  bool querySynced_ = false;
  std::int64_t querySyncFrame_ = -1;
  std::uint64_t matrixVersion_ = 0;
  std::uint64_t stepCount_ = 0;
  float lastDt_ = 0.02f;
};

}  // namespace eng
