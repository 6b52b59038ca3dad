#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/ExtraSettings.h"
#include "Game/VeltramSystem/Scripts/Foliage.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/ThirdPersonController.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "Game/Scripts/StoredNumbers.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/Store.h"

namespace VeltramSystem {

AdvancedTPSCamera* AdvancedTPSCamera::Instance = nullptr;

static const eng::OperationRegistrar<AdvancedTPSCamera> kCameraOps{
    {"toggleAimMode", &AdvancedTPSCamera::toggleAimMode},
    {"DisableAimMode", &AdvancedTPSCamera::DisableAimMode},
    {"SwitchCameraAngle", &AdvancedTPSCamera::SwitchCameraAngle},
};

namespace {

constexpr int kGunLayer = 2;

// The per-frame smoothing weight: about 0.20 for the distance and 0.15 for the
// rotation with the defaults.
float weight(float x) { return 1.0f / (1.0f + 80.0f * std::exp(-0.02f * x)); }

// A sensitivity the settings could never write (NaN, negative, absurd) must not wreck the view.
float sensitivity() {
  return StoredNumbers::MouseSensitivity(1.0f);
}

bool heroGrounded(const HeroController& hero) {
  return hero.thirdPersonController && hero.thirdPersonController->Grounded;
}

bool batVisible(const HeroController& hero) {
  return hero.Weapon_BaseballBat && hero.Weapon_BaseballBat->activeInHierarchy();
}

// Aiming needs a gun in hand (not the bat) and the hero on the ground.
bool canAim(const HeroController* hero) {
  return hero && hero->WeaponsOnHands && !batVisible(*hero) && heroGrounded(*hero);
}

void setGunLayer(bool on) {
  HeroController* hero = HeroController::instance;
  eng::Animator* a = hero ? hero->Animator : nullptr;
  if (!a || a->layerCount() <= kGunLayer) return;
  float w = a->getLayerWeight(kGunLayer);
  if (on && w == 0.0f) {
    a->setLayerWeight(kGunLayer, 1.0f);
    a->resetTrigger("ShootingModeOff");
    a->setTrigger("ShootingModeOn");
  } else if (!on && w == 1.0f) {
    a->setLayerWeight(kGunLayer, 0.0f);
    a->setTrigger("ShootingModeOff");
    a->resetTrigger("ShootingModeOn");
  }
}

// The touchpad reports the pixels a finger moved times the frame time; back in pixels, the turn
// per pixel is the same at any frame rate.
glm::vec2 touchpadPixels() {
  Touchpad* pad = Touchpad::Instance;
  float dt = eng::Time::deltaTime();
  if (!pad || !(dt > 1e-6f)) return glm::vec2(0.0f);
  return glm::vec2(pad->HorizontalValue, pad->VerticalValue) / dt;
}

// The camera's clicks go through the menu sound manager, which arrives with the menus.
void playClickSound() {}

}  // namespace

void AdvancedTPSCamera::Awake() {
  publishInstance(Instance);
  mouseDeltaAction = eng::InputAction("cameraLook", eng::InputAction::Type::Value);
  mouseDeltaAction.addBinding("<Mouse>/delta");
  mouseDeltaAction.enable();
  mouseRightAction = eng::InputAction("cameraAim", eng::InputAction::Type::Button);
  mouseRightAction.addBinding("<Mouse>/rightButton");
  mouseRightAction.addBinding("<Gamepad>/leftTrigger");
  mouseRightAction.enable();
  gamepadLookAction = eng::InputAction("cameraLookPad", eng::InputAction::Type::Value);
  gamepadLookAction.addBinding("<Gamepad>/rightStick");
  gamepadLookAction.enable();
  cameraAngleAction = eng::InputAction("cameraAngle", eng::InputAction::Type::Button);
  cameraAngleAction.addBinding("<Keyboard>/c");
  cameraAngleAction.addBinding("<Gamepad>/rightStickPress");
  cameraAngleAction.enable();
}

void AdvancedTPSCamera::Start() {
  cameraTransform = &transform();
  // A scene that sets no target gets the hero's camera root, as on foot.
  if (!viewTarget && HeroController::instance) viewTarget = HeroController::instance->playerCameraRoot;
  glm::vec3 e = transform().eulerAngles();
  h = e.y;
  // Euler angles come in [0, 360): a camera tilted up 10° reads 350, which the pitch limits would
  // turn into looking steeply down.
  v = e.x > 180.0f ? e.x - 360.0f : e.x;
  smoothDistance = lastDistance = distance;
  newRotation = smoothRotation = eng::quatFromEuler({v, h, 0.0f});
}

int AdvancedTPSCamera::presetIndex(int count) const {
  if (count <= 0) return 0;
  int i = currentAngleIndex % count;
  return i < 0 ? i + count : i;
}

void AdvancedTPSCamera::setViewTargetOffset(float x) {
  if (eng::Object* t = viewTarget.get()) {
    glm::vec3 p = t->transform().localPosition();
    p.x = x;
    t->transform().setLocalPosition(p);
  }
}

void AdvancedTPSCamera::startAiming() {
  aimingMode = true;
  lastDistance = distance;
  setViewTargetOffset(kAimShoulderOffset);
  setGunLayer(true);
}

void AdvancedTPSCamera::endAiming() {
  aimingMode = false;
  distance = lastDistance;
  height = kOnFootHeight;
  setViewTargetOffset(0.0f);
  setGunLayer(false);
}

void AdvancedTPSCamera::toggleAimMode() {
  // The flag turns over only when aiming really starts or ends: a press with no gun in hand or
  // in the air leaves the camera as it is.
  if (!canAim(HeroController::instance)) return;
  if (aimingMode) endAiming();
  else startAiming();
}

void AdvancedTPSCamera::DisableAimMode() {
  aimingMode = false;
  setViewTargetOffset(0.0f);
  setGunLayer(false);
}

void AdvancedTPSCamera::SwitchCameraAngle() {
  int n = int(std::min(distances.size(), heights.size()));
  if (n == 0) return;
  currentAngleIndex = (presetIndex(n) + 1) % n;
  playClickSound();
}

bool AdvancedTPSCamera::cursorJustCaptured() {
  // The jump shows in the frames right after the capture request (the host applies it at the end
  // of a frame and reports the jump with the next events); a few frames of real movement lost
  // there go unnoticed, a swing of the view by half the window does not.
  constexpr std::int64_t kFrames = 3;
  bool locked = eng::Input::cursorLocked();
  std::int64_t now = eng::Time::frameCount();
  if (locked && !wasCursorLocked_) cursorLockedFrame_ = now;
  wasCursorLocked_ = locked;
  return locked && now - cursorLockedFrame_ <= kFrames;
}

void AdvancedTPSCamera::LateUpdate() {
  eng::Object* target = viewTarget.get();
  if (!target) return;
  float dt = eng::Time::deltaTime();
  GameManager* gm = GameManager::Instance;
  bool mobile = gm && gm->controllerType == ControllerType::Mobile;

  // 1. Viewpoint of the target: a vehicle's chosen preset, or the on-foot one.
  float ease = std::clamp(dt * cameraAngleChangeSpeed, 0.0f, 1.0f);
  VehicleCameraSettings* settings = target->getComponent<VehicleCameraSettings>();
  currentVehicleSettings.reset(settings);
  if (settings && settings->viewpointCount() > 0) {
    distances = settings->distances;
    heights = settings->heights;
    int i = presetIndex(settings->viewpointCount());
    distance = eng::lerp(distance, distances[size_t(i)], ease);
    height = eng::lerp(height, heights[size_t(i)], ease);
  } else {
    distance = eng::lerp(distance, kOnFootDistance, ease);
    height = eng::lerp(height, kOnFootHeight, ease);
  }

  // 2. Look input. A frozen game (pause, inventory, game over) frees the cursor for the panels,
  // so pointer movement then must not swing the view behind them.
  bool frozen = eng::Time::timeScale() <= 0.0f;
  float s = sensitivity();
  bool looked = false;
  if (!frozen) {
    if (mobile) {
      glm::vec2 look = touchpadPixels() * kTouchLookUnitsPerPixel;
      looked = look != glm::vec2(0.0f);
      h += look.x * 2.0f * horizontalRotationSpeed * s;
      v -= look.y * 2.0f * verticalRotationSpeed * s;
    } else {
      glm::vec2 mouse = cursorJustCaptured() ? glm::vec2(0.0f) : mouseDeltaAction.readVec2();
      glm::vec2 look = mouse * kLookUnitsPerPixel +
                       ExtraSettings::ShapeStick(gamepadLookAction.readVec2()) * (kStickLookUnitsPerSecond * dt);
      looked = look != glm::vec2(0.0f);
      h += look.x * horizontalRotationSpeed * 0.5f * s;
      v -= look.y * verticalRotationSpeed * 0.5f * s;
      if (cameraAngleAction.wasPressedThisFrame()) SwitchCameraAngle();
      HeroController* hero = HeroController::instance;
      if (mouseRightAction.wasReleasedThisFrame()) {
        if (aimingMode && hero && hero->WeaponsOnHands && heroGrounded(*hero)) endAiming();
      } else if (mouseRightAction.wasPressedThisFrame()) {
        if (!aimingMode && canAim(hero)) startAiming();
      }
    }
  }

  if (!frozen) followVehicle(*target, looked, dt);

  // 3. Limits.
  if (h < -360.0f) h += 360.0f;
  if (h > 360.0f) h -= 360.0f;
  if (v < -360.0f) v += 360.0f;
  if (v > 360.0f) v -= 360.0f;
  h = std::clamp(h, -360.0f, 360.0f);
  v = std::clamp(v, minVerticalAngle, maxVerticalAngle);

  // 4.
  newRotation = eng::quatFromEuler({v, h, 0.0f});

  // 5. Distance: the close aiming view, or the wheel zoom (one notch is one metre).
  if (aimingMode) {
    distance = kAimDistance;
    height = kAimHeight;
  } else if (!mobile) {
    if (!frozen) distance -= eng::Input::mouse().scroll().y;
    distance = std::clamp(distance, minDistance, maxDistance);
  }

  // 6. Smoothing, per frame.
  smoothDistance += (distance - smoothDistance) * weight(distanceSpeed);
  smoothRotation = glm::slerp(smoothRotation, newRotation, weight(100.0f / rotationDampening));

  // 7.
  glm::vec3 targetPosition = target->transform().position();
  newPosition = targetPosition + smoothRotation * glm::vec3(0.0f, height, -smoothDistance);

  // 8. Collision: pull in in front of whatever blocks the view. The target's own body (the
  // ridden vehicle) never blocks its own view.
  glm::vec3 origin = targetPosition + glm::vec3(0.0f, height, 0.0f);
  eng::QueryIgnore ignore;
  ignore.body = target->getComponentInParent<eng::RigidBody>();
  if (auto hit = eng::Physics::sphereCast(origin, kCollisionRadius, newPosition - origin, distance, collisionLayers,
                                          eng::QueryTriggers::Ignore, ignore))
    newPosition = hit->point + hit->normal * collisionOffset;
  keepHeroInView(origin, ignore);
  // Leaves have no collider: come in before a tree crown between the orbit centre and the camera,
  // and under a tree stay within the crown over the target rather than look back through it.
  if (glm::vec3 out = newPosition - origin; glm::length(out) > 1e-4f) {
    float length = glm::length(out);
    if (auto crossing = Foliage::firstCrossing(origin, out / length, length))
      newPosition = origin + out / length * std::max(0.0f, *crossing - collisionOffset);
  }

  // 9. No roll.
  glm::vec3 e = eng::eulerFromQuat(smoothRotation);
  smoothRotation = eng::quatFromEuler({e.x, e.y, 0.0f});

  // 10., 11.
  transform().setPositionAndRotation(newPosition, smoothRotation);
  shakeOffset = glm::vec3(0.0f);
  if (fCamShakeImpulse > 0.0f) shakeCamera();
}

std::optional<float> AdvancedTPSCamera::TravelYaw(const glm::vec3& velocity, const glm::vec3& forward, bool aircraft) {
  constexpr float kFlat = 1e-4f;
  glm::vec3 nose{forward.x, 0.0f, forward.z};
  glm::vec3 along{velocity.x, 0.0f, velocity.z};
  if (glm::length(velocity) <= kFollowFromSpeed) return std::nullopt;
  // Aircraft slip and drift; their nose is where the pilot looks. A ground vehicle backing up
  // keeps the camera behind it rather than swinging round in front.
  glm::vec3 dir = aircraft || glm::dot(along, nose) < 0.0f ? nose : along;
  if (glm::dot(dir, dir) < kFlat) return std::nullopt;
  return glm::degrees(std::atan2(dir.x, dir.z));
}

void AdvancedTPSCamera::followVehicle(const eng::Object& target, bool looked, float dt) {
  sinceLook_ = looked ? 0.0f : sinceLook_ + dt;
  following = false;
  HeroController* hero = HeroController::instance;
  if (hero && &target == hero->playerCameraRoot.get()) return;  // on foot
  const eng::RigidBody* body = target.getComponentInParent<eng::RigidBody>();
  if (!body || sinceLook_ < kFollowAfterIdle || !ExtraSettings::CameraFollowsVehicles()) return;
  bool aircraft = target.compareTag("Airplane") || target.compareTag("Helicopter");
  std::optional<float> want = TravelYaw(body->velocity(), target.transform().forward(), aircraft);
  if (!want) return;
  following = true;
  float delta = std::remainder(*want - h, 360.0f);
  h += delta * (1.0f - std::exp(-kFollowRate * dt));
}

// The orbit centre sits above the hero's head, so a low wall can pass under that line and still
// hide him. On foot the camera comes further in along the same line, until the lines from his
// neck and his waist to the camera are clear as well.
void AdvancedTPSCamera::keepHeroInView(const glm::vec3& origin, const eng::QueryIgnore& ignore) {
  HeroController* hero = HeroController::instance;
  eng::Object* target = viewTarget.get();
  if (!hero || !target || target != hero->playerCameraRoot.get()) return;
  glm::vec3 root = target->transform().position();
  const glm::vec3 body[] = {root, root - glm::vec3(0.0f, kHeroWaistBelowRoot, 0.0f)};
  auto seen = [&](const glm::vec3& camera) {
    for (const glm::vec3& p : body) {
      glm::vec3 d = camera - p;
      float length = glm::length(d);
      if (length > 1e-4f &&
          eng::Physics::raycast(p, d / length, length, collisionLayers, eng::QueryTriggers::Ignore, ignore))
        return false;
    }
    return true;
  };
  if (seen(newPosition)) return;
  // The farthest clear point along the line from the orbit centre (halving the interval).
  glm::vec3 out = newPosition - origin;
  float clear = 0.0f, blocked = 1.0f;
  for (int i = 0; i < 10; ++i) {
    float mid = (clear + blocked) * 0.5f;
    (seen(origin + out * mid) ? clear : blocked) = mid;
  }
  newPosition = origin + out * clear;
}

void AdvancedTPSCamera::shakeCamera() {
  float i = fCamShakeImpulse;
  shakeOffset = glm::vec3(eng::Random::range(-i, i), eng::Random::range(-i, i), eng::Random::range(-i, i)) * 0.25f;
  transform().setPosition(transform().position() + shakeOffset);
  fCamShakeImpulse -= eng::Time::deltaTime() * fCamShakeImpulse * 4.0f;
  if (fCamShakeImpulse < 0.01f) fCamShakeImpulse = 0.0f;
}

}  // namespace VeltramSystem
