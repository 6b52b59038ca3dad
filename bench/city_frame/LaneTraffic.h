#pragma once
// Who drives where on the street grid, so a car asks only about its neighbours: the cars on each
// lane block (one direction of the street between two crossings), and who is inside each
// crossing (crossings closer together than a car can wait between are one, named by the drivers). Crossings take turns by axis like a traffic light (the streets along x, then those
// along z, each for a few seconds), and within a turn a car turning left and the oncoming traffic
// do not share the crossing. Every query looks at one block or one crossing, never at the fleet,
// so a car's cost does not grow with the number of cars.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "bench/city_frame/StreetGrid.h"

namespace cityframe {

class CarDriver;

class LaneTraffic {
public:
  static constexpr float kPhaseSeconds = 8.0f;  // how long one axis has the crossing

  // The cars on the lane block from `from` to `to`, in the order they joined. The list lives as
  // long as this object, so a driver keeps it for as long as it drives that block.
  const std::vector<CarDriver*>& carsOn(const Crossing& from, const Crossing& to);
  void join(CarDriver* car, const Crossing& from, const Crossing& to);
  void leave(CarDriver* car, const Crossing& from, const Crossing& to);

  // How a car passes a crossing: the way it enters, whether it turns left, and the block it
  // leaves by.
  struct Passage {
    glm::vec3 heading{0, 0, 1};
    bool turnsLeft = false;
    Crossing exitTo;
  };
  // Whether a car may enter `at` now (its axis has the turn and nothing inside crosses its way).
  bool mayEnter(const Crossing& at, const Passage& way, float time) const;
  // How many cars inside `at` leave it toward `exitTo`.
  int leavingToward(const Crossing& at, const Crossing& exitTo) const;
  void enter(const CarDriver* car, const Crossing& at, const Passage& way);
  void exit(const CarDriver* car, const Crossing& at);

private:
  struct Inside {
    const CarDriver* car;
    Passage way;
  };
  static std::uint64_t key(const Crossing& c) { return (std::uint64_t(std::uint32_t(c.i)) << 32) | std::uint32_t(c.j); }
  static std::uint64_t key(const Crossing& a, const Crossing& b) {
    return key(a) * 0x9E3779B97F4A7C15ull ^ key(b);
  }

  std::unordered_map<std::uint64_t, std::vector<CarDriver*>> lanes_;
  std::unordered_map<std::uint64_t, std::vector<Inside>> crossings_;
};

}  // namespace cityframe
