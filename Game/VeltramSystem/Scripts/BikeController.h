#pragma once
// A motorbike on two wheel colliders: a ramped rear-wheel drive, engine braking and a hand brake,
// a steering lock that shrinks with speed, pitch damping, a visible body that leans into turns,
// and an engine note that follows the throttle. The rider stays visible on the saddle.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
class AudioSource;
class ParticleSystem;
class RigidBody;
class WheelCollider;
}  // namespace eng

namespace VeltramSystem {

class BikeController : public eng::Behaviour {
 public:
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  float currentBrakeForce = 0.0f;
  bool isBraking = false;
  std::vector<eng::Ref<eng::ParticleSystem>> smokeParticles;
  float motorForce = 250.0f;
  float brakeForce = 1200.0f;
  float maxSteerAngle = 28.0f;
  glm::vec3 centerOfMassOffset{0.0f, -0.4f, 0.0f};
  float engineBraking = 200.0f;
  eng::Ref<eng::Object> bodyVisual;
  float maxLeanAngle = 35.0f;
  float leanLerpSpeed = 6.0f;
  eng::Ref<eng::WheelCollider> frontWheelCollider, rearWheelCollider;
  eng::Ref<eng::Object> frontWheelTransform, rearWheelTransform;
  bool isPlayerDriving = false;
  eng::Ref<eng::AudioSource> audioSource_Horn;
  eng::Ref<eng::AudioSource> engineSound;
  float minPitch = 0.7f;
  float maxPitch = 1.6f;
  float pitchChangeSpeed = 0.15f;
  eng::Ref<eng::Object> playerGetOutPoint;
  eng::Ref<eng::Object> playerGetInPoint;
  float maxSpeed = 45.0f;  // km/h
  float steerReductionAtHighSpeed = 0.5f;
  float angularStability = 5.0f;
  eng::RigidBody* rb = nullptr;
  float currentMotorTorque = 0.0f;

  void GetOn();
  void Leave();
  eng::Sequence SetUse(bool decision);

  // The control laws, for one physics step of `dt` (public for tests).
  // Brake torque on both wheels for throttle v with the hand brake held or not.
  float BrakeTorque(float v, bool handBrake) const;
  // The front wheel's target steer angle for steering h at `speed` m/s.
  float SteerTarget(float h, float speed) const;
  // The lean the body heads for at steering h and `speed` m/s (degrees of roll).
  float LeanTarget(float h, float speed) const;
  float PitchTarget(float v) const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  void board();
  void setSmoke(bool on);
  void lean();
  void updateWheelPoses();
};

}  // namespace VeltramSystem
