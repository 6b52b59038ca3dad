/*
 * Turns one motor value and a two-axis input into forces, torque and a visible tilt on the
 * helicopter's rigid body. MotorUpdate stores the engine force and the ceiling height, and each
 * physics step in FixedUpdate reads them back through LiftAt, after readInput has refreshed the
 * input and perhaps the motor. Turn and tilt are eased from step to step, so hTurn and hTilt carry
 * state between them. Update only watches for the leave key, while the remaining overrides give
 * the shared aircraft code its start, stop and crash behaviour.
 */
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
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

HelicopterController* HelicopterController::Instance = nullptr;

static const eng::OperationRegistrar<HelicopterController, AircraftController> kHeliOps{
    {"MotorUpdate", &HelicopterController::MotorUpdate},
};

namespace {
GameCanvas_Controller* hud() { return GameCanvas_Controller::instance; }
}  // namespace

float HelicopterController::LiftAt(float engineForce, float effectiveHeight, float h) {
  // Written as a negated test so that a NaN height also gives no lift, and the division below
  // never sees zero.
  if (!(effectiveHeight > 0.0f)) return 0.0f;
  float t = std::clamp(1.0f - std::clamp(h / effectiveHeight, 0.0f, 1.0f), 0.0f, 1.0f);
  return engineForce * t;
}

glm::vec3 HelicopterController::Heading(const glm::quat& rotation) {
  const glm::vec3 nose = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  glm::vec3 f{nose.x, 0.0f, nose.z};
  if (glm::length(f) < 1e-4f) {
    // Nose straight down (or up): it heads where its top leans (or away from it).
    const glm::vec3 top = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    f = glm::vec3(top.x, 0.0f, top.z) * (nose.y < 0.0f ? 1.0f : -1.0f);
  }
  const float len = glm::length(f);
  // The fallback to world +Z keeps a degenerate rotation from dividing by zero and feeding NaN
  // into the thrust.
  return len < 1e-4f ? glm::vec3(0.0f, 0.0f, 1.0f) : f / len;
}

float HelicopterController::TurnFactor(glm::vec2 move) const {
  float x = move.x, y = move.y;
  // With the default 1.5 and x = 1, the result is 1 at y = 0, about 1.06 at y = 0.25, 1 again at y
  // = 0.5 and 0.5 at full forward. Backward input leaves x unchanged.
  return x + (x * (turnTiltForcePercent - std::abs(y)) - x) * std::clamp(y, 0.0f, 1.0f);
}

void HelicopterController::Awake() { publishInstance(Instance); }

// Speed replaces whatever ForwardForce was set to, so thrust is tuned through Speed.
void HelicopterController::Start() { ForwardForce = Speed; }

// Only the rotors and the sound are clamped; the stored force is not, so lift keeps growing after
// the main rotor tops out at e = 37.5.
void HelicopterController::EngineForce(float e) {
  if (MainRotorController) MainRotorController->RotarSpeed(std::clamp(80.0f * e, 0.0f, HeliRotorController::kMaxSpeed));
  if (SubRotorController) SubRotorController->RotarSpeed(std::clamp(40.0f * e, 0.0f, HeliRotorController::kMaxSpeed));
  if (audioSource) audioSource->setPitch(std::clamp(e / 40.0f, 0.0f, 1.2f));
  _engineForce = e;
}

void HelicopterController::MotorUpdate(float power) {
  if (!std::isfinite(power)) power = 0.0f;  // a broken value stops the motor rather than the flight laws
  // Power 200 gives force 20 and ceiling 200, hence lift 15 per unit mass at height 50 and 10 at
  // height 100. Negative power gives a zero or negative ceiling, and LiftAt returns none for
  // either.
  EffectiveHeight = power < 0.0f && EffectiveHeight < 200.0f ? 0.0f : power;
  EngineForce(power / 10.0f);
  for (eng::ParticleSystem* p : {Particle_Motor_Left.get(), Particle_Motor_Right.get()})
    if (p && !p->isPlaying()) p->play();
}

