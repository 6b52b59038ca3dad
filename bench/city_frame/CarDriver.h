#pragma once
// A car of the street grid: drives from crossing to crossing (a random next one, never back the
// way it came), 2.5 m right of the centre line, at 8 m/s, slowing to 4 m/s within 15 m of the
// crossing ahead and while turning. Steering is pure pursuit of a point a few metres ahead on its
// LaneRoute; speed is a proportional throttle and brake on the wheels. It keeps its distance
// from the car ahead in its lane, waits at the stop line for its turn at the crossing and for room
// in the block beyond it (LaneTraffic). A car slower than 0.5 m/s for 4 s while nothing holds it
// (stuck, or on its roof), or held for a minute (gridlock), is put back on a street.
#include <array>
#include <vector>

#include "bench/city_frame/LaneRoute.h"
#include "bench/city_frame/LaneTraffic.h"
#include "bench/city_frame/StreetGrid.h"
#include "bench/city_frame/WorkCounters.h"
#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace cityframe {

class CarDriver : public eng::Component {
public:
  static constexpr float kCruiseSpeed = 8.0f;
  static constexpr float kSlowSpeed = 4.0f;
  static constexpr float kSlowZone = 15.0f;
  static constexpr float kStuckSpeed = 0.5f;
  static constexpr float kStuckSeconds = 4.0f;
  static constexpr float kWheelBase = 2.7f;
  static constexpr float kMaxSteer = 35.0f;     // degrees
  static constexpr float kMaxMotor = 800.0f;    // N·m per driven wheel
  static constexpr float kMaxBrake = 900.0f;    // N·m per wheel
  static constexpr float kLength = 4.2f;
  static constexpr float kFollowGap = 2.5f;     // m, bumper to bumper, when stopped behind a car
  static constexpr float kComfortBrake = 3.0f;  // m/s², planning a stop
  static constexpr float kStopLineBack = 8.0f;  // centre of a waiting car, before the crossing's centre
  static constexpr float kClearOfCrossing = 7.5f;  // past the crossing's centre line: out of it
  static constexpr float kHeldSeconds = 60.0f;
  static constexpr float kShortBlock = 2.0f * kStopLineBack;  // no room to wait between its crossings

  eng::RigidBody* body = nullptr;
  std::array<eng::WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
  WorkCounters* counters = nullptr;
  const StreetGrid* grid = nullptr;
  LaneTraffic* lanes = nullptr;  // the neighbours: to follow them, and to keep clear when placed

  // Puts the car at rest on a random street segment, in its lane, facing along it.
  void placeOnStreet();
  void FixedUpdate() override;

  // Ground speed (m/s).
  float speed() const;
  // How far (m) the car is from the line it follows (lane or turning arc).
  float routeError() const;

private:
  void advance();
  void drive(float targetSpeed, float steerDegrees);
  // The fastest speed that still stops behind the nearest car ahead on this route (cruise when
  // there is none within reach).
  float followSpeed(float s) const;
  // The fastest speed for the crossing ahead: free once this car holds it, else stopping at the
  // line; claims it when its turn has come and the block beyond has room.
  float crossingSpeed(float s);
  bool exitHasRoom() const;
  LaneTraffic::Passage passage() const;
  // The crossing a claim on `c` is made for: crossings a short block apart count as one.
  Crossing junctionOf(Crossing c) const;
  void releaseCrossings();
  // The crossing after `to_`: a random one, never back (straight on rather than turn into or
  // out of a short block).
  Crossing pickNext() const;
  // What the route's crossings and lanes are, looked up once per block.
  void settleOnRoute();

  Crossing from_, to_, next_;
  LaneRoute route_;
  float slowSeconds_ = 0.0f;
  float heldSeconds_ = 0.0f;
  bool holdsAhead_ = false;   // this car may cross `to_`
  bool holdsBehind_ = false;  // still inside `from_`
  bool onStreet_ = false;     // joined its lane block
  const std::vector<CarDriver*>* lane_ = nullptr;      // the cars on from_ → to_
  const std::vector<CarDriver*>* nextLane_ = nullptr;  // ... and on to_ → next_
  Crossing junctionAhead_;                             // what a claim on to_ is made for
};

}  // namespace cityframe
