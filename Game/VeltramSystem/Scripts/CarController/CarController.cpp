#include "Game/VeltramSystem/Scripts/CarController/CarController.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace VeltramSystem {

namespace VB = VehicleBoarding;

static const eng::OperationRegistrar<CarController> kCarOps{{"GetOn", &CarController::GetOn}};

void CarController::Start() {
  // The front left wheel's curves serve as the pattern for all four wheels; only their stiffness
  // is replaced below. Without that wheel the default curves are used.
  if (eng::WheelCollider* fl = frontLeftWheelCollider.get()) {
    _forwardFriction = fl->forwardFriction;
    _sidewaysFriction = fl->sidewaysFriction;
  }
  _forwardFriction.stiffness = 1.5f;
  _sidewaysFriction.stiffness = 2.0f;
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(), rearLeftWheelCollider.get(),
                  rearRightWheelCollider.get()})
    if (w) {
      w->forwardFriction = _forwardFriction;
      w->sidewaysFriction = _sidewaysFriction;
    }
  rb = getComponent<eng::RigidBody>();
  if (rb) {
    rb->setMass(1500.0f);
    rb->setDrag(0.2f);
    rb->setAngularDrag(0.5f);
    // A centre of mass half a unit below the body's origin makes the car harder to tip over in
    // turns.
    rb->setCenterOfMass({0.0f, -0.5f, 0.0f});
  }
  // A car nobody drives and no traffic drives stands parked.
  if (!isPlayerDriving && !(trafficCar && trafficCar->enabled())) park();
}

void CarController::GetOn() {
  VB::RunToggle(object(), isPlayerDriving, [this] { board(); }, [this] { Leave(); });
}

void CarController::board() {
  ++ride_;
  parked_ = false;
  if (trafficCar) trafficCar->setEnabled(false);
  VB::StartEngine(engineSound.get());
  setEnabled(true);
  if (navAgent) navAgent->setEnabled(false);
  if (HeroController* hero = VB::Hero()) hero->GetOnVehicle(transform(), false);
  VB::MissionCheck(object());
  // A traffic car's body was its agent's to move; from now on the wheels carry it.
  if (rb && rb->isKinematic()) {
    rb->setKinematic(false);
    rb->setVelocity(glm::vec3(0.0f));
  }
  if (rb) rb->setConstraints(eng::RigidbodyConstraints::None);
  setWheelsEnabled(true);
  if (rb) rb->wakeUp();
  VB::ShowRidingPanels(true);
  startSequence(StartToUse(true));
}

void CarController::Leave() {
  // Right after boarding isPlayerDriving is still false, so the car cannot be left until the lag
  // has passed.
  if (!isPlayerDriving || !VB::HeroAttachedTo(object())) return;
  if (HeroController* hero = VB::Hero(); hero && playerGetOutPoint)
    hero->GetOutVehicle(playerGetOutPoint->transform(), false);
  VB::StopEngine(engineSound.get());
  if (audioSourceHorn) audioSourceHorn->stop();
  startSequence(StartToUse(false));
}

// Nothing changes during the wait: after boarding, input is still ignored; after leaving,
// FixedUpdate still applies it until the flag drops.
eng::Sequence CarController::StartToUse(bool decision) {
  co_await eng::Wait(VB::kInUseLag);
  // Once this is false FixedUpdate writes no more torques, so the wheels would keep their last
  // values if they were not set below.
  isPlayerDriving = decision;
  if (decision) co_return;
  // Nobody at the pedals: no drive, full brakes, and once it has stopped the car is frozen where
  // it stands (frozen at once, a car left in the air or rolling down a slope would hang there).
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get()})
    if (w) w->motorTorque = 0.0f;
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(), rearLeftWheelCollider.get(),
                  rearRightWheelCollider.get()})
    if (w) w->brakeTorque = breakForce;
  startSequence(parkWhenAtRest(ride_));
}

