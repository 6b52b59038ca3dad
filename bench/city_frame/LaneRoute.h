#pragma once
// The line a car follows over one block and into the next: its lane (2.5 m right of the centre
// line) from the crossing it left, round a quarter circle at the crossing ahead when it turns
// (5 m radius turning right, 7.5 m turning left: each clears the building corners with the car's
// width to spare and stays above the car's tightest turn), then the lane of the next block.
// Distances are metres along the route from the lane point beside the `from` crossing.
#include "bench/city_frame/StreetGrid.h"

namespace cityframe {

class LaneRoute {
public:
  static constexpr float kLaneOffset = 2.5f;
  static constexpr float kRightTurnRadius = 5.0f;
  static constexpr float kLeftTurnRadius = 7.5f;

  LaneRoute() = default;
  LaneRoute(const StreetGrid& grid, const Crossing& from, const Crossing& to, const Crossing& next);

  // Distance along the route of the point nearest `p` (roughly: exact on the straights and arc).
  float progress(const glm::vec3& p) const;
  glm::vec3 pointAt(float s) const;
  // Where the turn begins and ends (equal, at the crossing, for a straight run).
  float turnStart() const { return turnStart_; }
  float turnEnd() const { return turnEnd_; }
  // Distance along the route from the start to the crossing ahead.
  float crossingAt() const { return crossingAt_; }
  bool turns() const { return turns_; }
  // Signed distance from the lane line of this block, positive to its right.
  float offLane(const glm::vec3& p) const { return glm::dot(p - start_, rightOf(d1_)); }

private:
  glm::vec3 start_{0.0f}, d1_{0, 0, 1}, d2_{0, 0, 1}, centre_{0.0f}, exit_{0.0f};
  float radius_ = 0.0f, turnStart_ = 0.0f, turnEnd_ = 0.0f, crossingAt_ = 0.0f;
  bool turns_ = false;
};

}  // namespace cityframe
