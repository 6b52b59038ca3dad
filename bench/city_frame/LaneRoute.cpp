/*
 * Turns three neighbouring crossings into a path of two lane straights joined by a quarter circle.
 * The constructor works out the geometry once; progress() maps a point to its distance along the
 * path and pointAt() maps a distance back to a point. Both choose between first lane, arc and next
 * lane by the same turnStart_ and turnEnd_.
 */
#include "bench/city_frame/LaneRoute.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace cityframe {

namespace {
constexpr float kHalfPi = 0.5f * eng::kPi;
}

LaneRoute::LaneRoute(const StreetGrid& grid, const Crossing& from, const Crossing& to, const Crossing& next) {
  d1_ = grid.direction(from, to);
  d2_ = grid.direction(to, next);
  const glm::vec3 r1 = rightOf(d1_);
  start_ = grid.position(from) + r1 * kLaneOffset;
  crossingAt_ = glm::dot(grid.position(to) - start_, d1_);
  turns_ = glm::dot(d1_, d2_) < 0.5f;
  if (!turns_) {
    // centre_ and exit_ stay unset here, so both lookups must test turns_ before using them.
    turnStart_ = turnEnd_ = crossingAt_;
    return;
  }
  const bool right = glm::dot(d2_, r1) > 0.0f;
  radius_ = right ? kRightTurnRadius : kLeftTurnRadius;
  // The two lanes meet at the corner; the arc is tangent to both, `radius_` before and after it.
  const glm::vec3 corner = grid.position(to) + (r1 + rightOf(d2_)) * kLaneOffset;
  // On a 38 m block a right turn's arc runs from 30.5 to about 38.35, a left turn's from 33 to
  // about 44.78.
  turnStart_ = glm::dot(corner - start_, d1_) - radius_;
  turnEnd_ = turnStart_ + radius_ * kHalfPi;
  centre_ = corner - d1_ * radius_ + d2_ * radius_;
  exit_ = corner + d2_ * radius_;
}

float LaneRoute::progress(const glm::vec3& p) const {
  const float along = glm::dot(p - start_, d1_);
  if (!turns_ || along <= turnStart_) return along;
  const float beyond = glm::dot(p - exit_, d2_);
  if (beyond >= 0.0f) return turnEnd_ + beyond;
  const glm::vec3 q = p - centre_;
  const float angle = std::atan2(glm::dot(q, d1_), glm::dot(q, -d2_));
  return turnStart_ + radius_ * std::clamp(angle, 0.0f, kHalfPi);
}

glm::vec3 LaneRoute::pointAt(float s) const {
  if (!turns_ || s <= turnStart_) return start_ + d1_ * s;
  if (s >= turnEnd_) return exit_ + d2_ * (s - turnEnd_);
  const float angle = (s - turnStart_) / radius_;
  return centre_ + radius_ * (-d2_ * std::cos(angle) + d1_ * std::sin(angle));
}

}  // namespace cityframe
