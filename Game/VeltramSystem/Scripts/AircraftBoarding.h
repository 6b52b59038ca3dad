#pragma once
// The boarding steps the helicopter and the airplane share beyond the hero's own GetOnVehicle /
// GetOutVehicle: whether the hero sits in this aircraft, the flight panel swap (the joystick and
// the hit button move onto the aircraft's panel and back), the touch hit button, the leave key,
// and the death of a hero aboard a wreck.
namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class HeroController;

namespace AircraftBoarding {

// The in-use flag follows boarding and leaving this many game seconds late.
inline constexpr float kInUseLag = 0.1f;

// The hero, if there is one and he is alive.
HeroController* LivingHero();
// Whether the hero sits on `vehicle` (parented to it or to a node below it).
bool HeroAboard(const eng::Object& vehicle);
// On keyboard: the interact action released this frame.
bool LeaveKeyReleased();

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

}  // namespace AircraftBoarding
}  // namespace VeltramSystem
