#pragma once
// Keeps a hull afloat: each physics step every float point under the surface of the water volume
// the hull is in pushes up in proportion to its depth, with damping, so the hull settles level at
// its waterline and rights itself; settled, it is left asleep. A point striking the water fast throws a splash (the
// splash template, which plays its own sound), and a hull running fast throws spray from its bow.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace eng {
class Collider;
class ParticleSystem;
class RigidBody;
}  // namespace eng

namespace VeltramSystem {

class Buoyancy : public eng::Behaviour {
 public:
  std::vector<glm::vec3> floatPoints;  // in the hull's own frame
  float lift = 9000.0f;                // N per metre of depth, per point
  float damping = 1500.0f;             // N per m/s of vertical speed, per submerged point
  eng::Template splash;                // spawned where the hull hits the water hard
  float splashSpeed = 2.0f;            // m/s downward at the surface
  float splashInterval = 0.6f;         // s between splashes
  eng::Ref<eng::ParticleSystem> bowSpray;
  float sprayFromSpeed = 5.0f;  // m/s
  eng::Ref<eng::Object> water;  // the water volume the hull is in
  int splashes = 0;             // thrown so far, for reports
  // Slower than this (m/s and rad/s) for this many steps in a row, the hull is left to sleep.
  static constexpr float kSettledSpeed = 0.03f;
  static constexpr int kSettledSteps = 50;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void throwSplash(const glm::vec3& at);
  eng::RigidBody* rb_ = nullptr;
  float lastSplash_ = -1e9f;
  int settledSteps_ = 0;
};

}  // namespace VeltramSystem
