#include "Game/VeltramSystem/Scripts/AircraftBoarding.h"

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/HeroController.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace VeltramSystem::AircraftBoarding {

namespace {
GameCanvas_Controller* hud() { return GameCanvas_Controller::instance; }

void moveUnder(const eng::Ref<eng::Object>& widget, eng::Object* panel) {
  if (widget && panel) widget->transform().setParent(&panel->transform(), false);
}
}  // namespace

HeroController* LivingHero() {
  HeroController* h = HeroController::instance;
  return h && h->Health > 0 ? h : nullptr;
}

bool HeroAboard(const eng::Object& vehicle) {
  HeroController* h = HeroController::instance;
  if (!h) return false;
  for (eng::Transform* t = h->transform().parent(); t; t = t->parent())
    if (&t->object() == &vehicle) return true;
  return false;
}


bool LeaveKeyReleased() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->controllerType == ControllerType::KeyboardMouse && gm->interactAction.wasReleasedThisFrame();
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
  if (!h || !HeroAboard(vehicle)) return false;
  h->GetDamagePlayer(h->Health);  // dead first, so being put down does not stand him up again
  h->GetOutVehicle(exit, false);
  return true;
}

}  // namespace VeltramSystem::AircraftBoarding
