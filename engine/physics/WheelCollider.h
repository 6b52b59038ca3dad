#pragma once
// A wheel of a vehicle: lives on a child object of a RigidBody and casts a ray down the body's
// -Y axis from its anchor (object position + center, the wheel centre at full compression).
// The suspension extends up to suspensionDistance below the anchor; its force is
// spring × compression + damper × compression speed, compression measured from full extension.
// The tyre grips up to (friction curve value × stiffness × load) along and across the wheel.
//
// Friction curves: below extremumSlip the tyre holds with extremumValue; between extremumSlip
// and asymptoteSlip the grip falls linearly to asymptoteValue and stays there. Sideways slip is
// the slip angle in radians (atan of sideways over rolling speed); forward slip is the demanded
// over the available force (above 1 the wheel spins or locks and grips with the asymptote).
//
// The fields are read each physics step; torques persist until written again.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

class Collider;
class RigidBody;
namespace detail {
struct WheelState;
}

struct WheelFrictionCurve {
  float extremumSlip = 1.0f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 2.0f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  // Grip coefficient at `slip` (stiffness included).
  float evaluate(float slip) const;
};

struct WheelHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 forwardDir{0.0f};
  glm::vec3 sidewaysDir{0.0f};
  float force = 0.0f;  // suspension load, newtons
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Component {
public:
  WheelCollider();
  ~WheelCollider() override;

  float radius = 0.35f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;  // N/m
  float damper = 4500.0f;   // N·s/m
  float mass = 20.0f;       // kg, for the spin of the wheel
  glm::vec3 center{0.0f};
  float motorTorque = 0.0f;  // N·m, positive drives forward (+Z of the body)
  float brakeTorque = 0.0f;  // N·m, never negative
  float steerAngle = 0.0f;   // degrees, positive steers right (toward +X)
  // Height above the contact point where the tyre forces act (lower rolls the car less).
  float forceAppPointDistance = 0.0f;
  WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  bool isGrounded() const;
  bool getGroundHit(WheelHit& hit) const;
  // World pose of the visible wheel: suspension travel, steering and spin applied.
  void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
  float rpm() const;
  RigidBody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  detail::WheelState& physicsState() const { return *state_; }

private:
  std::unique_ptr<detail::WheelState> state_;
};

}  // namespace eng
