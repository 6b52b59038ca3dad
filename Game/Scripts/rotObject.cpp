/*
 * Turns pointer movement into a yaw of the object and keeps it spinning after release. The press
 * frame zeroes f_difX, each held frame recomputes it from the movement, and released frames spin
 * by it in the direction i_direction last took.
 */
#include "Game/Scripts/rotObject.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

// Touch works like the mouse: the first finger is the pointer.
bool rotObject::pointerDownThisFrame() const {
  if (eng::Input::mouse().wasPressedThisFrame(eng::MouseButton::Left)) return true;
  for (const auto& t : eng::Input::touchscreen().touches())
    if (t.phase == eng::TouchPhase::Began) return true;
  return false;
}

bool rotObject::pointerHeld() const {
  if (eng::Input::mouse().isPressed(eng::MouseButton::Left)) return true;
  for (const auto& t : eng::Input::touchscreen().touches())
    if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) return true;
  return false;
}

float rotObject::pointerMoveX() const {
  const auto& touches = eng::Input::touchscreen().touches();
  // While a touch exists, its movement is used and the mouse's is ignored.
  if (!touches.empty()) return touches.front().delta.x;
  return eng::Input::mouse().delta().x;
}

void rotObject::Update() {
  const bool game = scene().name() == "Game";
  auto& t = object().transform();
  auto spin = [&t](float degrees) { t.rotate({0.0f, degrees, 0.0f}); };
  if (!game && pointerDownThisFrame()) {
    f_difX = 0.0f;
    return;
  }
  if (!game && pointerHeld()) {
    float mouseX = pointerMoveX();
    // f_lastX holds the previous movement negated, so a steady 10 per frame gives |-10 - 10| = 20,
    // a turn of 4 degrees.
    f_difX = std::abs(f_lastX - mouseX);
    if (f_lastX < mouseX) {
      i_direction = 1;
      spin(f_difX / 5.0f);
    }
    if (f_lastX > mouseX) {
      i_direction = -1;
      spin(f_difX / -5.0f);
    }
    f_lastX = -mouseX;
    return;
  }
  if (!game) {
    // Steps of 0.05 lead to about 0.5 from either side, a spin of 0.1 degrees per frame; the
    // second test keeps a decrease from crossing 0.5.
    if (f_difX > 0.5f && f_difX - 0.05f >= 0.5f) f_difX -= 0.05f;
    if (f_difX < 0.5f) f_difX += 0.05f;
    spin(f_difX * float(i_direction) / 5.0f);
  } else {
    // f_difX does not change in this scene: its default 0.5 gives 0.2 degrees per frame.
    spin(f_difX * float(i_direction) / 2.5f);
  }
}
