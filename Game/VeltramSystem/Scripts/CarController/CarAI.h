#pragma once
// A traffic car: a navigation agent drives it between waypoints picked from a list, the body
// turns smoothly toward the agent's next corner, it holds while a car, a person or the hero is
// close ahead, and it explodes when bullets or blasts take its health. Boarding the car switches
// this component and the agent off for good.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace eng {
class NavMeshAgent;
class Object;
}  // namespace eng

namespace VeltramSystem {

class CarAI : public eng::Behaviour {
public:
  std::vector<eng::Ref<eng::Object>> waypoints;
  eng::Ref<eng::NavMeshAgent> agent;
  float detectionRange = 10.0f;
  bool isStopped = false;
  eng::Ref<eng::Object> target;
  int Health = 100;
  eng::Template ExplosinParticle;
  int wayPointIndex = 0;
  eng::Ref<eng::Object> heldBy;  // what the car holds for (for the state report)

  static constexpr float kRayLift = 1.0f;         // the obstacle ray starts this high
  static constexpr float kTurnRate = 4.0f;        // blend factor per second toward the next corner
  static constexpr float kDetourAhead = 6.0f;     // a waypoint behind: first pull this far forward
  static constexpr float kDetourSeconds = 1.5f;   // ... and turn back after this long
  static constexpr float kTurnBackAngle = 90.0f;  // degrees

  // What the car holds for: other cars, the hero, and the city's people. The people carry
  // "Character" (civilians) and "Enemy"; "NPC" is kept for scenes that use it.
  static bool IsObstacleTag(std::string_view tag);
  // Whether the ray's hit makes this car hold: a person, the hero, or a car that is not an
  // oncoming traffic car (those are passed by steering round them; two cars nose to nose would
  // otherwise wait for each other for good).
  bool HoldsFor(const eng::Object& hit) const;
  // The rotation the car turns toward: looking from `from` at `to`, or `current` when the two
  // points coincide (no direction to look along).
  static glm::quat LookRotationOr(const glm::vec3& from, const glm::vec3& to, const glm::quat& current);
  // Angle in degrees between two directions, 0 when either has no length.
  static float AngleBetween(const glm::vec3& a, const glm::vec3& b);

  // Bullets and blasts. A car the hero has taken over (this component switched off) is his now
  // and ignores them; a car that is already wrecked ignores them too.
  void GetDamage(int damage);
  // The turn back to a waypoint behind, called by name 1.5 s after pulling forward.
  void SetFinalDestination();

  void Start() override;
  void Update() override;

private:
  void CheckObstacles();
  void TurnTowardCorner();
  void SelectNewWaypoint();
  void Explode();
};

}  // namespace VeltramSystem
