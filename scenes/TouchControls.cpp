/*
 * Makes a finished HUD respond to touch by adding input components to widgets it finds by name.
 * Every component is added only where it is not there yet, so a second call on the same HUD adds
 * nothing twice. Settings are written just after a component is added, which means one that was
 * already present keeps its own values, whatever variant is passed.
 */
#include "scenes/TouchControls.h"

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/CarController/MobilePedalButton.h"
#include "Game/VeltramSystem/Scripts/CarController/MobileSteeringButton.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Scenes {

using namespace VeltramSystem;

void AttachTouchControls(eng::Object& hudRoot, const std::string& variant) {
  if (!hudRoot.getComponent<MobileInputManager>()) hudRoot.addComponent<MobileInputManager>();

  if (eng::Object* j = hudRoot.findBelow("Joystick"); j && !j->getComponent<SimpleJoystick>()) {
    // The whole stick area takes the thumb, not only the two graphics (and with HideOnRelease
    // the graphics are hidden while nothing holds them).
    if (!j->getComponent<eng::Graphic>()) {
      // Alpha 0 keeps this image invisible while it still gives the area a graphic. A Joystick
      // that already has a graphic keeps it unchanged.
      auto* area = j->addComponent<eng::Image>();
      area->color = {1, 1, 1, 0};
    }
    auto* stick = j->addComponent<SimpleJoystick>();
    // A missing JoystickBase or Stick child leaves that field at its default, and the joystick is
    // added all the same.
    if (eng::Object* b = j->findBelow("JoystickBase")) stick->JoystickBase = b->getComponent<eng::Image>();
    if (eng::Object* s = j->findBelow("Stick")) stick->Stick = s->getComponent<eng::Image>();
    if (variant == "Joystick_NoMoveBase") stick->MoveBase = false;
    if (variant == "Joystick_Horizontal") stick->JoystickMoveAxis = ControlMovementDirection::Horizontal;
  }

  if (eng::Object* t = hudRoot.findBelow("Touchpad"); t && !t->getComponent<Touchpad>()) t->addComponent<Touchpad>();

  struct Pedal {
    const char* name;
    MobilePedalButton::PedalType type;
  };
  // The type goes on after addComponent returns, so nothing that runs during the adding can count
  // on it.
  for (Pedal p : {Pedal{"Pedal_Accelerate", MobilePedalButton::PedalType::Accelerate},
                  Pedal{"Pedal_Brake", MobilePedalButton::PedalType::Brake},
                  Pedal{"Pedal_Reverse", MobilePedalButton::PedalType::Reverse}})
    if (eng::Object* o = hudRoot.findBelow(p.name); o && !o->getComponent<MobilePedalButton>())
      o->addComponent<MobilePedalButton>()->pedalType = p.type;

  struct Steer {
    const char* name;
    MobileSteeringButton::Direction direction;
  };
  for (Steer s : {Steer{"Steer_Left", MobileSteeringButton::Direction::Left},
                  Steer{"Steer_Right", MobileSteeringButton::Direction::Right}})
    if (eng::Object* o = hudRoot.findBelow(s.name); o && !o->getComponent<MobileSteeringButton>())
      o->addComponent<MobileSteeringButton>()->direction = s.direction;
}

}  // namespace Scenes
