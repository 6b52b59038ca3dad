/*
 * Flies a helicopter that the hero can board, leave and crash. Boarding attaches the hero and
 * starts the engine, and after a short lag isInUse opens the way for FixedUpdate to read input and
 * push the rigid body. Motor power arrives through MotorUpdate, from the HUD slider or the keys,
 * and turns into rotor speed, sound pitch and a lift that fades with height. A hard collision ends
 * in Explode, after which boarding and flying are refused.
 */
#include "Game/VeltramSystem/Scripts/Helicopter/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/AircraftBoarding.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HelicopterGunController.h"
#include "Game/VeltramSystem/Scripts/Helicopter/HeliRotorController.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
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

namespace Board = AircraftBoarding;

HelicopterController* HelicopterController::Instance = nullptr;

static const eng::OperationRegistrar<HelicopterController> kHeliOps{
    {"GetOn", &HelicopterController::GetOn},
    {"Leave", &HelicopterController::Leave},
    {"MotorUpdate", &HelicopterController::MotorUpdate},
    {"Fire_Missile", &HelicopterController::Fire_Missile},
};

namespace {
GameCanvas_Controller* hud() { return GameCanvas_Controller::instance; }
}  // namespace

// Lift falls evenly from full force at height 0 to nothing at effectiveHeight: force 30 with a
// ceiling of 300 gives 20 at height 100.
float HelicopterController::LiftAt(float engineForce, float effectiveHeight, float h) {
  // The negated test also catches NaN, besides preventing a division by zero.
  if (!(effectiveHeight > 0.0f)) return 0.0f;
  float t = std::clamp(1.0f - std::clamp(h / effectiveHeight, 0.0f, 1.0f), 0.0f, 1.0f);
  return engineForce * t;
}

float HelicopterController::TurnFactor(glm::vec2 move) const {
  float x = move.x, y = move.y;
  // Blends from x towards x * (turnTiltForcePercent - |y|) as the stick goes forward. If the
  // percentage were 1.5, full right would give 1 at y = 0 and 0.5 at y = 1; pulling back leaves x
  // unchanged.
  return x + (x * (turnTiltForcePercent - std::abs(y)) - x) * std::clamp(y, 0.0f, 1.0f);
}

void HelicopterController::Awake() { publishInstance(Instance); }

// Speed is the value to tune, since it overwrites ForwardForce here.
void HelicopterController::Start() { ForwardForce = Speed; }

// A force of 30 turns the main rotor at 2400 and the sub rotor at 1200 degrees per second, with
// pitch 0.75. The limits apply to these effects only; the stored force is not clamped.
void HelicopterController::EngineForce(float e) {
  if (MainRotorController) MainRotorController->RotarSpeed(std::clamp(80.0f * e, 0.0f, HeliRotorController::kMaxSpeed));
  if (SubRotorController) SubRotorController->RotarSpeed(std::clamp(40.0f * e, 0.0f, HeliRotorController::kMaxSpeed));
  if (audioSource) audioSource->setPitch(std::clamp(e / 40.0f, 0.0f, 1.2f));
  _engineForce = e;
}

void HelicopterController::MotorUpdate(float power) {
  if (!std::isfinite(power)) power = 0.0f;  // a broken value stops the motor rather than the flight laws
  // Power sets both the ceiling and the force: 300 means height 300 and force 30. A negative power
  // gives no lift on either branch, because LiftAt returns 0 unless the height is positive.
  EffectiveHeight = power < 0.0f && EffectiveHeight < 200.0f ? 0.0f : power;
  EngineForce(power / 10.0f);
  // While a motor key is held this runs on each physics step, so particles that already play are
  // left alone.
  for (eng::ParticleSystem* p : {Particle_Motor_Left.get(), Particle_Motor_Right.get()})
    if (p && !p->isPlaying()) p->play();
}

eng::Object* HelicopterController::panel() const { return hud() ? hud()->HelicopterPanel.get() : nullptr; }

// --- Boarding and leaving

void HelicopterController::GetOn() {
  // The wreck exists for another 0.1 s after exploding and must not be boarded in that time.
  if (exploded_) return;
  Board::Toggle(object(), isInUse, panel(), [this] { board(); }, [this] { Leave(); });
}

void HelicopterController::board() {
  HeroController* hero = VehicleBoarding::Hero();
  // A hero who already has a parent is attached to something else and cannot board.
  if (!hero || hero->Health <= 0 || hero->transform().parent()) return;
  hero->GetOnVehicle(transform(), false);
  if (rotorEngine) rotorEngine->setEnabled(true);
  if (HelicopterModel) HelicopterModel->setDrag(kDamping);
  if (audioSource) audioSource->play();
  // The HUD's propeller slider finds this helicopter through that reference.
  hero->currentHelicopterController = this;
  Board::ShowFlightPanel(panel());
  startSequence(StarttoUse(true));
}

void HelicopterController::Leave() {
  // isInUse blocks leaving during the lag after boarding; the attachment test covers the lag after
  // leaving, when isInUse is still true.
  if (!isInUse || !VehicleBoarding::HeroAttachedTo(object())) return;
  if (HeroController* hero = HeroController::instance)
    hero->GetOutVehicle(playerGetOutPoint ? playerGetOutPoint->transform() : transform(), false);
  if (rotorEngine) rotorEngine->setEnabled(false);
  if (audioSource) {
    audioSource->setPitch(0.0f);
    audioSource->stop();
  }
  if (HelicopterModel) HelicopterModel->setDrag(0.0f);
  startSequence(StarttoUse(false));
}

