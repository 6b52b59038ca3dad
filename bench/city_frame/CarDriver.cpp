#include "bench/city_frame/CarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace cityframe {
namespace {

constexpr float kRestHeight = 0.6f;  // body origin above the road with the springs settled
constexpr float kClearance = 9.0f;   // from other cars when placed

}  // namespace

float CarDriver::speed() const {
  glm::vec3 v = body->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float CarDriver::routeError() const {
  const glm::vec3 p = transform().position();
  glm::vec3 q = route_.pointAt(route_.progress(p));
  return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z));
}

void CarDriver::placeOnStreet() {
  glm::vec3 spot(0.0f), dir(0, 0, 1);
  for (int tries = 0; tries < 32; ++tries) {
    from_ = grid->randomCrossing();
    std::vector<Crossing> ways = grid->neighbours(from_);
    to_ = ways[size_t(eng::Random::range(0, int(ways.size())))];
    dir = grid->direction(from_, to_);
    const float along = eng::Random::range(0.3f, 0.7f);
    spot = glm::mix(grid->position(from_), grid->position(to_), along) + rightOf(dir) * LaneRoute::kLaneOffset;
    bool clear = true;
    if (fleet)
      for (const CarDriver* other : *fleet)
        if (other != this && glm::distance(other->transform().position(), spot) < kClearance) clear = false;
    if (clear) break;
  }
  next_ = grid->nextCrossing(from_, to_);
  route_ = LaneRoute(*grid, from_, to_, next_);
  spot.y = kRestHeight;
  transform().setPositionAndRotation(spot, eng::lookRotation(dir));
  body->setVelocity(glm::vec3(0.0f));
  body->setAngularVelocity(glm::vec3(0.0f));
  slowSeconds_ = 0.0f;
}

void CarDriver::advance() {
  from_ = to_;
  to_ = next_;
  next_ = grid->nextCrossing(from_, to_);
  route_ = LaneRoute(*grid, from_, to_, next_);
}

void CarDriver::FixedUpdate() {
  const float dt = eng::Time::deltaTime();
  const eng::Transform& t = transform();
  const glm::vec3 pos = t.position();

  const float v = speed();
  slowSeconds_ = v < kStuckSpeed ? slowSeconds_ + dt : 0.0f;
  if (slowSeconds_ >= kStuckSeconds || pos.y < -10.0f) {
    ++counters->carResets;
    placeOnStreet();
    drive(0.0f, 0.0f);
    return;
  }

  // Round the turn (or through the crossing): the next block begins.
  float s = route_.progress(pos);
  if (s >= (route_.turns() ? route_.turnEnd() : route_.crossingAt())) {
    advance();
    s = route_.progress(pos);
  }

  // Pure pursuit: steer the rear axle onto the arc through the route point `look` metres ahead.
  const glm::vec3 fwd = t.forward();
  const float forwardSpeed = glm::dot(body->velocity(), fwd);
  const float look = std::clamp(2.0f + 0.5f * std::abs(forwardSpeed), 3.5f, 7.0f);
  const glm::vec3 rear = pos - fwd * (kWheelBase * 0.5f);
  const glm::vec3 to = route_.pointAt(route_.progress(rear) + look) - rear;
  const float lx = glm::dot(to, t.right()), lz = glm::dot(to, fwd);
  const float alpha = std::atan2(lx, lz);
  const float reach = std::max(1.0f, std::sqrt(lx * lx + lz * lz));
  const float steer =
      std::clamp(std::atan(2.0f * kWheelBase * std::sin(alpha) / reach) * eng::kRadToDeg, -kMaxSteer, kMaxSteer);

  const bool turning = route_.turns() && s >= route_.turnStart() - 1.0f;
  const bool slow = route_.crossingAt() - s < kSlowZone || turning || std::abs(steer) > 10.0f;
  drive(slow ? kSlowSpeed : kCruiseSpeed, steer);
}

void CarDriver::drive(float targetSpeed, float steerDegrees) {
  const float forwardSpeed = glm::dot(body->velocity(), transform().forward());
  const float error = targetSpeed - forwardSpeed;
  float motor = 0.0f, brake = 0.0f;
  if (targetSpeed <= 0.0f) brake = kMaxBrake;
  else if (error > 0.0f) motor = std::min(kMaxMotor, 400.0f * error);
  else if (error < -0.3f) brake = std::min(kMaxBrake, 400.0f * -error);
  for (size_t i = 0; i < wheels.size(); ++i) {
    eng::WheelCollider* w = wheels[i];
    const bool front = i < 2;
    w->steerAngle = front ? steerDegrees : 0.0f;
    w->motorTorque = front ? 0.0f : motor;
    w->brakeTorque = brake;
  }
}

}  // namespace cityframe
