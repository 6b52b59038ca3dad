#pragma once
// A simulated body. Its colliders are those on its object and on child objects without a body of
// their own (one compound shape). Units: kilograms, metres, seconds; angular velocity in radians
// per second. Writing the object's transform from game code moves the body (a teleport) and keeps
// its velocity; a kinematic body follows its transform and pushes dynamic ones.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

namespace detail {
struct BodyState;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags, combinable with |. Freezing is along the world axes.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(RigidbodyConstraints c) { return std::uint32_t(c) != 0; }

enum class CollisionDetection { Discrete, Continuous };
enum class Interpolation { None, Interpolate };

class RigidBody : public Component {
public:
  RigidBody();
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float kg);  // clamped to at least 1e-4
  // Linear and angular damping: without other forces velocity decays as exp(-drag × t).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);
  Interpolation interpolation() const { return interpolation_; }
  void setInterpolation(Interpolation i) { interpolation_ = i; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints c);
  CollisionDetection collisionDetection() const { return collisionDetection_; }
  // Continuous: fast small bodies (bullets) are swept each step so they cannot pass through
  // thin walls or people.
  void setCollisionDetection(CollisionDetection mode);

  // Centre of mass in the object's own frame: the volume-weighted centre of the colliders until
  // set; resetCenterOfMass() returns to that.
  glm::vec3 centerOfMass() const;
  void setCenterOfMass(const glm::vec3& local);
  void resetCenterOfMass();
  bool hasCustomCenterOfMass() const { return centerOfMassSet_; }
  glm::vec3 worldCenterOfMass() const;

  // Pose of the object as the simulation has it (the transform may show an interpolated one).
  glm::vec3 position() const;
  glm::quat rotation() const;

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // rad/s, world axes
  void setAngularVelocity(const glm::vec3& w);
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  // Forces act over the next physics step and are then cleared; impulses change velocity now.
  void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const glm::vec3& localF, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const glm::vec3& localT, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  void OnEnable() override;
  void OnDisable() override;

  // Used by the physics world.
  detail::BodyState& physicsState() const { return *state_; }

private:
  void propertiesChanged();

  std::unique_ptr<detail::BodyState> state_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Interpolation interpolation_ = Interpolation::None;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetection collisionDetection_ = CollisionDetection::Discrete;
  glm::vec3 centerOfMass_{0.0f};
  bool centerOfMassSet_ = false;
};

}  // namespace eng
