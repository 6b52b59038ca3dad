#pragma once
// Puts the touch-control components on the HUD's widgets, found by name under the HUD root:
// SimpleJoystick on "Joystick" (its graphics "JoystickBase" and "Stick"), Touchpad on "Touchpad",
// MobilePedalButton on "Pedal_Accelerate", "Pedal_Brake", "Pedal_Reverse", MobileSteeringButton
// on "Steer_Left", "Steer_Right", and the MobileInputManager on the HUD root. A widget that is
// missing is skipped. Call it right after the HUD is built, in the same scene build.
#include <string>

namespace eng {
class Object;
}

namespace Scenes {

// Test-city variants that change the joystick: "Joystick_NoMoveBase" (MoveBase off) and
// "Joystick_Horizontal" (x axis only). Any other variant keeps the code defaults.
void AttachTouchControls(eng::Object& hudRoot, const std::string& variant = "");

}  // namespace Scenes
