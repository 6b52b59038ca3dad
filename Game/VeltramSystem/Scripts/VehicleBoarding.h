#pragma once
// The steps every rideable vehicle repeats when the hero boards and leaves it. The vehicles share
// no base class; each calls these helpers in its own order.
//
// The toggle (GetOn) and Leave of a vehicle act only while the hero is attached to that vehicle:
// one interact release reaches a ridden vehicle twice in the same frame (the hero's interaction
// and the vehicle's own key check), and a second release may come within the in-use lag, so the
// rider must be put down once, at the exit point, never twice.
#include <functional>

#include <glm/glm.hpp>

namespace eng {
class AudioSource;
class Object;
class Transform;
class WheelCollider;
struct Collision;
}  // namespace eng

namespace VeltramSystem {

class HeroController;

namespace VehicleBoarding {

// The in-use flag follows boarding and leaving this many game seconds late.
inline constexpr float kInUseLag = 0.1f;
// People struck faster than this (m/s, relative speed) by a driven car or motorbike die.
inline constexpr float kRunOverSpeed = 10.0f;

// The hero when present and alive enough to be handled (null otherwise).
HeroController* Hero();
// Whether the hero sits on `vehicle` (parented to it or to a node below it, such as a seat).
bool HeroAttachedTo(const eng::Object& vehicle);

// What the toggle should do for a vehicle whose in-use flag is `inUse`.
enum class Toggle { Board, Leave, RestorePanels, Nothing };
Toggle Decide(const eng::Object& vehicle, bool inUse);
// A ground vehicle's GetOn: decides, then boards or leaves through the vehicle's own steps and
// puts the on-foot panels back after leaving.
void RunToggle(const eng::Object& vehicle, bool inUse, const std::function<void()>& board,
               const std::function<void()>& leave);

// Puts a wheel's visual where its collider's wheel is (either may be missing: then nothing).
void PlaceWheelVisual(eng::WheelCollider* wheel, eng::Object* visual);

// HUD panels: riding shows VehiclePanel and hides CharacterPanel, on foot the reverse.
void ShowRidingPanels(bool riding);

// The frame's drive input (PlayerInput::drive): touch has the pedals and steering buttons,
// keyboard and gamepad the move axes. x = steering -1..1, y = throttle -1..1.
glm::vec2 DriveInput();
// The vehicle's own key check: on keyboard, the interact button released this frame.
bool LeaveKeyReleased();
// On keyboard: the horn starts when its button is pressed and stops when released.
void HornKeys(eng::AudioSource* horn);
// Whether the jump button (the motorbike's hand brake) is held, on keyboard.
bool HandBrakeHeld();

void StartEngine(eng::AudioSource* engine);
void StopEngine(eng::AudioSource* engine);
// An engine pitch moved toward `target` by at most `maxDelta`, landing exactly on it.
float PitchToward(float pitch, float target, float maxDelta);

// Car and motorbike: a mission step asking for this vehicle (its objective checker) is done.
void MissionCheck(eng::Object& vehicle);
// Car and motorbike while driven: a person (tag "Character" or "Enemy") struck faster than
// kRunOverSpeed takes damage equal to its health. Objects without a Human are ignored.
void RunOver(const eng::Collision& collision);

}  // namespace VehicleBoarding
}  // namespace VeltramSystem
