/*
 * Flies the boarded jet. Each frame Update reads the input, eases Speed toward CacheTopSpeed (the
 * target that EngineLevel sets), writes the body's velocity and then turns and tilts the plane,
 * while FixedUpdate switches gravity with the same Speed. Boarding enables the component and
 * leaving disables it, but flying also waits for isInUse. For crashes, leftGround starts a height
 * record, Update keeps its peak, and breaks reads it when something is hit.
 */
#include "Game/VeltramSystem/Scripts/Airplane/AirplaneController.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/AirplaneGunController.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/QuaternionBlend.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"

namespace VeltramSystem {

static const eng::OperationRegistrar<AirplaneController, AircraftController> kPlaneOps{
    {"EngineLevel", &AirplaneController::EngineLevel},
    {"StopSounds", &AirplaneController::StopSounds},
};

namespace {
GameCanvas_Controller* hud() { return GameCanvas_Controller::instance; }
}  // namespace

eng::Object* AirplaneController::panel() const { return hud() ? hud()->AeroplanePanel.get() : nullptr; }

// Falls back to 100 without a HUD or with a maximum of zero or less, so Update can divide by the
// result.
float AirplaneController::sliderMax() const {
  eng::Slider* s = hud() ? hud()->Slider_EnginePower.get() : nullptr;
  return s && s->maxValue() > 0.0f ? s->maxValue() : 100.0f;
}

void AirplaneController::Awake() {
  if (eng::AudioSource* s = EngineSound_source.get()) {
    s->setPlayOnAwake(false);
    s->setClip(EngineSound_Jet_clip);
    s->setLoop(true);
    s->setVolume(0.0f);
  }
}

void AirplaneController::EngineLevel(int power) {
  // Only the target changes here; Update brings Speed after it. The smoke below goes by the speed
  // reached so far: at Speed 5, a jump to power 80 starts none.
  CacheTopSpeed = float(power);
  for (auto& ref : CurrentSmokeParticle)
    if (eng::ParticleSystem* p = ref.get()) {
      if (Speed > kControlSpeed) {
        if (!p->isPlaying()) p->play();
      } else {
        p->stop();
      }
    }
}

void AirplaneController::StopSounds() {
  if (EngineSound_source) EngineSound_source->stop();
  if (EngineStarter_source) EngineStarter_source->stop();
}

// --- Boarding and leaving

MissileLauncher* AirplaneController::launcher() const { return airplaneGunController.get(); }

void AirplaneController::startUp(HeroController& hero) {
  setEnabled(true);
  if (EngineSound_source) EngineSound_source->play();
  hero.currentAirplaneController = this;
}

void AirplaneController::shutDown() {
  setEnabled(false);
  // FixedUpdate may have turned gravity off in flight, and it no longer acts once the plane is
  // left, so gravity has to come back here.
  if (Rigidbody) Rigidbody->setUseGravity(true);
  if (EngineSound_source) {
    EngineSound_source->setPitch(0.0f);
    EngineSound_source->stop();
  }
}

// --- Flying

void AirplaneController::readInput(float dt) {
  const PlayerInput& in = GameManager::Controls();
  if (in.touch) {
    // Without stick input hMove keeps its last value, so whatever else wrote it stays in force.
    if (in.moveFromStick) hMove = in.move;
    return;
  }
  if (!GameManager::Instance) return;
  // The slider's change reaches EngineLevel through the HUD.
  NudgeSlider(hud() ? hud()->Slider_EnginePower.get() : nullptr, kKeyboardEngineRate * dt, kKeyboardEngineRate * dt);
  hMove = in.move;
}

void AirplaneController::Update() {
  if (!isInUse || exploded()) return;
  // Stores the peak, not the present height: a plane that climbed 3 m and came back to 0.2 m still
  // counts as having flown.
  if (!IsOnGround) climb_ = climbSinceGround();
  if (VehicleBoarding::LeaveKeyReleased()) Leave();  // the rest of this frame still runs
  float dt = eng::Time::deltaTime();
  readInput(dt);
  // Closes a fraction dt of the gap: from 5 toward 50 with dt 0.02, Speed becomes 5.9. The clamp
  // keeps a long frame from overshooting the target.
  Speed += (CacheTopSpeed - Speed) * std::clamp(dt, 0.0f, 1.0f);

  eng::RigidBody* body = Rigidbody.get();
  eng::Transform& t = transform();
  glm::vec3 p = t.position();
  if (p.y < minYPos) {
    t.setPosition({p.x, minYPos, p.z});
    if (body) {
      glm::vec3 v = body->velocity();
      // The fall speed gathered so far is dropped too, or it would push the plane under the floor
      // again.
      body->setVelocity({v.x, 0.0f, v.z});
    }
  }

  eng::AudioSource* engine = EngineSound_source.get();
  if (Speed > kFlyingSpeed) {
    float top = sliderMax();
    if (engine) {
      // At Speed 40 with a slider maximum of 100, volume and pitch are both 0.4. Only the volume
      // is capped at 1.
      engine->setVolume(std::min(Speed / top, 1.0f));
      engine->setPitch(Speed / top);
      engine->setLoop(true);
      if (!engine->isPlaying()) engine->play();
    }
    if (body) body->setVelocity(t.forward() * Speed);
  } else if (engine) {
    engine->setVolume(0.0f);
  }
  moveSurfaces();
  // A low target cuts off steering even while Speed is still high: the plane coasts on along its
  // heading, since the velocity was set above.
  if (CacheTopSpeed < kControlSpeed) return;

  t.rotate(glm::vec3(0.0f, 1.0f, 0.0f), hMove.x * RotationSpeed * dt, eng::Space::Self);
  float k = std::clamp(dt * Smooth, 0.0f, 1.0f);
  // Full right input aims at -30 degrees of bank. With dt 0.02 and Smooth 5, k is 0.1, so the tilt
  // goes 0, -3, -5.7 and so on.
  tiltAroundZ += (-TiltAmount * hMove.x - tiltAroundZ) * k;
  tiltAroundX += (hMove.y * TiltAmount - tiltAroundX) * k;
  // The yaw is read back after the turn above, so the blend changes pitch and bank without undoing
  // the new heading.
  glm::quat goal = eng::quatFromEuler({tiltAroundX, t.eulerAngles().y, tiltAroundZ});
  t.setRotation(BlendRotation(t.rotation(), goal, dt * Smooth));

  // Plays the starter once: last_rpm takes the speed right after, so the next frame no longer
  // finds zero.
  if (last_rpm == 0.0f && Speed > 0.0f && EngineStarter_source && EngineStart_Jet_clip) {
    EngineStarter_source->setVolume(1.0f);
    EngineStarter_source->playOneShot(EngineStart_Jet_clip);
  }
  last_rpm = Speed;
}

void AirplaneController::moveSurfaces() {
  if (propeller) propeller->RotarSpeed(Speed * 60.0f);
  auto tilt = [](const eng::Ref<eng::Object>& o, const glm::vec3& euler) {
    if (o) o->transform().setLocalEulerAngles(euler);
  };
  tilt(aileronLeft, {-hMove.x * kSurfaceAngle, 0.0f, 0.0f});
  // The ailerons move in opposition: at hMove.x = 1 the left one is at -20 degrees and the right
  // one at 20.
  tilt(aileronRight, {hMove.x * kSurfaceAngle, 0.0f, 0.0f});
  tilt(elevator, {hMove.y * kSurfaceAngle, 0.0f, 0.0f});
  tilt(rudder, {0.0f, -hMove.x * kSurfaceAngle, 0.0f});
}

void AirplaneController::FixedUpdate() {
  eng::RigidBody* body = Rigidbody.get();
  if (!isInUse || exploded() || !body) return;
  if (CacheTopSpeed > kFlyingSpeed && Speed < kFlyingSpeed) return;  // still speeding up
  if (Speed > kFlyingSpeed) {
    body->setUseGravity(false);
    // Stands in for the gravity just switched off. Update overwrites the velocity every frame at
    // this speed, so the pull acts only between those writes.
    body->addForce({0.0f, -kGravity, 0.0f}, eng::ForceMode::Acceleration);
  } else if (Speed < kFlyingSpeed) {
    body->setUseGravity(true);
  }
}

// --- Crashing

void AirplaneController::leftGround() {
  leftGroundAtY_ = transform().position().y;
  climb_ = 0.0f;
}

float AirplaneController::climbSinceGround() const {
  // Sinking counts like rising. Leaving the ground at y 2.0 and reaching 2.3 gives 0.3, below
  // kHop, so a wall struck then does not wreck the plane.
  return std::max(climb_, std::abs(transform().position().y - leftGroundAtY_));
}

bool AirplaneController::breaks(const eng::Collision& collision, bool wasOnGround) const {
  const bool airborne = !wasOnGround && climbSinceGround() > kHop;
  // The whole relative velocity counts, not just its vertical part, so a shallow touchdown at 25
  // m/s breaks the plane too.
  return airborne && glm::length(collision.relativeVelocity) > kCrashSpeed;
}

void AirplaneController::stopEffects() {
  for (auto& ref : CurrentSmokeParticle)
    if (eng::ParticleSystem* p = ref.get()) p->stop();
  StopSounds();
}

}  // namespace VeltramSystem
