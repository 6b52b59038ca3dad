#pragma once
// A loose crate: dropped spinning from 20–45 m over a random street point, and dropped again
// 300 fixed steps (6 s) after its last drop.
#include "bench/city_frame/StreetGrid.h"
#include "bench/city_frame/WorkCounters.h"
#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

namespace cityframe {

class DroppedBox : public eng::Component {
public:
  static constexpr int kStepsBetweenDrops = 300;
  eng::RigidBody* body = nullptr;
  WorkCounters* counters = nullptr;
  const StreetGrid* grid = nullptr;

  // Places the box as if it had been dropped `stepsAgo` fixed steps before the run started (so
  // the boxes' drops are spread over the period); does not count as a drop.
  void startAsDroppedBefore(int stepsAgo, float halfHeight);
  void FixedUpdate() override;

private:
  void drop();
  int stepsSinceDrop_ = 0;
};

}  // namespace cityframe