eng::Sequence CarController::parkWhenAtRest(int ride) {
  // Settled for a few steps in a row, so a car at the top of a bounce is not taken for one at rest.
  int still = 0;
  // One fast frame sets the count back to 0, so only ten slow frames in a row park the car. A car
  // without a body counts as slow.
  while (still < 10) {
    co_await eng::NextFrame{};
    if (ride != ride_ || isPlayerDriving) co_return;  // boarded again meanwhile
    bool slow = !rb || (glm::length(rb->velocity()) < restSpeed && glm::length(rb->angularVelocity()) < restSpeed);
    still = slow ? still + 1 : 0;
  }
  park();
}

void CarController::park() {
  parked_ = true;
  // Position frozen, rotation free: it cannot be pushed away but can still be turned over.
  if (rb) {
    // The remaining motion is cleared as well, because the constraint below leaves rotation free.
    rb->setVelocity(glm::vec3(0.0f));
    rb->setConstraints(eng::RigidbodyConstraints::FreezePosition);
  }
  setWheelsEnabled(false);  // without its wheels the body may fall asleep
}

void CarController::setWheelsEnabled(bool on) {
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(), rearLeftWheelCollider.get(),
                  rearRightWheelCollider.get()})
    if (w) w->setEnabled(on);
}

// Gives either drive or brake, never both. With the default forces, v = 1 gives 1600 drive, v =
// -0.5 at 3 m/s gives -800, and v = -1 at 12 m/s gives 4000 brake. No throttle also brakes fully.
// The speed has no sign, so reversing faster than 5 m/s brakes too.
CarController::Torques CarController::DriveTorques(float v, float s) const {
  if (v > 0.0f || (v < 0.0f && s <= 5.0f)) return {v * motorForce, 0.0f};
  return {0.0f, breakForce};
}

void CarController::FixedUpdate() {
  if (!isPlayerDriving) return;
  glm::vec2 in = VB::DriveInput();
  _horizontalInput = in.x;
  _verticalInput = in.y;

  float speed = rb ? glm::length(rb->velocity()) : 0.0f;
  Torques t = DriveTorques(_verticalInput, speed);
  _currentBreakForce = t.brake;
  // Only the front wheels are driven, while the brake below goes to all four.
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get()})
    if (w) w->motorTorque = t.motor;
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(), rearLeftWheelCollider.get(),
                  rearRightWheelCollider.get()})
    if (w) w->brakeTorque = _currentBreakForce;

  // Half steering at the default limit of 30 gives 15 degrees, whatever the speed.
  _currentSteerAngle = maxSteerAngle * _horizontalInput;
  for (auto* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get()})
    if (w) w->steerAngle = _currentSteerAngle;

  updateWheelPoses();
  if (engineSound) {
    // With the defaults, 14 m/s gives k = 0.5 and a pitch of 1.3; from 28 m/s on it stays at 1.8.
    float k = std::clamp(speed / topPitchSpeed, 0.0f, 1.0f);
    engineSound->setPitch(idlePitch + (topPitch - idlePitch) * k);
  }
}

void CarController::updateWheelPoses() {
  VB::PlaceWheelVisual(frontLeftWheelCollider.get(), frontLeftWheelTransform.get());
  VB::PlaceWheelVisual(frontRightWheelCollider.get(), frontRightWheelTransform.get());
  VB::PlaceWheelVisual(rearRightWheelCollider.get(), rearRightWheelTransform.get());
  VB::PlaceWheelVisual(rearLeftWheelCollider.get(), rearLeftWheelTransform.get());
}

void CarController::Update() {
  if (!isPlayerDriving) return;
  if (VB::LeaveKeyReleased()) Leave();
  VB::HornKeys(audioSourceHorn.get());
}

void CarController::OnCollisionEnter(const eng::Collision& c) {
  // At 64 entries further hits are dropped rather than replacing older ones, until the list is
  // emptied.
  if (c.object && collisions.size() < 64)
    collisions.push_back({c.object->name(), c.object->tag(), glm::length(c.relativeVelocity), eng::Time::frameCount(),
                          eng::Time::time()});
  if (isPlayerDriving) VB::RunOver(c);
}

}  // namespace VeltramSystem
