/*
 * Simulates particles on the CPU: step() first ages and moves the living ones, then emits new ones
 * from the time rate, the distance travelled and the bursts. Emission ends in emitOne(), which
 * places a particle by shape and widens the running bounds, size and speed that bounds() reads.
 * Playing, emitting and paused are separate flags, so an effect can stop emitting while its last
 * particles live on. ParticleStepper drives step() once per update for the systems of its own
 * scene.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;

glm::vec3 randomInUnitSphere() {
  // Draws from a cube and rejects points outside the sphere, which keeps the spread even. About
  // 52% of draws pass, so 16 failures in a row are very rare and end at the centre.
  for (int i = 0; i < 16; ++i) {
    glm::vec3 p{Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return {0, 0, 0};
}

glm::vec3 randomDirection() {
  for (int i = 0; i < 16; ++i) {
    glm::vec3 p = randomInUnitSphere();
    float l = glm::length(p);
    // Points very near the centre are redrawn, as dividing by their tiny length would be
    // inaccurate.
    if (l > 1e-3f) return p / l;
  }
  return {0, 0, 1};
}

float sane(float v, float fallback = 0.0f) { return std::isfinite(v) ? v : fallback; }
}  // namespace

float MinMax::pick() const {
  if (min == max) return min;
  // The ends may be given in either order.
  return Random::range(std::min(min, max), std::max(min, max));
}

glm::vec4 MinMaxColor::pick() const {
  if (a == b) return a;
  return glm::mix(a, b, Random::value());
}

void ParticleSystem::play() {
  // Resuming keeps the cycle time, carries and remaining delay; only a real start resets them
  // below.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  distanceCarry_ = 0;
  // Without this, the distance moved while stopped would be emitted in one go.
  hasLastPosition_ = false;
  delayLeft_ = std::max(0.0f, sane(startDelay));
}

void ParticleSystem::stop(StopBehavior behavior) {
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) clear();
}

void ParticleSystem::pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::clear() {
  particles_.clear();
  simBounds_ = Bounds{};
  maxSize_ = 0;
  maxSpeed2_ = 0;
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty() || simBounds_.empty) return Bounds{};
  Bounds b = simulationSpace == SimulationSpace::Local ? simBounds_.transformed(transform().localToWorldMatrix()) : simBounds_;
  // Stretched streaks reach further than their size.
  float grow = maxSize_;
  // The reach adds a length from the largest size to one from the highest speed. They may come
  // from different particles, so the box can be larger than needed.
  if (renderMode == RenderMode::Stretched)
    grow = maxSize_ * std::max(1.0f, lengthScale) + std::sqrt(maxSpeed2_) * std::max(0.0f, velocityScale);
  b.min -= glm::vec3(grow);
  b.max += glm::vec3(grow);
  return b;
}

bool ParticleSystem::isEmitting() const { return playing_ && emitting_ && !paused_; }

void ParticleSystem::emit(int count) {
  // A negative or zero result, from a full system or a bad count, emits nothing.
  count = std::min(count, std::max(0, maxParticles) - int(particles_.size()));  // room left
  if (count <= 0) return;
  glm::mat4 toWorld = transform().localToWorldMatrix();
  for (int i = 0; i < count; ++i) emitOne(toWorld);
}

void ParticleSystem::emitOne(const glm::mat4& toWorld) {
  if (int(particles_.size()) >= std::max(0, maxParticles)) return;
  Particle p;
  glm::vec3 pos{0.0f}, dir{0, 0, 1};
  float r = std::max(0.0f, sane(radius));
  switch (shape) {
    case Shape::Point:
      dir = randomDirection();
      break;
    case Shape::Sphere:
      dir = randomDirection();
      // The cube root spreads points evenly by volume: a random 0.125 lands at half the radius,
      // which encloses an eighth of the sphere.
      pos = dir * r * std::cbrt(Random::value());
      break;
    case Shape::Hemisphere:
      dir = randomDirection();
      dir.z = std::fabs(dir.z);
      pos = dir * r * std::cbrt(Random::value());
      break;
    case Shape::Cone: {
      // A point on the base disc; its direction leans outwards by up to the cone angle.
      float a = Random::range(0.0f, 6.2831853f), d = std::sqrt(Random::value());
      glm::vec2 disc{std::cos(a) * d, std::sin(a) * d};
      float t = std::tan(glm::radians(std::clamp(sane(angle), 0.0f, 89.0f)));
      pos = glm::vec3(disc * r, 0.0f);
      // The lean grows with the distance from the axis. At 45 degrees t is 1, so a particle on the
      // rim leans the full 45 degrees and one in the middle goes straight along z.
      dir = glm::normalize(glm::vec3(disc * t, 1.0f));
      break;
    }
    case Shape::Box:
      pos = glm::vec3(Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f)) * boxSize;
      break;
  }
  p.velocity = dir * sane(startSpeed.pick());
  if (simulationSpace == SimulationSpace::World) {
    p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
    // Only the rotation is applied, so the object's scale moves the starting point but does not
    // change the speed.
    p.velocity = transform().rotation() * p.velocity;
  } else {
    p.position = pos;
  }
  // The lower limit keeps age / lifetime in step() from dividing by zero.
  p.lifetime = std::max(1e-3f, sane(startLifetime.pick(), 1.0f));
  p.startSize = p.size = std::max(0.0f, sane(startSize.pick()));
  p.startColor = p.color = startColor.pick();
  p.rotation = sane(startRotation.pick());
  particles_.push_back(p);
  simBounds_.encapsulate(p.position);
  maxSize_ = std::max(maxSize_, p.size);
  maxSpeed2_ = std::max(maxSpeed2_, glm::dot(p.velocity, p.velocity));
  ++emitted_;
}

void ParticleSystem::runBursts(float from, float to) {
  for (const Burst& b : bursts) {
    int cycles = std::max(1, b.cycles);
    for (int c = 0; c < cycles; ++c) {
      float t = b.time + float(c) * std::max(1e-4f, b.repeatInterval);
      // The window includes its start but not its end, so a burst lying on the border of two steps
      // fires once.
      if (t >= from && t < to) emit(b.count);
    }
  }
}

void ParticleSystem::step(float dt) {
  // Written as a negation so that a NaN dt is rejected as well.
  if (!(dt > 0) || !std::isfinite(dt) || paused_) return;
  dt = std::min(dt, 1.0f);  // a stalled frame should not fire a whole second of emission at once

  // Age and move what is alive.
  glm::vec3 accel = glm::vec3(0, -kGravity * sane(gravityModifier), 0) + force;
  // Gravity and force are world directions, while local particles move in the object's frame.
  if (simulationSpace == SimulationSpace::Local) accel = glm::inverse(transform().rotation()) * accel;
  // Drag 2 with dt 0.1 keeps 0.8 of the velocity; a large drag stops the particle instead of
  // reversing it.
  float keep = std::max(0.0f, 1.0f - std::max(0.0f, sane(drag)) * dt);
  size_t w = 0;
  // Rebuilt from the survivors, since the running values can only grow between steps.
  simBounds_ = Bounds{};
  maxSize_ = 0;
  maxSpeed2_ = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.color = p.startColor * glm::mix(glm::vec4(1.0f), endColor, t);
    p.size = p.startSize * glm::mix(1.0f, endSize, t);
    simBounds_.encapsulate(p.position);
    maxSize_ = std::max(maxSize_, p.size);
    maxSpeed2_ = std::max(maxSpeed2_, glm::dot(p.velocity, p.velocity));
    // Survivors are packed towards the front in order; w does not pass i, so no unread particle is
    // overwritten.
    particles_[w++] = p;
  }
  particles_.resize(w);

  if (playing_ && emitting_) {
    float run = dt;
    if (delayLeft_ > 0) {
      delayLeft_ -= dt;
      // Time left after the delay is still used: 0.03 s of delay and a dt of 0.05 leave 0.02 s to
      // emit in.
      run = delayLeft_ < 0 ? -delayLeft_ : 0.0f;
      if (delayLeft_ < 0) delayLeft_ = 0;
    }
    if (run > 0) {
      float dur = std::max(1e-3f, sane(duration, 1.0f));
      float from = cycleTime_, to = cycleTime_ + run;
      float emitSpan = looping ? run : std::max(0.0f, std::min(to, dur) - from);
      // Fractions carry over. A rate of 30 at 60 steps a second adds 0.5 per step, so every second
      // step emits one particle.
      rateCarry_ += std::max(0.0f, sane(rateOverTime)) * emitSpan;
      float whole = std::floor(rateCarry_);
      rateCarry_ -= whole;
      emit(int(std::min(whole, 1e6f)));  // an absurd rate fills the system, nothing more
      if (rateOverDistance > 0) {
        // The first step only records the position, as there is no earlier one to measure from.
        glm::vec3 here = transform().position();
        if (hasLastPosition_) {
          distanceCarry_ += glm::length(here - lastPosition_) * sane(rateOverDistance);
          float whole = std::floor(distanceCarry_);
          distanceCarry_ -= whole;
          if (std::isfinite(whole)) emit(int(std::min(whole, 1e6f)));
          else distanceCarry_ = 0;
        }
        lastPosition_ = here;
        hasLastPosition_ = true;
      }
      runBursts(from, std::min(to, dur));
      if (to >= dur) {
        if (looping) {
          // Wraps the clock and fires the bursts of the new cycle. With duration 1, going from 0.9
          // to 1.2 covers 0.9 to 1.0 above and 0 to about 0.2 here.
          cycleTime_ = std::fmod(to, dur);
          runBursts(0.0f, cycleTime_);
        } else {
          cycleTime_ = dur;
          emitting_ = false;
        }
      } else {
        cycleTime_ = to;
      }
    }
  }
  // A finished one-shot effect stops playing once its last particle is gone.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
  detail::Registered<ParticleSystem>::add(this);
  // Asks the scene for a stepper, through which postLateUpdate() reaches this system.
  scene().system<ParticleStepper>();
  if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
  detail::Registered<ParticleSystem>::remove(this);
  stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() { detail::Registered<ParticleSystem>::remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::all() { return detail::Registered<ParticleSystem>::list(); }

void ParticleStepper::postLateUpdate(float dt) {
  // Copy: a particle system may be switched off by a step of another (a finished effect).
  std::vector<ParticleSystem*> list = ParticleSystem::all();
  for (ParticleSystem* p : list) {
    // A system in another scene is not stepped here; that scene is given a stepper if it lacks
    // one.
    Scene& s = p->scene();
    if (&s == &scene_) p->step(dt);
    else if (!s.findSystem<ParticleStepper>()) s.system<ParticleStepper>();  // moved to another scene
  }
}

}  // namespace eng