// The gun and its button switch at once, while isInUse follows after the lag; Fire_Missile
// requires both.
eng::Sequence HelicopterController::StarttoUse(bool decision) {
  if (canFire) {
    if (helicopterGunController) helicopterGunController->setEnabled(decision);
    Board::ShowHitButton(decision);
  }
  co_await eng::Wait(VehicleBoarding::kInUseLag);
  isInUse = decision;
}

void HelicopterController::Fire_Missile() {
  MissileLauncher* gun = helicopterGunController.get();
  if (canFire && isInUse && gun && gun->enabled()) gun->Fire_Missile();
}

// --- Flying

void HelicopterController::Update() {
  // A key release shows for one frame, and physics steps do not match frames one to one, so it is
  // polled here and not in FixedUpdate.
  if (isInUse && VehicleBoarding::LeaveKeyReleased()) Leave();
}

void HelicopterController::readInput() {
  GameManager* gm = GameManager::Instance;
  if (GameManager::IsTouchScheme()) {
    SimpleJoystick* stick = SimpleJoystick::Instance;
    hMove = IsOnGround || !stick ? glm::vec2(0.0f) : glm::vec2(stick->HorizontalValue, stick->VerticalValue);
    return;
  }
  if (!gm) return;
  if (!IsOnGround) hMove = gm->moveAction.readVec2();
  // The keys move the HUD's motor slider, which drives this helicopter: the one being flown.
  eng::Slider* slider = hud() ? hud()->slider_Propeller.get() : nullptr;
  if (!slider) return;
  // Jump wins if both keys are held. The slider's value is read back afterwards, so the motor gets
  // what the slider accepted.
  if (gm->jumpAction.isPressed()) slider->setValue(slider->value() + kKeyboardMotorUp);
  else if (gm->sprintAction.isPressed()) slider->setValue(slider->value() - kKeyboardMotorDown);
  else return;
  MotorUpdate(slider->value());
}

void HelicopterController::FixedUpdate() {
  eng::RigidBody* body = HelicopterModel.get();
  if (!isInUse || exploded_ || !body) return;
  readInput();
  float mass = body->mass();
  eng::Transform& node = body->transform();
  float lift = LiftAt(_engineForce, EffectiveHeight, node.position().y);
  // Multiplying by mass makes the lift act as an acceleration, whatever the body weighs. It points
  // along the helicopter's own up axis and leans with it.
  if (lift != 0.0f) body->addRelativeForce({0.0f, mass * lift, 0.0f});

  float x = hMove.x, y = hMove.y;
  float dt = eng::Time::deltaTime();
  if (!IsOnGround) {
    // Closes part of the gap to the wanted turn on each step: with TurnForce 3 and a step of 0.02
    // s, 6 percent. The clamp prevents overshooting.
    hTurn += (TurnFactor(hMove) * TurnForce - hTurn) * std::clamp(dt * TurnForce, 0.0f, 1.0f);
    body->addRelativeTorque({0.0f, hTurn * mass, 0.0f});
    // Pulling back gives no reverse thrust; it only tilts the nose through hTilt.y.
    body->addRelativeForce({0.0f, 0.0f, std::max(0.0f, ForwardForce * y * mass)});
  }
  hTilt.x += (x * TurnTiltForce - hTilt.x) * std::clamp(dt, 0.0f, 1.0f);
  hTilt.y += (y * ForwardTiltForce - hTilt.y) * std::clamp(dt, 0.0f, 1.0f);
  // Pitch and roll are overwritten from the smoothed tilt, while the yaw is kept as the torque has
  // turned it.
  node.setLocalEulerAngles({hTilt.y, node.localEulerAngles().y, -hTilt.x});
}

// --- Crashing

void HelicopterController::OnCollisionEnter(const eng::Collision& collision) {
  collisions.add(collision);
  if (!collision.object) return;
  if (collision.object->compareTag("Ground")) IsOnGround = true;
  if (glm::length(collision.relativeVelocity) > kCrashSpeed && !collision.object->compareTag("Player")) Explode();
}

void HelicopterController::OnCollisionExit(const eng::Collision&) { IsOnGround = false; }

void HelicopterController::Explode() {
  // However many contacts arrive in one step, the helicopter blows up once.
  if (exploded_ || object().isDestroying()) return;
  // Set before anything else so that further contacts return early.
  exploded_ = true;
  isInUse = false;
  eng::Transform& exit = playerGetOutPoint ? playerGetOutPoint->transform() : transform();
  // The hero is handled while the helicopter still exists, before its destruction is scheduled
  // below.
  if (Board::KillHeroAboard(object(), exit)) Board::ShowOnFootPanels(panel());
  SpawnExplosion(scene(), HelicopterExplosionParticle, transform().position(), object().name());
  for (eng::ParticleSystem* p : {Particle_Motor_Left.get(), Particle_Motor_Right.get()})
    if (p) p->stop();
  if (audioSource) audioSource->stop();
  object().destroy(0.1f);
}

}  // namespace VeltramSystem
