/*
 * Turns pointer drags into look values that Update then settles once a frame. A 10 pixel drag in a
 * 0.02 s frame gives 0.2.
 */
#include "Game/VeltramSystem/Scripts/Touchpad.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"

namespace VeltramSystem {

Touchpad* Touchpad::Instance = nullptr;

void Touchpad::Awake() { publishInstance(Instance); }

void Touchpad::OnDrag(const eng::PointerEvent& e) {
  float dt = eng::Time::deltaTime();
  if (FollowsX(ControlMoveAxis)) HorizontalValue = e.delta.x * dt;
  if (FollowsY(ControlMoveAxis)) VerticalValue = e.delta.y * dt;
  _lastDragFrameNumber = eng::Time::frameCount();
}

void Touchpad::OnPointerDown(const eng::PointerEvent& e) {
  _isCurrentlyTweaking = true;
  // Counts the press as a drag, so its frame number is fresh and the resting test does not fire on
  // a new touch.
  OnDrag(e);
}

void Touchpad::OnPointerUp(const eng::PointerEvent&) {
  _isCurrentlyTweaking = false;
  if (!PreserveInertia) {
    HorizontalValue = 0.0f;
    VerticalValue = 0.0f;
  }
}

// Changes no state. Called after Update in the same frame, it would apply the glide a second time.
glm::vec2 Touchpad::settledLook() const {
  glm::vec2 look(HorizontalValue, VerticalValue);
  // A finger resting on the pad sends no drags: it must stop the camera.
  if (_isCurrentlyTweaking && _lastDragFrameNumber < eng::Time::frameCount() - 2) look = glm::vec2(0.0f);
  if (PreserveInertia && !_isCurrentlyTweaking) {
    // With friction 3 and a 0.02 s frame, 6 percent goes: 1.0 becomes 0.94.
    float t = std::clamp(Friction * eng::Time::deltaTime(), 0.0f, 1.0f);
    look += (glm::vec2(0.0f) - look) * t;
  }
  return look;
}

void Touchpad::Update() {
  glm::vec2 look = settledLook();
  HorizontalValue = look.x;
  VerticalValue = look.y;
}

}  // namespace VeltramSystem
