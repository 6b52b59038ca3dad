/*
 * Carries out the boarding steps that flying vehicles share, while the aircraft supplies its own
 * board and leave actions as callbacks. Toggle takes its decision from VehicleBoarding and
 * restores the on-foot panels after a departure. The joystick and hit button are single HUD
 * widgets moved between panels, so a ShowFlightPanel must be followed by ShowOnFootPanels before
 * they are back in place for walking.
 */
#include "Game/VeltramSystem/Scripts/AircraftBoarding.h"

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "Game/VeltramSystem/Scripts/VehicleBoarding.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace VeltramSystem::AircraftBoarding {

namespace {
GameCanvas_Controller* hud() { return GameCanvas_Controller::instance; }

// Does nothing if either side is missing, so the widget then stays under its present parent.
void moveUnder(const eng::Ref<eng::Object>& widget, eng::Object* panel) {
  if (widget && panel) widget->transform().setParent(&panel->transform(), false);
}
}  // namespace


void Toggle(const eng::Object& aircraft, bool inUse, eng::Object* panel, const std::function<void()>& board,
            const std::function<void()>& leave) {
  switch (VehicleBoarding::Decide(aircraft, inUse)) {
    case VehicleBoarding::Toggle::Board: board(); break;
    case VehicleBoarding::Toggle::Leave:
      leave();
      ShowOnFootPanels(panel);
      break;
    // The hero is already out here, so leave() must not run a second time.
    case VehicleBoarding::Toggle::RestorePanels: ShowOnFootPanels(panel); break;
    case VehicleBoarding::Toggle::Nothing: break;  // still boarding: the same ride
  }
}

void ShowFlightPanel(eng::Object* panel) {
  GameCanvas_Controller* h = hud();
  if (!h) return;
  h->Hide_UI_For_Vehicle();
  moveUnder(h->Joystick, panel);
  moveUnder(h->Button_Hit, panel);
  if (panel) panel->setActive(true);
}

void ShowOnFootPanels(eng::Object* panel) {
  GameCanvas_Controller* h = hud();
  if (!h) return;
  h->Show_UI_For_Vehicle();
  moveUnder(h->Joystick, h->CharacterPanel.get());
  moveUnder(h->Button_Hit, h->CharacterPanel.get());
  if (panel) panel->setActive(false);
}

void ShowHitButton(bool shown) {
  if (!GameManager::IsTouchScheme() || !hud()) return;
  if (shown) hud()->Show_Button_Hit();
  else hud()->Hide_Button_Hit();
}

bool KillHeroAboard(const eng::Object& vehicle, eng::Transform& exit) {
  HeroController* h = HeroController::instance;
  // Tested before any damage is dealt, so a wreck without the hero costs him nothing and the
  // caller leaves the panels alone.
  if (!h || !VehicleBoarding::HeroAttachedTo(vehicle)) return false;
  h->GetDamagePlayer(h->Health);  // dead first, so being put down does not stand him up again
  h->GetOutVehicle(exit, false);
  return true;
}

}  // namespace VeltramSystem::AircraftBoarding
