/*
 * Shared steps for getting on and off vehicles, driving input, engine sound and collisions. A
 * vehicle passes its own board and leave steps to RunToggle, which picks one by comparing where
 * the hero is parented with the vehicle's in-use flag. The two can disagree for a moment because
 * the flag lags behind, and that disagreement is what tells a repeated key release from a new
 * request. The helpers keep no state of their own; they read the hero, HUD and game manager
 * instances.
 */
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"

#include <algorithm>
#include <cmath>

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/Human.h"
#include "Game/VeltramSystem/Scripts/ObjectiveHooks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WheelCollider.h"

namespace VeltramSystem::VehicleBoarding {

HeroController* Hero() { return HeroController::instance; }

bool HeroAttachedTo(const eng::Object& vehicle) {
  HeroController* h = Hero();
  if (!h) return false;
  // The walk starts at the hero's parent and climbs to the root, so a seat nested at any depth
  // still counts.
  for (const eng::Object* p = h->object().parent(); p; p = p->parent())
    if (p == &vehicle) return true;
  return false;
}

// Parenting is compared with the flag: attached and in use leaves, attached but not yet in use
// does nothing, detached but still in use restores the panels, and neither boards. With no hero he
// counts as detached.
Toggle Decide(const eng::Object& vehicle, bool inUse) {
  bool attached = HeroAttachedTo(vehicle);
  if (attached) return inUse ? Toggle::Leave : Toggle::Nothing;  // still boarding: nothing to undo yet
  // Already left but the flag has not dropped yet: the rider stays where he was put down.
  if (inUse) return Toggle::RestorePanels;
  return Toggle::Board;
}

void RunToggle(const eng::Object& vehicle, bool inUse, const std::function<void()>& board,
               const std::function<void()>& leave) {
  switch (Decide(vehicle, inUse)) {
    case Toggle::Board:
      // The riding panels are not shown here, so the board step has to do that itself.
      board();
      break;
    case Toggle::Leave:
      leave();
      ShowRidingPanels(false);
      break;
    case Toggle::RestorePanels:
      ShowRidingPanels(false);
      break;
    case Toggle::Nothing:
      break;  // still boarding: the same ride
  }
}

void PlaceWheelVisual(eng::WheelCollider* wheel, eng::Object* visual) {
  if (!wheel || !visual) return;
  glm::vec3 p;
  glm::quat q;
  wheel->getWorldPose(p, q);
  visual->transform().setPosition(p);
  visual->transform().setRotation(q);
}

void ShowRidingPanels(bool riding) {
  GameCanvas_Controller* hud = GameCanvas_Controller::instance;
  if (!hud) return;
  if (hud->VehiclePanel) hud->VehiclePanel->setActive(riding);
  if (hud->CharacterPanel) hud->CharacterPanel->setActive(!riding);
}

glm::vec2 DriveInput() { return GameManager::Controls().drive; }

bool LeaveKeyReleased() {
  const PlayerInput& in = GameManager::Controls();
  return GameManager::Instance && !in.touch && in.interact.released;
}

void HornKeys(eng::AudioSource* horn) {
  const PlayerInput& in = GameManager::Controls();
  if (!horn || !GameManager::Instance || in.touch) return;
  // If press and release fall in the same frame, the press wins and the horn starts.
  if (in.horn.pressed)
    horn->play();
  else if (in.horn.released)
    horn->stop();
}

bool HandBrakeHeld() { return GameManager::Controls().jump.held; }

void StartEngine(eng::AudioSource* engine) {
  if (engine) engine->play();
}

void StopEngine(eng::AudioSource* engine) {
  if (engine) engine->stop();
}

float PitchToward(float pitch, float target, float maxDelta) {
  // Snapping inside the last step prevents swinging around the target: with a step of 0.1 toward
  // 1.5, 1.0 becomes 1.1 and 1.45 becomes 1.5.
  if (std::abs(target - pitch) <= maxDelta) return target;
  return pitch + (target > pitch ? maxDelta : -maxDelta);
}

void MissionCheck(eng::Object& vehicle) { ReportCollected(vehicle); }

void RunOver(const eng::Collision& c) {
  eng::Object* other = c.object;
  if (!other || !(other->compareTag("Character") || other->compareTag("Enemy"))) return;
  // A relative speed of exactly 10 still does no harm.
  if (glm::length(c.relativeVelocity) <= kRunOverSpeed) return;
  if (Human* h = other->getComponent<Human>()) h->GetDamage(h->Health, glm::vec3(0.0f));
}

}  // namespace VeltramSystem::VehicleBoarding
