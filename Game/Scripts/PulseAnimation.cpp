/*
 * Swings the object's x and y scale between 0.92 and 1.08 by default, on a sine of accumulated
 * time.
 */
#include "Game/Scripts/PulseAnimation.h"

#include <cmath>

#include "engine/core/Object.h"

PulseAnimation::PulseAnimation() { updateMode = eng::AnimUpdateMode::Unscaled; }

void PulseAnimation::advance(float seconds) {
  t_ += seconds;
  float s = 1.0f + amplitude * std::sin(t_ / period * 6.2831853f);
  object().transform().setLocalScale({s, s, 1.0f});
}
