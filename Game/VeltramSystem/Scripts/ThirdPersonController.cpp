/*
 * Moves the hero on foot while his health is at least 1. Gravity and jumping come first, then the
 * ground test, then the capsule's move, so the jump step works with the Grounded value from the
 * previous ground test, while Move already uses the new vertical velocity. The water triggers set
 * isSwimming, which switches off gravity and the ground test and sends Move down its floating
 * branch. Button jumps and the two registered operations meet in launch.
 */
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"

#include <cmath>

#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<ThirdPersonController> kOps{
    {"JumpNow", &ThirdPersonController::JumpNow}, {"JumpInAirNow", &ThirdPersonController::JumpInAirNow}};

namespace {
// Aiming rules out sprinting under both control schemes. With no camera instance the hero counts
// as not aiming.
bool aiming() { return AdvancedTPSCamera::Instance && AdvancedTPSCamera::Instance->aimingMode; }
}  // namespace

void ThirdPersonController::Awake() {
  if (!_mainCamera) _mainCamera = eng::World::current().findWithTag("MainCamera");
}

void ThirdPersonController::Start() {
  _animator = getComponent<eng::Animator>();
  _hasAnimator = _animator != nullptr;
  _controller = getComponent<eng::CharacterController>();
  _fallTimeoutDelta = FallTimeout;
}

void ThirdPersonController::Update() {
  HeroController* hero = HeroController::instance;
  if (!hero || hero->Health < 1) return;
  JumpAndGravity();
  GroundedCheck();
  Move();
}

bool ThirdPersonController::canJumpNow() const {
  // With the default 0.5 s wait, a jump at 10.0 s allows the next one after 10.5 s, and only from
  // the ground.
  return eng::Time::time() > LastJumpTime + JumpTimeout && Grounded;
}

