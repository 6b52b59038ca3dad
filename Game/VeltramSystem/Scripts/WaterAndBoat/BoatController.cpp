/*
 * Drives a boat by adding thrust to its rigid body and turning its transform in fixed steps. GetOn
 * goes through the shared toggle to board or Leave, and both start a sequence that changes isInUse
 * a moment later. FixedUpdate holds the hull above its floor first, then stops there unless the
 * boat is in use. The water triggers supply the node that floor is measured from.
 */
#include "Game/VeltramSystem/Scripts/WaterAndBoat/BoatController.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

namespace VB = VehicleBoarding;

static const eng::OperationRegistrar<BoatController> kBoatOps{
    {"GetOn", &BoatController::GetOn},
    {"Leave", &BoatController::Leave},
};

void BoatController::Awake() { rb = getComponent<eng::RigidBody>(); }

void BoatController::GetOn() {
  VB::RunToggle(object(), isInUse, [this] { board(); }, [this] { Leave(); });
}

void BoatController::board() {
  if (HeroController* hero = VB::Hero()) {
    hero->GetOnVehicle(transform(), false);
    if (eng::Object* helm = driverSpot.get()) {
      // The helm's local position is copied as it is, so the helm and the hero need the same
      // parent for him to stand on the spot.
      hero->transform().setLocalPosition(helm->transform().localPosition());
      hero->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
      if (hero->bodyVisual) hero->bodyVisual->setActive(true);
    }
  }
  VB::StartEngine(engineSound.get());
  // Buoyancy skips a sleeping hull, so it has to be awake to float under the driver.
  if (rb) rb->wakeUp();
  startSequence(StarttoUse(true));
  VB::ShowRidingPanels(true);
}

void BoatController::Leave() {
  // Once the hero is detached the flag stays true for the lag; the second test stops a repeated
  // call from putting him down again.
  if (!isInUse || !VB::HeroAttachedTo(object())) return;
  if (HeroController* hero = VB::Hero(); hero && playerGetOutPoint)
    hero->GetOutVehicle(playerGetOutPoint->transform(), false);
  // The next ride's pitch climbs from zero: at 0.1 per second, full pitch of 1.5 takes 15 s.
  if (engineSound) engineSound->setPitch(0.0f);
  VB::StopEngine(engineSound.get());
  startSequence(StarttoUse(false));
}

eng::Sequence BoatController::StarttoUse(bool decision) {
  co_await eng::Wait(VB::kInUseLag);
  isInUse = decision;
}

// Only the sign of the throttle counts, so a light push aims at the same pitch as a full one.
float BoatController::PitchTarget(float move) const {
  if (move > 0.0f) return maxPitch;
  if (move < 0.0f) return minPitch;
  return 0.0f;
}

void BoatController::FixedUpdate() {
  const float dt = eng::Time::fixedDeltaTime();
  // The floor, ridden or not.
  if (eng::Object* water = waterInTouch.get()) {
    glm::vec3 p = transform().position();
    // With the water node at y = 5, a hull below 4.25 is set back to 4.25, keeping x and z.
    float floor = water->transform().position().y - kFloorDepth;
    if (p.y < floor) transform().setPosition({p.x, floor, p.z});
  }
  if (!isInUse) return;

  glm::vec2 in = VB::DriveInput();
  turnInput = in.x;
  moveInput = in.y;
  // Acceleration mode leaves mass out: full throttle at a 0.02 s step gives 1000 * 0.02 = 20 m/s².
  if (rb) rb->addForce(transform().forward() * moveInput * speed * dt, eng::ForceMode::Acceleration);
  if (engineSound)
    engineSound->setPitch(VB::PitchToward(engineSound->pitch(), PitchTarget(moveInput), pitchChangeSpeed * dt));

  float v = rb ? glm::length(rb->velocity()) : 0.0f;
  if (v >= kTurnSpeed) {
    transform().rotate({0, 1, 0}, turnInput * turnSpeed * dt);
  } else if (rb) {
    // At a 0.02 s step 4 percent of the spin goes, so 96 percent remains.
    rb->setAngularVelocity(rb->angularVelocity() * (1.0f - std::clamp(returnSpeed * dt, 0.0f, 1.0f)));
  }
  // The propellers turn in opposite directions, by an angle that follows the hull's speed rather
  // than the throttle.
  if (Propeller_Left) Propeller_Left->transform().rotate({0, 0, 1}, 3.0f * v);
  if (Propeller_Right) Propeller_Right->transform().rotate({0, 0, 1}, -3.0f * v);
  if (rb) rb->setDrag(drag);
}

void BoatController::Update() {
  if (isInUse && VB::LeaveKeyReleased()) Leave();
}

void BoatController::OnTriggerEnter(eng::Collider& other) {
  if (other.object().compareTag("Water")) waterInTouch = &other.object();
}

void BoatController::OnTriggerExit(eng::Collider& other) {
  if (other.object().compareTag("Water")) waterInTouch.reset();
}

}  // namespace VeltramSystem
