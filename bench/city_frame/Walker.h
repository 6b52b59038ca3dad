#pragma once
// A pedestrian: its NavMeshAgent walks it to a random street point, and on arrival it picks the
// next one.
#include "bench/city_frame/StreetGrid.h"
#include "bench/city_frame/WorkCounters.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"

namespace cityframe {

class Walker : public eng::Component {
public:
  static constexpr float kArriveDistance = 0.5f;
  eng::NavMeshAgent* agent = nullptr;
  const eng::NavSystem* nav = nullptr;
  WorkCounters* counters = nullptr;
  const StreetGrid* grid = nullptr;

  void Start() override { pickTarget(); }
  void Update() override {
    if (agent->pathPending() || agent->remainingDistance() > kArriveDistance) return;
    ++counters->arrivals;
    pickTarget();
  }

private:
  void pickTarget() { agent->setDestination(grid->randomStreetPointOnMesh(*nav)); }
};

}  // namespace cityframe
