/*
 * Drives a motorbike from wheel colliders while the hero rides it. GetOn boards or leaves, and
 * SetUse flips isPlayerDriving after a lag; that flag gates both update methods and the run-over
 * check. FixedUpdate reads the input and sets torque, brakes and steering, and Update uses the
 * same stored input to lean the visible body. The small target functions hold the formulas, and
 * the callers do the easing.
 */
#include "Game/VeltramSystem/Scripts/BikeController.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"

namespace VeltramSystem {

namespace VB = VehicleBoarding;

static const eng::OperationRegistrar<BikeController> kBikeOps{{"GetOn", &BikeController::GetOn}};

void BikeController::Awake() {
  rb = getComponent<eng::RigidBody>();
  if (rb) {
    // Adds to the current centre of mass, so this must run only once per body.
    rb->setCenterOfMass(rb->centerOfMass() + centerOfMassOffset);
    rb->setInterpolation(eng::Interpolation::Interpolate);
  }
  if (eng::WheelCollider* front = frontWheelCollider.get()) {
    // Copies the front wheel's curves and changes only their stiffness, then gives both wheels the
    // result. The rear wheel therefore takes on the front's curve shape, and without a front wheel
    // neither is touched.
    eng::WheelFrictionCurve forward = front->forwardFriction, sideways = front->sidewaysFriction;
    forward.stiffness = 1.8f;
    sideways.stiffness = 2.2f;
    for (eng::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
      if (w) {
        w->forwardFriction = forward;
        w->sidewaysFriction = sideways;
      }
  }
}

void BikeController::GetOn() {
  VB::RunToggle(object(), isPlayerDriving, [this] { board(); }, [this] { Leave(); });
}

void BikeController::board() {
  VB::StartEngine(engineSound.get());
  setEnabled(true);
  if (HeroController* hero = VB::Hero()) hero->GetOnVehicle(transform(), true);
  VB::MissionCheck(object());
  setSmoke(true);
  for (eng::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
    if (w) w->setEnabled(true);
  // A sleeping body would not react to the wheels, so it is woken once they are enabled.
  if (rb) rb->wakeUp();
  startSequence(SetUse(true));
  VB::ShowRidingPanels(true);
}

void BikeController::Leave() {
  // Until the boarding lag has passed isPlayerDriving is false, and a request to leave is ignored.
  if (!isPlayerDriving || !VB::HeroAttachedTo(object())) return;
  if (HeroController* hero = VB::Hero(); hero && playerGetOutPoint)
    hero->GetOutVehicle(playerGetOutPoint->transform(), true);
  VB::StopEngine(engineSound.get());
  if (audioSource_Horn) audioSource_Horn->stop();
  setSmoke(false);
  startSequence(SetUse(false));
}

eng::Sequence BikeController::SetUse(bool decision) {
  co_await eng::Wait(VB::kInUseLag);
  isPlayerDriving = decision;
  if (!decision) {
    // Nobody twists the grip: a bike left at speed must not ride on by itself.
    for (eng::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
      if (w) {
        w->motorTorque = 0.0f;
        w->brakeTorque = brakeForce;
      }
    co_return;
  }
  HeroController* hero = VB::Hero();
  eng::Object* seat = playerGetInPoint.get();
  // The hero may have got off during the wait, so his attachment is checked again before he is
  // seated.
  if (!hero || !seat || !VB::HeroAttachedTo(object())) co_return;
  eng::Transform& h = hero->transform();
  // Makes the hero a sibling of the seat marker, which is why the marker's local position can be
  // copied directly.
  h.setParent(seat->transform().parent(), false);
  h.setLocalPosition(seat->transform().localPosition());
  h.setRotation(seat->transform().rotation());
}

void BikeController::setSmoke(bool on) {
  for (auto& s : smokeParticles)
    if (s) on ? s->play() : s->stop();
}

float BikeController::BrakeTorque(float v, bool handBrake) const {
  // Brakes act only for input above -0.8 and up to 0. At 0 engineBraking applies in full, at -0.5
  // half of it, and the hand brake adds brakeForce. Throttle or a nearly full pull back gives 0.
  if (!(v > -0.8f && v <= 0.0f)) return 0.0f;
  return engineBraking * (1.0f - std::abs(v)) + (handBrake ? brakeForce : 0.0f);
}

float BikeController::SteerTarget(float h, float speed) const {
  // Speed is in m/s and maxSpeed in km/h, hence 3.6. With a reduction of 0.5, half of maxSpeed
  // leaves 0.75 of the steering angle, and from maxSpeed on it stays at 0.5.
  float f = std::clamp(speed * 3.6f / maxSpeed, 0.0f, 1.0f);
  return h * maxSteerAngle * (1.0f + (steerReductionAtHighSpeed - 1.0f) * f);
}

float BikeController::LeanTarget(float h, float speed) const {
  // The lean grows with speed up to 20 m/s: at 10 m/s full input gives half of maxLeanAngle, and
  // standing still gives none.
  return -(h * maxLeanAngle) * std::min(speed / 20.0f, 1.0f);
}

float BikeController::PitchTarget(float v) const {
  if (v > 0.05f) return maxPitch;
  if (v < -0.05f) return minPitch;
  // Input within 0.05 of zero counts as idle, so slight stick noise does not move the engine's
  // pitch.
  return 0.9f;
}

void BikeController::FixedUpdate() {
  if (!isPlayerDriving) return;
  const float dt = eng::Time::fixedDeltaTime();
  glm::vec2 in = VB::DriveInput();
  horizontalInput = in.x;
  verticalInput = in.y;
  // On touch, pulling the stick back doubles as the hand brake.
  isBraking = GameManager::IsTouchScheme() ? verticalInput < 0.0f : VB::HandBrakeHeld();

  // Motor and brakes.
  currentMotorTorque += (verticalInput * motorForce - currentMotorTorque) * std::clamp(4.0f * dt, 0.0f, 1.0f);
  // Only the rear wheel is driven. The torque closes 4 * dt of its gap each step, 8% at 0.02 s, so
  // the throttle comes in gradually.
  if (eng::WheelCollider* rear = rearWheelCollider.get()) rear->motorTorque = currentMotorTorque;
  currentBrakeForce = isBraking ? brakeForce : 0.0f;
  float brake = BrakeTorque(verticalInput, isBraking);
  for (eng::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
    if (w) w->brakeTorque = brake;
  if (engineSound)
    engineSound->setPitch(VB::PitchToward(engineSound->pitch(), PitchTarget(verticalInput), pitchChangeSpeed * dt));

  // Steering.
  float speed = rb ? glm::length(rb->velocity()) : 0.0f;
  if (eng::WheelCollider* front = frontWheelCollider.get())
    front->steerAngle += (SteerTarget(horizontalInput, speed) - front->steerAngle) * std::clamp(8.0f * dt, 0.0f, 1.0f);

  // Pitch damping about the bike's own sideways axis.
  if (rb) {
    glm::quat q = rb->rotation();
    // Angular velocity is in world axes, so it is turned into the bike's frame, where x is the
    // sideways axis, and back afterwards. Yaw and roll stay undamped.
    glm::vec3 local = glm::inverse(q) * rb->angularVelocity();
    local.x -= local.x * std::clamp(angularStability * dt, 0.0f, 1.0f);
    rb->setAngularVelocity(q * local);
  }
  updateWheelPoses();
}

void BikeController::updateWheelPoses() {
  VB::PlaceWheelVisual(frontWheelCollider.get(), frontWheelTransform.get());
  VB::PlaceWheelVisual(rearWheelCollider.get(), rearWheelTransform.get());
}

void BikeController::lean() {
  eng::Object* body = bodyVisual.get();
  if (!body) return;
  glm::vec3 e = body->transform().localEulerAngles();
  // Maps angles above 180 to negative ones: 350 becomes -10, so easing toward 5 passes through 0
  // instead of turning the long way round.
  float z = e.z > 180.0f ? e.z - 360.0f : e.z;
  float speed = rb ? glm::length(rb->velocity()) : 0.0f;
  z += (LeanTarget(horizontalInput, speed) - z) * std::clamp(leanLerpSpeed * eng::Time::deltaTime(), 0.0f, 1.0f);
  body->transform().setLocalEulerAngles({e.x, e.y, z});
}

void BikeController::Update() {
  if (!isPlayerDriving) return;
  lean();
  // Leave only starts the lag, so isPlayerDriving stays true and the horn is still handled this
  // frame.
  if (VB::LeaveKeyReleased()) Leave();
  VB::HornKeys(audioSource_Horn.get());
}

void BikeController::OnCollisionEnter(const eng::Collision& c) {
  // A parked or riderless bike that is bumped runs nobody over.
  if (isPlayerDriving) VB::RunOver(c);
}

}  // namespace VeltramSystem
