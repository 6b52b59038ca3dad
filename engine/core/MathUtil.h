#pragma once
// Small numeric helpers the game's formulas are written with (degrees, per-frame smoothing).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/glm.hpp>

namespace eng {

// The one set of circle constants (degrees are the game's angle unit, radians the maths').
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f); }
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  glm::vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}
// The shortest signed difference from `current` to `target`, in (-180, 180].
inline float deltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// A critically damped spring toward `target` that reaches it in about `smoothTime` seconds;
// `velocity` carries the spring's state between calls.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
  if (dt <= 0.0f) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / dt;
  }
  return output;
}

// smoothDamp along the shorter way round the circle.
inline float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                             float maxSpeed = std::numeric_limits<float>::infinity()) {
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt, maxSpeed);
}

}  // namespace eng
