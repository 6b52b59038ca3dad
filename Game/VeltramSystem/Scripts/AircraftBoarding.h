#pragma once
// What the helicopter and the airplane add to the vehicles' shared boarding steps
// (VehicleBoarding): the flight panel swap (the joystick and the hit button move onto the
// aircraft's panel and back), the touch hit button, and the death of a hero aboard a wreck.
#include <functional>

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace VeltramSystem::AircraftBoarding {

// The aircraft's GetOn: `board` when it is free, `leave` and the on-foot panels when the hero
// rides it, the panels alone when the key check has just let him out, nothing while boarding.
void Toggle(const eng::Object& aircraft, bool inUse, eng::Object* panel, const std::function<void()>& board,
            const std::function<void()>& leave);

// Hides the on-foot panel and shows `panel` with the joystick and the hit button on it.
void ShowFlightPanel(eng::Object* panel);
// The reverse: the joystick and the hit button back on the on-foot panel, `panel` hidden.
void ShowOnFootPanels(eng::Object* panel);
// On touch only: the HUD's hit button shown or hidden.
void ShowHitButton(bool shown);

// A hero aboard `vehicle` when it blows up dies and is put down at `exit` (he never leaves
// alive and is never removed with the wreck). A hero flying another aircraft is left alone.
// Returns whether he was aboard.
bool KillHeroAboard(const eng::Object& vehicle, eng::Transform& exit);

}  // namespace VeltramSystem::AircraftBoarding
