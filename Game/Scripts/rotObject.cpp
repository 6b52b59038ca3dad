/*
 * Turns the object about its Y axis once per frame. Outside "Game" a drag sets the speed and
 * direction, and frames with no touch reuse both, so f_difX and i_direction carry the spin on
 * after release.
 */
#include "Game/Scripts/rotObject.h"

#include <cmath>

#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

// The pointer comes from the frame's player input (the first finger, else the mouse).
void rotObject::Awake() { VeltramSystem::PlayerInputSampler::of(scene()); }

void rotObject::Update() {
  const bool game = scene().name() == "Game";
  const VeltramSystem::PlayerInput& in = VeltramSystem::PlayerInputSampler::of(*this);
  auto& t = object().transform();
  auto spin = [&t](float degrees) { t.rotate({0.0f, degrees, 0.0f}); };
  if (!game && in.pointer.pressed) {
    f_difX = 0.0f;
    return;
  }
  if (!game && in.pointer.held) {
    float mouseX = in.pointerTravel.x;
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
    // Steps the speed by 0.05 a frame toward 0.5 without hunting around it: 0.52 stays put, since
    // 0.47 would only have to be raised again.
    if (f_difX > 0.5f && f_difX - 0.05f >= 0.5f) f_difX -= 0.05f;
    if (f_difX < 0.5f) f_difX += 0.05f;
    spin(f_difX * float(i_direction) / 5.0f);
  } else {
    spin(f_difX * float(i_direction) / 2.5f);
  }
}
