#pragma once
// A car of the street grid: drives from crossing to crossing (a random next one, never back the
// way it came), 2.5 m right of the centre line, at 8 m/s, slowing to 4 m/s within 15 m of the
// crossing ahead and while turning. Steering is pure pursuit of a point a few metres ahead on its
// LaneRoute; speed is a proportional throttle and brake on the wheels. A car slower than
// 0.5 m/s for 4 s (stuck, or on its roof) is put back on a street.
#include <array>
#include <vector>

#include "bench/city_frame/LaneRoute.h"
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

  eng::RigidBody* body = nullptr;
  std::array<eng::WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right
  WorkCounters* counters = nullptr;
  const StreetGrid* grid = nullptr;
  const std::vector<CarDriver*>* fleet = nullptr;  // to keep clear of other cars when placed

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

  Crossing from_, to_, next_;
  LaneRoute route_;
  float slowSeconds_ = 0.0f;
};

}  // namespace cityframe
