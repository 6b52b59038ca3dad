#pragma once
// The hero's locomotion on foot: walking and sprinting from joystick or keyboard input, turning
// toward the camera-relative input direction, gravity and jumps, the ground check, swimming.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class CharacterController;
class Object;
}  // namespace eng

namespace VeltramSystem {

class ThirdPersonController : public eng::Behaviour {
public:
  float MoveSpeed = 2.0f;
  float SprintSpeed = 5.335f;
  float RotationSmoothTime = 0.12f;
  float SpeedChangeRate = 10.0f;
  float JumpHeight = 1.2f;
  float Gravity = -15.0f;
  glm::vec2 vectorMove{0.0f};
  float JumpTimeout = 0.5f;
  float LastJumpTime = 0.0f;
  float FallTimeout = 0.15f;
  bool Grounded = true;
  float GroundedOffset = -0.14f;
  float GroundedRadius = 0.28f;
  unsigned GroundLayers = 1u;  // layer mask, scene setting

  float _speed = 0.0f;
  float _animationBlend = 0.0f;
  float _targetRotation = 0.0f;
  float _rotationVelocity = 0.0f;
  float _verticalVelocity = 0.0f;
  float _terminalVelocity = 53.0f;
  float _fallTimeoutDelta = 0.0f;

  eng::Animator* _animator = nullptr;
  eng::CharacterController* _controller = nullptr;
  eng::Ref<eng::Object> _mainCamera;
  bool isSwimming = false;
  eng::Ref<eng::Object> SwimmingParticle;
  bool _hasAnimator = false;
  glm::vec3 inputDirection{0.0f};
  float inputMagnitude = 0.0f;
  float targetSpeed = 0.0f;
  eng::Ref<eng::Object> waterInTouch;

  // Capsule moves issued since the last state report (the report resets it).
  int controllerMoves = 0;

  void JumpNow();
  void JumpInAirNow();

  // One frame of locomotion (gravity, jumps, the ground check, the capsule's move). The hero's
  // Update runs it first, so the hero judges falls and landings from the capsule this frame
  // moved, whichever of the two components was created first.
  void Step();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

private:
  void JumpAndGravity();
  void GroundedCheck();
  void Move();
  void moveController(const glm::vec3& displacement);
  bool canJumpNow() const;
  void launch(const char* trigger, bool startsJumpWait);
};

}  // namespace VeltramSystem
