#pragma once
// Billboard particles simulated on the CPU (so they run headless and tests can count them): rain,
// splashes, smoke, muzzle flashes, blood, explosions. Emission by rate over time, rate over
// distance (trails) and bursts; a start lifetime, speed, size and colour each picked between two
// values; gravity, drag, a constant force; colour and size fading over the lifetime. Shapes emit
// along the object's +Z axis (cone, hemisphere, box) or all around (point, sphere).
// Simulated after every component's LateUpdate on scaled time (frozen at time scale 0).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Bounds.h"
#include "engine/core/SceneSystem.h"

namespace eng {

class Material;
class Scene;

// A value picked uniformly between min and max for each particle.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a range
  MinMax(float a, float b) : min(a), max(b) {}
  float pick() const;
};

struct MinMaxColor {
  glm::vec4 a{1.0f}, b{1.0f};
  MinMaxColor() = default;
  MinMaxColor(const glm::vec4& c) : a(c), b(c) {}  // NOLINT
  MinMaxColor(const glm::vec4& c0, const glm::vec4& c1) : a(c0), b(c1) {}
  glm::vec4 pick() const;
};

class ParticleSystem : public Component {
public:
  enum class SimulationSpace { Local, World };
  enum class Shape { Point, Sphere, Hemisphere, Cone, Box };
  enum class RenderMode { Billboard, Stretched, Horizontal };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  struct Burst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float repeatInterval = 0.01f;
  };
  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};
    float startSize = 1, size = 1;
    float rotation = 0;  // degrees
    float age = 0, lifetime = 1;
  };

  // --- Main.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  MinMax startLifetime{5.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  MinMax startRotation{0.0f};
  MinMaxColor startColor{};
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  // --- Emission.
  float rateOverTime = 10.0f;
  float rateOverDistance = 0.0f;  // particles per metre moved (world space trails)
  std::vector<Burst> bursts;
  // --- Shape.
  Shape shape = Shape::Cone;
  float angle = 25.0f;  // cone half-angle, degrees
  float radius = 1.0f;
  glm::vec3 boxSize{1.0f};
  // --- Over the lifetime: colour and size move from the start values towards these multipliers.
  glm::vec4 endColor{1.0f};
  float endSize = 1.0f;
  float drag = 0.0f;      // per second
  glm::vec3 force{0.0f};  // constant acceleration in world space (wind, buoyancy)
  // --- Drawing.
  RenderMode renderMode = RenderMode::Billboard;
  float lengthScale = 2.0f;     // stretched: length = size × lengthScale + speed × velocityScale
  float velocityScale = 0.0f;
  std::shared_ptr<Material> material;  // a Particles material (soft round, alpha blended) when unset

  // --- Control.
  // Starts (or resumes from pause); a system already playing goes on.
  void play();
  void stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void pause();
  void clear();
  // Emits `count` particles at once, playing or not.
  void emit(int count);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  // Neither playing nor holding live particles.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  long long totalEmitted() const { return emitted_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Box around the live particles in world space, grown by the largest particle (cameras cull
  // whole systems with it); empty without particles.
  Bounds bounds() const;

  // Advances the simulation by `dt` seconds (the scene's particle stepper calls it each frame).
  void step(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static const std::vector<ParticleSystem*>& all();

private:
  void emitOne(const glm::mat4& toWorld);
  void runBursts(float from, float to);

  std::vector<Particle> particles_;
  Bounds simBounds_;  // in the simulation space, without the particles' size
  float maxSize_ = 0;
  float maxSpeed2_ = 0;  // squared
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  float distanceCarry_ = 0;
  glm::vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  long long emitted_ = 0;
};

// Steps the scene's particle systems after all movement of the frame.
class ParticleStepper : public SceneSystem {
public:
  explicit ParticleStepper(Scene& scene) : scene_(scene) {}
  void postLateUpdate(float dt) override;
  int order() const override { return system_order::kParticles; }

private:
  Scene& scene_;
};

}  // namespace eng
