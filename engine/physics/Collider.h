#pragma once
// Base of every collision shape component. A collider on an object without a rigid body (and
// without one above it) is static; under a body it becomes part of that body's compound shape.
// Triggers never push anything: they only report overlaps. The collider takes part while it is
// enabled and its object is active; switching it off reports the exits of the pairs it was in.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

class btCollisionShape;

namespace eng {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderState;
}

class Collider : public Component {
public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape in the object's own frame.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& c);

  // The body this collider moves with (none for static colliders and character controllers).
  RigidBody* attachedRigidbody() const;
  // World-space box around the shape as the physics world last placed it (empty when not placed).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Used by the physics world.
  detail::ColliderState& physicsState() const { return *state_; }
  // A new shape in the object's frame, with the object's world scale baked in.
  virtual std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) const = 0;
  // Volume for the centre of mass of compound bodies (m³).
  virtual float volume(const glm::vec3& scale) const = 0;
  // Standalone only: a shape whose local frame is the object's (meshes) ignores center.
  virtual bool shapeUsesCenter() const { return true; }
  virtual bool isMesh() const { return false; }
  virtual bool isCharacterController() const { return false; }

protected:
  // Rebuilds the shape at the next physics sync.
  void shapeChanged();

private:
  std::unique_ptr<detail::ColliderState> state_;
  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
};

}  // namespace eng
