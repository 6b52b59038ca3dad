/*
 * Carries an aircraft through boarding, firing, ground contact and its end in an explosion. GetOn
 * hands the choice between boarding and leaving to AircraftBoarding; board and Leave then move the
 * hero and start StarttoUse, which switches the weapon at once but isInUse only after a lag.
 * Collisions maintain the ground contacts behind IsOnGround and may end in Explode, whose
 * exploded_ flag makes later GetOn calls do nothing.
 */
#include "Game/VeltramSystem/Scripts/AircraftController.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/AircraftBoarding.h"
#include "Game/VeltramSystem/Scripts/ExplosionScript.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/MissileLauncher.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Slider.h"

namespace VeltramSystem {

namespace Board = AircraftBoarding;

static const eng::OperationRegistrar<AircraftController> kAircraftOps{
    {"GetOn", &AircraftController::GetOn},
    {"Leave", &AircraftController::Leave},
    {"Fire_Missile", &AircraftController::Fire_Missile},
};

eng::Transform& AircraftController::exitPoint() {
  return playerGetOutPoint ? playerGetOutPoint->transform() : transform();
}

// --- Boarding and leaving

void AircraftController::GetOn() {
  if (exploded_) return;
  Board::Toggle(object(), isInUse, panel(), [this] { board(); }, [this] { Leave(); });
}

void AircraftController::board() {
  HeroController* hero = VehicleBoarding::Hero();
  // A hero whose transform has a parent is already attached to something, so he is turned away
  // before any state changes.
  if (!hero || hero->Health <= 0 || hero->transform().parent()) return;
  hero->GetOnVehicle(transform(), false);
  startUp(*hero);
  Board::ShowFlightPanel(panel());
  startSequence(StarttoUse(true));
}

void AircraftController::Leave() {
  // isInUse turns true only after the lag, so a call made while boarding is still under way does
  // nothing.
  if (!isInUse || !VehicleBoarding::HeroAttachedTo(object())) return;
  if (HeroController* hero = HeroController::instance) hero->GetOutVehicle(exitPoint(), false);
  shutDown();
  startSequence(StarttoUse(false));
}

eng::Sequence AircraftController::StarttoUse(bool decision) {
  if (canFire) {
    if (MissileLauncher* gun = launcher()) gun->setEnabled(decision);
    Board::ShowHitButton(decision);
  }
  co_await eng::Wait(VehicleBoarding::kInUseLag);
  isInUse = decision;
}

void AircraftController::Fire_Missile() {
  MissileLauncher* gun = launcher();
  if (canFire && isInUse && gun && gun->enabled()) gun->Fire_Missile();
}

bool AircraftController::NudgeSlider(eng::Slider* slider, float up, float down) {
  if (!GameManager::Instance || !slider) return false;
  const PlayerInput& in = GameManager::Controls();
  // Jump wins when both are held. The amounts apply per call, with no time scaling.
  if (in.jump.held) slider->setValue(slider->value() + up);
  else if (in.sprint.held) slider->setValue(slider->value() - down);
  else return false;
  return true;
}

// --- Ground and crashes

void AircraftController::OnCollisionEnter(const eng::Collision& collision) {
  collisions.add(collision);
  if (!collision.object) return;
  // Read before the branch below can set IsOnGround, so breaks gets the state before this contact:
  // false on the first ground touch.
  const bool wasOnGround = IsOnGround;
  if (collision.object->compareTag("Ground")) {
    groundTouches_.emplace_back(collision.collider);
    IsOnGround = true;
  }
  if (!collision.object->compareTag("Player") && breaks(collision, wasOnGround)) Explode();
}

void AircraftController::OnCollisionExit(const eng::Collision& collision) {
  // One entry per touching pair of colliders; a removed collider says no goodbye, so its entry
  // simply goes dead.
  auto it = std::find_if(groundTouches_.begin(), groundTouches_.end(),
                         [&](const eng::Ref<eng::Collider>& c) { return c.get() == collision.collider; });
  if (it != groundTouches_.end()) groundTouches_.erase(it);
  // Leaving one of two touched ground colliders keeps one entry, so the aircraft stays grounded.
  // Dead entries must go as well, or removed ground would keep the list from emptying.
  std::erase_if(groundTouches_, [](const eng::Ref<eng::Collider>& c) { return !c; });
  if (!groundTouches_.empty() || !IsOnGround) return;
  IsOnGround = false;
  leftGround();
}

void AircraftController::Explode() {
  // However many contacts arrive in one step, the aircraft blows up once.
  if (exploded_ || object().isDestroying()) return;
  exploded_ = true;
  isInUse = false;
  // The panels swap back only if the hero was aboard, so an empty aircraft blowing up leaves the
  // HUD's panels alone.
  if (Board::KillHeroAboard(object(), exitPoint())) Board::ShowOnFootPanels(panel());
  SpawnExplosion(scene(), explosion(), transform().position(), object().name());
  stopEffects();
  object().destroy(0.1f);
}

}  // namespace VeltramSystem
