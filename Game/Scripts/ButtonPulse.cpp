#include "Game/Scripts/ButtonPulse.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

void ButtonPulse::OnEnable() {
  rest_ = transform().localScale();
  clock_ = 0.0f;
}

void ButtonPulse::OnDisable() { transform().setLocalScale(rest_); }

void ButtonPulse::Update() {
  // Real time: the tutorial may run while a panel has frozen the game.
  clock_ += eng::Time::unscaledDeltaTime();
  float s = 1.0f + amount * 0.5f * (1.0f - std::cos(clock_ * cyclesPerSecond * glm::two_pi<float>()));
  transform().setLocalScale(rest_ * s);
}
