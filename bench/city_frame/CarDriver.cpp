#include "bench/city_frame/CarDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace cityframe {
namespace {

constexpr float kRadToDeg = 57.29577951f;
constexpr float kRestHeight = 0.6f;  // body origin above the road with the springs settled
constexpr float kClearance = 9.0f;   // from other cars when placed

// Where the lane of (from → to) meets the lane of (to → next): the corner the car turns at.
glm::vec3 cornerPoint(const Crossing& from, const Crossing& to, const Crossing& next) {
  const glm::vec3 d1 = direction(from, to), d2 = direction(to, next);
  const glm::vec3 r1 = rightOf(d1), r2 = rightOf(d2);
  const bool straight = glm::dot(d1, d2) > 0.5f;
  return to.position() + (straight ? r1 : r1 + r2) * CarDriver::kLaneOffset;
}

}  // namespace

float CarDriver::speed() const {
  glm::vec3 v = body->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

void CarDriver::placeOnStreet() {
  glm::vec3 spot(0.0f), dir(0, 0, 1);
  for (int tries = 0; tries < 32; ++tries) {
    from_ = randomCrossing();
    std::vector<Crossing> ways = neighbours(from_);
    to_ = ways[size_t(eng::Random::range(0, int(ways.size())))];
    dir = direction(from_, to_);
    const float along = eng::Random::range(0.3f, 0.7f);
    spot = glm::mix(from_.position(), to_.position(), along) + rightOf(dir) * kLaneOffset;
    bool clear = true;
    if (fleet)
      for (const CarDriver* other : *fleet)
        if (other != this && glm::distance(other->transform().position(), spot) < kClearance) clear = false;
    if (clear) break;
  }
  next_ = nextCrossing(from_, to_);
  spot.y = kRestHeight;
  transform().setPositionAndRotation(spot, eng::lookRotation(dir));
  body->setVelocity(glm::vec3(0.0f));
  body->setAngularVelocity(glm::vec3(0.0f));
  slowSeconds_ = 0.0f;
}

void CarDriver::advance() {
  from_ = to_;
  to_ = next_;
  next_ = nextCrossing(from_, to_);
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

  // Past the corner of this crossing: the next block begins.
  {
    const glm::vec3 d1 = direction(from_, to_), d2 = direction(to_, next_);
    const glm::vec3 p = cornerPoint(from_, to_, next_);
    const bool nearCrossing = glm::dot(pos - to_.position(), d1) > -(kStreetHalfWidth + 3.0f);
    const bool turning = glm::dot(d1, d2) < 0.5f;
    if (glm::dot(pos - p, d1) > 0.0f || (turning && nearCrossing && glm::dot(pos - p, d2) > 1.0f)) advance();
  }

  const glm::vec3 d1 = direction(from_, to_), d2 = direction(to_, next_);
  const glm::vec3 corner = cornerPoint(from_, to_, next_);
  const glm::vec3 fwd = t.forward();
  const float forwardSpeed = glm::dot(body->velocity(), fwd);

  // Pure pursuit of the point `look` metres ahead along the lane (round the corner when near it).
  const float look = std::clamp(3.0f + 0.6f * std::abs(forwardSpeed), 4.0f, 9.0f);
  const float toCorner = -glm::dot(pos - corner, d1);
  const glm::vec3 aim = toCorner > look ? corner - d1 * (toCorner - look)
                                         : corner + d2 * (look - std::max(toCorner, 0.0f));
  const glm::vec3 rear = pos - fwd * (kWheelBase * 0.5f);
  const glm::vec3 rightAxis = t.right();
  const glm::vec3 to = aim - rear;
  const float lx = glm::dot(to, rightAxis), lz = glm::dot(to, fwd);
  const float alpha = std::atan2(lx, lz);
  const float reach = std::max(1.0f, std::sqrt(lx * lx + lz * lz));
  const float steer =
      std::clamp(std::atan(2.0f * kWheelBase * std::sin(alpha) / reach) * kRadToDeg, -kMaxSteer, kMaxSteer);

  const float toCrossing = -glm::dot(pos - to_.position(), d1);
  const bool slow = toCrossing < kSlowZone || std::abs(steer) > 8.0f;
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
