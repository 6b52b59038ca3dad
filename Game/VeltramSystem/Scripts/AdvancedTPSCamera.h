#pragma once
// The third-person camera: orbits a view target (the hero's camera root on foot, the vehicle
// while riding) at a distance and height that ease toward per-vehicle viewpoints, turns with the
// mouse, the touchpad or the gamepad's right stick, zooms with the wheel, pulls in when geometry
// blocks the view, shakes on impacts and switches to a close over-the-shoulder view while aiming.
// Runs after all movement of the frame (LateUpdate).
//
// Look input is measured in look units, to which the camera's per-frame gains (250 yaw and 150
// pitch, halved for the mouse, doubled for the touchpad) apply: a thousand pixels of mouse travel
// or two thousand of finger travel make one unit, so at sensitivity 1 a mouse pixel turns
// 0.125° / 0.075° and a touchpad pixel 0.25° / 0.15° (yaw / pitch). The right stick at full tilt
// gives 1.2 units a second (150° / 90° per second).
//
// In a moving vehicle the camera comes round behind it by itself once the player stops looking
// about (the "Camera follows vehicles" setting, on unless switched off).
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Game/Scripts/VehicleCameraSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

namespace eng {
class Object;
class Transform;
struct QueryIgnore;
}  // namespace eng

namespace VeltramSystem {

class AdvancedTPSCamera : public eng::Behaviour {
public:
  // Look units per pixel of mouse and of finger travel, and per second of full right-stick tilt.
  static constexpr float kLookUnitsPerPixel = 0.001f;
  static constexpr float kTouchLookUnitsPerPixel = 0.0005f;
  static constexpr float kStickLookUnitsPerSecond = 1.2f;
  // The on-foot viewpoint when the target carries no vehicle camera settings.
  static constexpr float kOnFootDistance = 6.0f;
  static constexpr float kOnFootHeight = 0.65f;
  // The aiming viewpoint: over the right shoulder and far enough out that the hero stays left of
  // the centre of the screen, which is where the shots go.
  static constexpr float kAimShoulderOffset = 0.75f;
  static constexpr float kAimDistance = 2.4f;
  static constexpr float kAimHeight = 0.25f;
  static constexpr float kCollisionRadius = 0.3f;
  // The hero's waist below his camera root, kept in view with the root itself.
  static constexpr float kHeroWaistBelowRoot = 0.5f;

  // Following a vehicle: from this speed (m/s), this long after the last look input (s), the yaw
  // closing the gap to the travel direction at this rate (1/s: after a second 2% of it is left).
  static constexpr float kFollowFromSpeed = 2.0f;
  static constexpr float kFollowAfterIdle = 1.0f;
  static constexpr float kFollowRate = 4.0f;

  eng::Ref<eng::Object> viewTarget;
  std::uint32_t collisionLayers = 1u;  // layer mask, scene setting
  float distance = 6.0f;
  float distanceSpeed = 150.0f;
  float collisionOffset = 0.3f;
  float minDistance = 4.0f;
  float maxDistance = 12.0f;
  float height = 1.5f;
  float horizontalRotationSpeed = 250.0f;
  float verticalRotationSpeed = 150.0f;
  float rotationDampening = 0.75f;
  float minVerticalAngle = -60.0f;
  float maxVerticalAngle = 60.0f;
  float h = 0.0f;
  float v = 0.0f;
  float smoothDistance = 6.0f;
  glm::vec3 newPosition{0.0f};
  glm::quat newRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat smoothRotation{1.0f, 0.0f, 0.0f, 0.0f};
  eng::Transform* cameraTransform = nullptr;
  float fCamShakeImpulse = 0.0f;
  static AdvancedTPSCamera* Instance;
  eng::InputAction mouseDeltaAction;
  eng::InputAction mouseRightAction;  // also the gamepad's left trigger
  float cameraAngleChangeSpeed = 3.0f;
  eng::Ref<VehicleCameraSettings> currentVehicleSettings;
  std::vector<float> distances;
  std::vector<float> heights;
  int currentAngleIndex = 0;
  bool aimingMode = false;
  float lastDistance = 6.0f;

  // Pads and keyboards: the gamepad's right stick turns the camera as the mouse does, and the
  // viewpoint switch has a key (C) and a pad button (right stick press), since the keyboard
  // scheme keeps the cursor locked away from the on-screen button.
  eng::InputAction gamepadLookAction;
  eng::InputAction cameraAngleAction;
  // Displacement the shake added this frame (zero without a shake), for the state report.
  glm::vec3 shakeOffset{0.0f};

  // Whether the yaw eased toward a vehicle's travel this frame (for the state report).
  bool following = false;

  // The yaw (degrees) of the direction of travel for a body moving at `velocity` with its nose
  // along `forward`, or none below the follow speed or with no horizontal direction: the velocity
  // for a ground vehicle going forward, its nose when backing up, an aircraft's nose always.
  static std::optional<float> TravelYaw(const glm::vec3& velocity, const glm::vec3& forward, bool aircraft);

  void toggleAimMode();
  void DisableAimMode();
  void SwitchCameraAngle();
  void shakeCamera();

  // The viewpoint index in use for `count` viewpoints: the chosen index wraps when a vehicle has
  // fewer viewpoints than the one before (the chosen index itself is kept across vehicles).
  int presetIndex(int count) const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

private:
  // Whether this frame's mouse movement is the cursor's jump to the window centre on being
  // captured, which window hosts may report as motion.
  bool cursorJustCaptured();
  void startAiming();
  void endAiming();
  void setViewTargetOffset(float x);
  void keepHeroInView(const glm::vec3& origin, const eng::QueryIgnore& ignore);
  void followVehicle(const eng::Object& target, bool looked, float dt);

  bool wasCursorLocked_ = false;
  std::int64_t cursorLockedFrame_ = -100;
  float sinceLook_ = 0.0f;  // seconds since the last look input
};

}  // namespace VeltramSystem
