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
constexpr float kClearance = 7.0f;   // from other cars in the lane when placed: a car and a gap
constexpr int kPlaceTries = 256;     // each looks at one lane block
constexpr float kLookAhead = 40.0f;  // the farthest car ahead worth following
constexpr float kInLane = 1.6f;      // a car this far from the route (sideways) is in the way
constexpr float kClaimReach = 10.0f;  // m before the stop line: asks for the crossing
constexpr float kHeldBelow = 1.0f;   // m/s: a limit this low means the car is waiting, not stuck

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The speed from which a comfortable brake stops in `room` metres, arriving at `endSpeed`.
float stoppingSpeed(float room, float endSpeed) {
  return std::sqrt(endSpeed * endSpeed + 2.0f * CarDriver::kComfortBrake * std::max(0.0f, room));
}

}  // namespace

// Vertical motion is left out, so a car bouncing on the spot still counts as stuck.
float CarDriver::speed() const {
  glm::vec3 v = body->velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float CarDriver::routeError() const {
  const glm::vec3 p = transform().position();
  return flatDistance(p, route_.pointAt(route_.progress(p)));
}

void CarDriver::placeOnStreet() {
  releaseCrossings();
  if (onStreet_) lanes->leave(this, from_, to_);
  glm::vec3 spot(0.0f), dir(0, 0, 1);
  // The room a car at `p` would have to the nearest car in the lane (none in a short block: it
  // would stand in a crossing).
  auto roomAt = [&](const glm::vec3& p) {
    if (flatDistance(grid->position(from_), grid->position(to_)) < kShortBlock) return -1.0f;
    float room = kClearance;
    for (const CarDriver* other : lanes->carsOn(from_, to_))
      if (other != this) room = std::min(room, flatDistance(other->transform().position(), p));
    return room;
  };
  auto spotAlong = [&](float along) {
    dir = grid->direction(from_, to_);
    return glm::mix(grid->position(from_), grid->position(to_), along) + rightOf(dir) * LaneRoute::kLaneOffset;
  };
  // Random places in random lanes until one has room; on a grid fuller than its lanes hold, the
  // roomiest place drawn (overlapping).
  float best = -1.0f;
  Crossing bestFrom, bestTo;
  glm::vec3 bestSpot(0.0f);
  for (int tries = 0; tries < kPlaceTries && best < kClearance; ++tries) {
    from_ = grid->randomCrossing();
    std::vector<Crossing> ways = grid->neighbours(from_);
    to_ = ways[size_t(eng::Random::range(0, int(ways.size())))];
    spot = spotAlong(eng::Random::range(0.2f, 0.8f));
    if (const float room = roomAt(spot); room > best) {
      best = room;
      bestFrom = from_;
      bestTo = to_;
      bestSpot = spot;
    }
  }
  from_ = bestFrom;
  to_ = bestTo;
  spot = bestSpot;
  dir = grid->direction(from_, to_);
  next_ = grid->nextCrossing(from_, to_);
  route_ = LaneRoute(*grid, from_, to_, next_);
  lanes->join(this, from_, to_);
  onStreet_ = true;
  settleOnRoute();
  spot.y = kRestHeight;
  transform().setPositionAndRotation(spot, eng::lookRotation(dir));
  body->setVelocity(glm::vec3(0.0f));
  body->setAngularVelocity(glm::vec3(0.0f));
  slowSeconds_ = heldSeconds_ = 0.0f;
}

Crossing CarDriver::junctionOf(Crossing c) const {
  for (bool moved = true; moved;) {
    moved = false;
    for (const Crossing& n : grid->neighbours(c))
      if ((n.i < c.i || n.j < c.j) && flatDistance(grid->position(n), grid->position(c)) < kShortBlock) {
        c = n;
        moved = true;
        break;
      }
  }
  return c;
}

Crossing CarDriver::pickNext() const {
  const Crossing drawn = grid->nextCrossing(from_, to_);
  auto isShort = [&](const Crossing& a, const Crossing& b) {
    return flatDistance(grid->position(a), grid->position(b)) < kShortBlock;
  };
  // No turn into a short block or out of one: the car could not settle in its lane before the
  // next crossing. Straight on where the street goes on.
  const glm::vec3 along = grid->direction(from_, to_);
  const bool turns = glm::dot(grid->direction(to_, drawn), along) < 0.5f;
  if (!turns || !(isShort(from_, to_) || isShort(to_, drawn))) return drawn;
  for (const Crossing& n : grid->neighbours(to_))
    if (glm::dot(grid->direction(to_, n), along) > 0.5f) return n;
  return drawn;
}

void CarDriver::settleOnRoute() {
  lane_ = &lanes->carsOn(from_, to_);
  nextLane_ = &lanes->carsOn(to_, next_);
  junctionAhead_ = junctionOf(to_);
}

void CarDriver::releaseCrossings() {
  if (holdsBehind_) lanes->exit(this, junctionOf(from_));
  if (holdsAhead_) lanes->exit(this, junctionAhead_);
  holdsBehind_ = holdsAhead_ = false;
}

void CarDriver::advance() {
  lanes->leave(this, from_, to_);
  if (holdsBehind_) lanes->exit(this, junctionOf(from_));
  // The crossing it was heading for is the one it is in now.
  holdsBehind_ = holdsAhead_;
  holdsAhead_ = false;
  from_ = to_;
  to_ = next_;
  next_ = pickNext();
  route_ = LaneRoute(*grid, from_, to_, next_);
  lanes->join(this, from_, to_);
  settleOnRoute();
  // The next crossing is part of the one it is in: its claim holds for both.
  if (holdsBehind_ && junctionAhead_ == junctionOf(from_)) {
    lanes->enter(this, junctionAhead_, passage());
    holdsAhead_ = true;
  }
}

LaneTraffic::Passage CarDriver::passage() const {
  LaneTraffic::Passage way;
  way.heading = grid->direction(from_, to_);
  way.turnsLeft = route_.turns() && glm::dot(grid->direction(to_, next_), rightOf(way.heading)) < 0.0f;
  way.exitTo = next_;
  return way;
}

float CarDriver::followSpeed(float s) const {
  float gap = kLookAhead, leaderSpeed = kCruiseSpeed;
  auto look = [&](const std::vector<CarDriver*>& cars) {
    for (const CarDriver* other : cars) {
      if (other == this) continue;
      const glm::vec3 p = other->transform().position();
      const float at = route_.progress(p);
      if (at <= s || at - s - kLength >= gap) continue;
      if (flatDistance(p, route_.pointAt(at)) > kInLane) continue;
      gap = at - s - kLength;
      leaderSpeed = other->speed();
    }
  };
  look(*lane_);
  look(*nextLane_);
  if (gap >= kLookAhead) return kCruiseSpeed;
  const float room = gap - kFollowGap;
  return room <= 0.0f ? 0.0f : stoppingSpeed(room, leaderSpeed);
}

bool CarDriver::exitHasRoom() const {
  float first = kLookAhead;  // where the last car of the queue beyond stands (from the crossing's centre)
  for (const CarDriver* other : *nextLane_)
    first = std::min(first, other->route_.progress(other->transform().position()));
  const int ahead = lanes->leavingToward(junctionAhead_, next_);
  return first - float(ahead + 1) * (kLength + kFollowGap) >= kClearOfCrossing;
}

float CarDriver::crossingSpeed(float s) {
  if (holdsAhead_) return kCruiseSpeed;
  const float toLine = route_.crossingAt() - kStopLineBack - s;
  // Far out it only plans the stop, so that it can still make one when its claim is refused.
  if (toLine > kClaimReach) return stoppingSpeed(toLine, 0.0f);
  // Past the line already (placed there): it goes on rather than wait in the way.
  const bool committed = toLine < -1.0f;
  if (committed || (lanes->mayEnter(junctionAhead_, passage(), eng::Time::fixedTime()) && exitHasRoom())) {
    lanes->enter(this, junctionAhead_, passage());
    holdsAhead_ = true;
    return kCruiseSpeed;
  }
  return toLine <= 0.0f ? 0.0f : stoppingSpeed(toLine, 0.0f);
}

void CarDriver::FixedUpdate() {
  const float dt = eng::Time::deltaTime();
  const eng::Transform& t = transform();
  const glm::vec3 pos = t.position();

  // Round the turn (or through the crossing): the next block begins.
  float s = route_.progress(pos);
  if (s >= (route_.turns() ? route_.turnEnd() : route_.crossingAt())) {
    advance();
    s = route_.progress(pos);
  }
  if (holdsBehind_ && s >= kClearOfCrossing) {
    lanes->exit(this, junctionOf(from_));
    holdsBehind_ = false;
  }
  const float limit = std::min(followSpeed(s), crossingSpeed(s));

  const float v = speed();
  const bool held = limit < kHeldBelow;
  slowSeconds_ = v < kStuckSpeed && !held ? slowSeconds_ + dt : 0.0f;
  heldSeconds_ = v < kStuckSpeed && held ? heldSeconds_ + dt : 0.0f;
  if (slowSeconds_ >= kStuckSeconds || heldSeconds_ >= kHeldSeconds || pos.y < -10.0f) {
    ++counters->carResets;
    placeOnStreet();
    drive(0.0f, 0.0f);
    return;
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
  const float target = std::min(slow ? kSlowSpeed : kCruiseSpeed, limit);
  drive(target < 0.3f ? 0.0f : target, steer);
}

// Full motor torque is reached 2 m/s below the target. Up to 0.3 m/s above it the car coasts, so
// motor and brake don't alternate around the target.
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