eng::Object* HelicopterController::panel() const { return hud() ? hud()->HelicopterPanel.get() : nullptr; }

// --- Boarding and leaving

MissileLauncher* HelicopterController::launcher() const { return helicopterGunController.get(); }

void HelicopterController::startUp(HeroController& hero) {
  if (rotorEngine) rotorEngine->setEnabled(true);
  if (HelicopterModel) HelicopterModel->setDrag(kDamping);
  if (audioSource) audioSource->play();
  hero.currentHelicopterController = this;
}

void HelicopterController::shutDown() {
  if (rotorEngine) rotorEngine->setEnabled(false);
  if (audioSource) {
    audioSource->setPitch(0.0f);
    audioSource->stop();
  }
  if (HelicopterModel) HelicopterModel->setDrag(0.0f);
}

// --- Flying

void HelicopterController::Update() {
  if (isInUse && VehicleBoarding::LeaveKeyReleased()) Leave();
}

void HelicopterController::readInput() {
  const PlayerInput& in = GameManager::Controls();
  if (in.touch) {
    hMove = IsOnGround ? glm::vec2(0.0f) : in.move;
    return;
  }
  if (!GameManager::Instance) return;
  if (!IsOnGround) hMove = in.move;
  // The keys move the HUD's motor slider, which drives this helicopter: the one being flown.
  eng::Slider* slider = hud() ? hud()->slider_Propeller.get() : nullptr;
  // The slider is read only when the nudge reports true, so a null slider must yield false there.
  if (NudgeSlider(slider, kKeyboardMotorUp, kKeyboardMotorDown)) MotorUpdate(slider->value());
}

void HelicopterController::FixedUpdate() {
  eng::RigidBody* body = HelicopterModel.get();
  if (!isInUse || exploded() || !body) return;
  readInput();
  float mass = body->mass();
  eng::Transform& node = body->transform();
  // The forces act in the helicopter's heading, level: the nose and bank tilt below are for show.
  // Taken in the tilted body they would aim the forward thrust 20 degrees into the ground and
  // lean the lift off the vertical, so flying forward low down sank it into a crash.
  const glm::vec3 ahead = Heading(node.rotation());
  float lift = LiftAt(_engineForce, EffectiveHeight, node.position().y);
  // Scaling by mass makes the resulting acceleration the same for a light or a heavy body.
  if (lift != 0.0f) body->addForce({0.0f, mass * lift, 0.0f});

  float x = hMove.x, y = hMove.y;
  float dt = eng::Time::deltaTime();
  if (!IsOnGround) {
    // Closes a fraction of the gap each step: at dt 0.02 and TurnForce 3 that is 6%, so a full
    // turn from rest starts at 0.18 of 3. The clamp prevents overshoot on long steps.
    hTurn += (TurnFactor(hMove) * TurnForce - hTurn) * std::clamp(dt * TurnForce, 0.0f, 1.0f);
    body->addTorque({0.0f, hTurn * mass, 0.0f});
    // Pulling back gives no reverse thrust.
    body->addForce(ahead * std::max(0.0f, ForwardForce * y * mass));
  }
  hTilt.x += (x * TurnTiltForce - hTilt.x) * std::clamp(dt, 0.0f, 1.0f);
  hTilt.y += (y * ForwardTiltForce - hTilt.y) * std::clamp(dt, 0.0f, 1.0f);
  // Pitch and bank are overwritten each step, but yaw is read back from the body so that the
  // torque above still steers.
  node.setLocalEulerAngles({hTilt.y, node.localEulerAngles().y, -hTilt.x});
}

// --- Crashing

bool HelicopterController::breaks(const eng::Collision& collision, bool) const {
  return glm::length(collision.relativeVelocity) > kCrashSpeed;
}

void HelicopterController::stopEffects() {
  for (eng::ParticleSystem* p : {Particle_Motor_Left.get(), Particle_Motor_Right.get()})
    if (p) p->stop();
  if (audioSource) audioSource->stop();
}

}  // namespace VeltramSystem