void ThirdPersonController::JumpAndGravity() {
  if (isSwimming) return;
  float dt = eng::Time::deltaTime();
  if (Grounded) {
    // Refilled on the ground so that a small step down does not show the fall: at 0.02 s a frame,
    // eight airborne frames use up the 0.15 s and the ninth sets FreeFall.
    _fallTimeoutDelta = FallTimeout;
    if (_hasAnimator) _animator->setBool("FreeFall", false);
    // Falling speed must not build up while he stands; a small downward pull remains to keep him
    // pressed to the ground. Positive values are left alone, so a fresh jump survives the frames
    // in which Grounded is still true.
    if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
    GameManager* gm = GameManager::Instance;
    if (gm && gm->jumpAction.wasReleasedThisFrame() && canJumpNow()) launch("Jump", true);
  } else {
    if (_fallTimeoutDelta >= 0.0f) _fallTimeoutDelta -= dt;
    else if (_hasAnimator) _animator->setBool("FreeFall", true);
  }
  // The bound is +53, so falling speed itself is not limited.
  if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void ThirdPersonController::GroundedCheck() {
  if (isSwimming) return;
  glm::vec3 p = transform().position();
  // The offset is negative, so by default the sphere's centre lies 0.14 above the origin and its
  // 0.28 radius reaches 0.14 below it.
  glm::vec3 sphere(p.x, p.y - GroundedOffset, p.z);
  // Triggers are ignored, otherwise a trigger volume on one of these layers would count as ground.
  Grounded = eng::Physics::checkSphere(sphere, GroundedRadius, GroundLayers, eng::QueryTriggers::Ignore);
  if (_hasAnimator) _animator->setBool("Grounded", Grounded);
}

void ThirdPersonController::Move() {
  GameManager* gm = GameManager::Instance;
  float dt = eng::Time::deltaTime();
  if (gm && gm->controllerType == ControllerType::Mobile) {
    SimpleJoystick* stick = SimpleJoystick::Instance;
    vectorMove = stick ? glm::vec2(stick->HorizontalValue, stick->VerticalValue) : glm::vec2(0.0f);
    // One axis past 0.75 is enough to sprint. A diagonal of (0.7, 0.7) still walks, although its
    // length is about 0.99.
    bool fast = (std::abs(vectorMove.x) > 0.75f || std::abs(vectorMove.y) > 0.75f) && !aiming();
    float goal = fast ? SprintSpeed : MoveSpeed;
    // Closes a tenth of the gap per frame: from 2.0 toward 5.335 the first step gives 2.3335. The
    // other scheme closes a fifth, giving 2.667.
    targetSpeed += (goal - targetSpeed) * 0.1f;
  } else {
    vectorMove = gm ? gm->moveAction.readVec2() : glm::vec2(0.0f);
    bool fast = gm && gm->sprintAction.isPressed() && !aiming();
    float goal = fast ? SprintSpeed : MoveSpeed;
    targetSpeed += (goal - targetSpeed) * 0.2f;
  }
  bool hasInput = glm::dot(vectorMove, vectorMove) >= 1e-10f;
  // Letting go stops the hero at once, and the next start climbs from zero again. The animation
  // blend below still eases out.
  if (!hasInput) targetSpeed = 0.0f;

  inputMagnitude = 1.0f;
  _speed = targetSpeed;
  // The clamp keeps a long frame from overshooting: 0.02 s at rate 10 closes a fifth of the gap,
  // and 0.1 s or more lands on the target.
  _animationBlend = eng::lerp(_animationBlend, targetSpeed, std::clamp(dt * SpeedChangeRate, 0.0f, 1.0f));

  if (hasInput) {
    glm::vec3 d(vectorMove.x, 0.0f, vectorMove.y);
    float len = glm::length(d);
    // Normalised, so how far the stick is pushed affects the choice of sprint but does not scale
    // the speed.
    inputDirection = len > 1e-5f ? d / len : glm::vec3(0.0f);
    float cameraYaw = _mainCamera ? _mainCamera->transform().eulerAngles().y : 0.0f;
    // The angle is measured from +z toward +x: input (1, 0) gives 90 degrees, and a camera yaw of
    // 30 makes the target 120. Without a camera the input follows the world axes.
    _targetRotation = std::atan2(inputDirection.x, inputDirection.z) * eng::kRadToDeg + cameraYaw;
    float yaw = transform().eulerAngles().y;
    // _rotationVelocity carries the damping state from frame to frame, so nothing else should
    // write it during a turn.
    float rotation = eng::smoothDampAngle(yaw, _targetRotation, _rotationVelocity, RotationSmoothTime, dt);
    transform().setEulerAngles({0.0f, rotation, 0.0f});
  }

  // Travel follows the target yaw, not the smoothed one, so he heads the new way at once while the
  // body is still turning. The target outlives the input.
  float yawRad = _targetRotation * eng::kDegToRad;
  glm::vec3 direction(std::sin(yawRad), 0.0f, std::cos(yawRad));
  if (_hasAnimator) {
    _animator->setFloat("Speed", _animationBlend);
    _animator->setFloat("MotionSpeed", inputMagnitude);
  }

  glm::vec3 displacement = direction * (_speed * dt) + glm::vec3(0.0f, _verticalVelocity, 0.0f) * dt;
  HeroController* hero = HeroController::instance;
  if (!isSwimming) {
    // Standing still skips the move only once the capsule itself is on the ground: otherwise it
    // would hang above the ground and never report the landing (which judges hard falls).
    bool standing = _speed == 0.0f && _verticalVelocity < 0.0f && Grounded && _controller && _controller->isGrounded();
    // During a hit the whole displacement is dropped, its vertical part included.
    if (standing || (hero && hero->isHitting)) return;
    moveController(displacement);
    return;
  }
  // JumpAndGravity does nothing while swimming, so the vertical velocity keeps its last value
  // unless a jump sets it; the floor below limits the sinking.
  moveController(displacement);
  // Float with the origin 0.75 below the water volume's origin; never sink deeper.
  if (waterInTouch) {
    // With the water's origin at y = 10 the floor is 9.25, and a hero at 9.0 is raised by 0.25.
    // The lift is a second capsule move in the same frame and is counted as one.
    float floor = waterInTouch->transform().position().y - 0.75f;
    float y = transform().position().y;
    if (y < floor) moveController({0.0f, floor - y, 0.0f});
  }
}

void ThirdPersonController::moveController(const glm::vec3& displacement) {
  if (!_controller || !_controller->enabled()) return;
  _controller->move(displacement);
  ++controllerMoves;
}

void ThirdPersonController::OnTriggerEnter(eng::Collider& other) {
  if (!other.compareTag("Water")) return;
  HeroController* hero = HeroController::instance;
  // A hero whose body is not active in the hierarchy does not start swimming.
  if (!hero || !hero->bodyVisual || !hero->bodyVisual->activeInHierarchy()) return;
  if (hero->WeaponsOnHands) hero->GetActionOnWeapon();
  if (_hasAnimator) _animator->setBool("Swim", true);
  waterInTouch = &other.object();
  // The hero keeps his own swimming loop in step with isSwimming; the game audio's loop is for a
  // hero without one, so the two never play at once.
  if (AudioManager::instance && !hero->audioSourceSwim) AudioManager::instance->Play_Swimming();
  isSwimming = true;
  if (SwimmingParticle) SwimmingParticle->setActive(true);
  // GroundedCheck leaves this value alone during the swim, so canJumpNow then depends on the jump
  // wait.
  Grounded = true;
}

void ThirdPersonController::OnTriggerExit(eng::Collider& other) {
  if (!other.compareTag("Water")) return;
  if (AudioManager::instance) AudioManager::instance->Stop_Swimming();
  if (_hasAnimator) _animator->setBool("Swim", false);
  if (SwimmingParticle) SwimmingParticle->setActive(false);
  // Gravity and the ground test resume with the next locomotion frame.
  isSwimming = false;
}

void ThirdPersonController::launch(const char* trigger, bool startsJumpWait) {
  if (HeroController::instance) HeroController::instance->ShootingModeOff();
  // The speed that just reaches JumpHeight: 1.2 * 2 * 15 = 36, whose root is 6 m/s. Gravity must
  // stay negative, or the root has no real value.
  _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
  if (startsJumpWait) LastJumpTime = eng::Time::time();
  if (_hasAnimator) _animator->setTrigger(trigger);
}

void ThirdPersonController::JumpNow() {
  if (canJumpNow()) launch("Jump", true);
}

// The super jump does not start the wait before the next jump.
void ThirdPersonController::JumpInAirNow() {
  if (canJumpNow()) launch("SuperJump", false);
}

}  // namespace VeltramSystem
