#pragma once
// A four-wheeled car driven by the hero on the engine's wheel colliders: front-wheel drive,
// brakes on all four wheels, front-wheel steering, a horn, and people struck fast are killed.
// Parked it is frozen in place with its wheels off (a sleeping body); the hero's boarding frees
// it and the traffic side of the same car (its traffic-car component and navigation agent) is
// switched off for good.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/physics/WheelCollider.h"

namespace eng {
class AudioSource;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class CarController : public eng::Behaviour {
 public:
  float _horizontalInput = 0.0f;
  float _verticalInput = 0.0f;
  float _currentSteerAngle = 0.0f;
  float _currentBreakForce = 0.0f;
  float motorForce = 1600.0f;  // N·m per front wheel at full throttle
  float breakForce = 4000.0f;  // N·m per wheel
  float maxSteerAngle = 30.0f;
  eng::Ref<eng::WheelCollider> frontLeftWheelCollider, frontRightWheelCollider, rearLeftWheelCollider,
      rearRightWheelCollider;
  eng::Ref<eng::Object> frontLeftWheelTransform, frontRightWheelTransform, rearLeftWheelTransform,
      rearRightWheelTransform;
  bool isPlayerDriving = false;
  eng::Ref<eng::AudioSource> audioSourceHorn;
  eng::Ref<eng::AudioSource> engineSound;
  eng::Ref<eng::Object> playerGetOutPoint;
  eng::WheelFrictionCurve _forwardFriction, _sidewaysFriction;
  eng::RigidBody* rb = nullptr;
  // The traffic side of this car, switched off when the hero first boards it.
  eng::Ref<eng::Component> trafficCar;
  eng::Ref<eng::Component> navAgent;
  // Engine pitch: idle at rest, rising with speed up to the top at topPitchSpeed (m/s).
  float idlePitch = 0.8f;
  float topPitch = 1.8f;
  float topPitchSpeed = 28.0f;
  // Left alone, the car is parked (frozen, wheels off) once slower than this (m/s, rad/s).
  float restSpeed = 0.15f;

  // Collisions since the state report last read them.
  struct Hit {
    std::string other, tag;
    float relativeSpeed = 0.0f;
    std::int64_t frame = 0;
    float time = 0.0f;
  };
  std::vector<Hit> collisions;

  void GetOn();
  void Leave();
  eng::Sequence StartToUse(bool decision);
  // The torques of the motor and brake rule for throttle v at speed s (public for tests).
  struct Torques {
    float motor = 0.0f, brake = 0.0f;
  };
  Torques DriveTorques(float v, float s) const;
  bool isParked() const { return parked_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;

 private:
  void board();
  void park();
  void setWheelsEnabled(bool on);
  eng::Sequence parkWhenAtRest(int ride);
  void updateWheelPoses();
  int ride_ = 0;
  bool parked_ = false;
};

}  // namespace VeltramSystem
