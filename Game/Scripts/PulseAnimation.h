#pragma once
// The attention animation of a menu element (the chosen weather, the daily reward of the day, the
// reward button): while enabled its object's scale breathes around 1. Switched off, it leaves the
// scale where it is; the screens put it back to 1 themselves.
#include "engine/anim/AnimComponent.h"

class PulseAnimation : public eng::AnimComponent {
public:
  float amplitude = 0.08f;
  float period = 0.9f;  // seconds per breath

  PulseAnimation();
  void advance(float seconds) override;

private:
  float t_ = 0.0f;
};
