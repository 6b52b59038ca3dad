#include "bench/city_frame/LaneTraffic.h"

#include <algorithm>
#include <cmath>

namespace cityframe {
namespace {

int axisOf(const glm::vec3& heading) { return std::abs(heading.x) > std::abs(heading.z) ? 0 : 1; }

// Neighbouring crossings start their turns at different times, so a green wave does not sweep
// the whole grid at once.
float phaseOffset(const Crossing& c) { return float((c.i * 3 + c.j * 5) % 4) * 0.25f * LaneTraffic::kPhaseSeconds; }

}  // namespace

const std::vector<CarDriver*>& LaneTraffic::carsOn(const Crossing& from, const Crossing& to) {
  return lanes_[key(from, to)];  // the map's elements stay where they are as it grows
}

void LaneTraffic::join(CarDriver* car, const Crossing& from, const Crossing& to) {
  lanes_[key(from, to)].push_back(car);
}

void LaneTraffic::leave(CarDriver* car, const Crossing& from, const Crossing& to) {
  auto it = lanes_.find(key(from, to));
  if (it == lanes_.end()) return;
  std::vector<CarDriver*>& cars = it->second;
  // Keep the order of the rest: the drivers read the list in order, and runs must repeat.
  cars.erase(std::remove(cars.begin(), cars.end(), car), cars.end());
}

bool LaneTraffic::mayEnter(const Crossing& at, const Passage& way, float time) const {
  const int axis = axisOf(way.heading);
  const int turn = int(std::floor((time + phaseOffset(at)) / kPhaseSeconds)) % 2;
  if (axis != turn) return false;
  auto it = crossings_.find(key(at));
  if (it == crossings_.end()) return true;
  for (const Inside& in : it->second) {
    if (axisOf(in.way.heading) != axis) return false;  // still clearing from the other turn
    const bool oncoming = glm::dot(in.way.heading, way.heading) < 0.0f;
    if (oncoming && (way.turnsLeft || in.way.turnsLeft)) return false;
  }
  return true;
}

int LaneTraffic::leavingToward(const Crossing& at, const Crossing& exitTo) const {
  auto it = crossings_.find(key(at));
  if (it == crossings_.end()) return 0;
  return int(std::count_if(it->second.begin(), it->second.end(),
                           [&](const Inside& in) { return in.way.exitTo == exitTo; }));
}

void LaneTraffic::enter(const CarDriver* car, const Crossing& at, const Passage& way) {
  crossings_[key(at)].push_back({car, way});
}

void LaneTraffic::exit(const CarDriver* car, const Crossing& at) {
  auto it = crossings_.find(key(at));
  if (it == crossings_.end()) return;
  // One entry: a car passing two crossings that count as one is in it twice.
  auto& inside = it->second;
  auto mine = std::find_if(inside.begin(), inside.end(), [&](const Inside& in) { return in.car == car; });
  if (mine != inside.end()) inside.erase(mine);
}

}  // namespace cityframe
