#pragma once
// A walker steered over the scene's navigation mesh by the crowd. Switching it on places it at
// the nearest mesh point to its object; switching it off takes it out of the crowd and drops its
// path. Each frame the crowd moves it and, with updatePosition, writes the object's position
// (with updateRotation it also turns the object toward its velocity at angularSpeed).
//
// setDestination computes the whole path at once, so remainingDistance, hasPath and
// steeringTarget are valid in the same frame and pathPending is false after it returns. The
// agent slows down (autoBraking) and stops within stoppingDistance of the end; it keeps its path
// after arriving (hasPath stays true, remainingDistance ~ the distance left), and walks back if
// pushed away. Writing the object's position directly while the agent is on is a teleport: the
// agent is re-placed there and re-paths to its destination.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavPath.h"

namespace eng {

class NavSystem;

enum class NavAvoidance { None, Low, Medium, Good, High };

class NavMeshAgent : public Behaviour {
public:
  // Tunables, read every frame (changing them needs no call).
  float speed = 3.5f;            // m/s
  float acceleration = 8.0f;     // m/s²
  float angularSpeed = 120.0f;   // degrees/s; 0 leaves the rotation to the game
  float stoppingDistance = 0.0f; // m
  float radius = 0.4f;           // m, for avoiding other agents
  float height = 1.8f;           // m
  bool autoBraking = true;       // slow down to stop at the end instead of overshooting
  bool autoRepath = true;        // re-plan when the path is blocked (the crowd always does)
  bool updatePosition = true;    // write the object's position
  bool updateRotation = true;    // turn the object toward the velocity
  NavAvoidance avoidance = NavAvoidance::Good;

  // Sends the agent to the mesh point nearest `p` (snapped when off the mesh). False when the
  // agent is not on a mesh or no mesh point is near `p`; the previous path then stays.
  bool setDestination(const glm::vec3& p);
  // The point it is heading for (on the mesh); its own position when it has none.
  glm::vec3 destination() const;
  void resetPath();

  bool isStopped() const { return stopped_; }
  // Stops where it is, keeping its path (it brakes with its acceleration); false resumes.
  void setStopped(bool stopped) { stopped_ = stopped; }

  bool hasPath() const { return hasDestination_ && status_ != NavPathStatus::Invalid; }
  bool pathPending() const;
  NavPathStatus pathStatus() const { return hasDestination_ ? status_ : NavPathStatus::Invalid; }
  // Distance along the path to its end: 0 without a destination, infinity when the agent is
  // not on a mesh or has no way there.
  float remainingDistance() const;
  // The corner it is walking toward (its destination once that is in sight).
  glm::vec3 steeringTarget() const;
  glm::vec3 nextCorner() const { return steeringTarget(); }
  // Corners of the rest of the path, from its position to the end.
  std::vector<glm::vec3> pathCorners() const;

  glm::vec3 velocity() const;
  glm::vec3 desiredVelocity() const;
  // The crowd's position of the agent (the object's too when updatePosition is on).
  glm::vec3 nextPosition() const;

  // Moves the agent to the mesh point nearest `p` (false when none is near); it keeps heading
  // for its destination.
  bool warp(const glm::vec3& p);
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class NavSystem;
  enum class Mode { Follow, Approach };
  void warnOnce(int bit, const char* text) const;

  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool arrived_ = false;
  Mode mode_ = Mode::Follow;
  NavPathStatus status_ = NavPathStatus::Invalid;
  glm::vec3 target_{0.0f};     // snapped destination
  glm::vec3 goal_{0.0f};       // end of the planned path (the target, or the nearest point to it)
  std::uint32_t targetRef_ = 0;
  glm::vec3 lastWritten_{0.0f};
  // What the crowd last wrote, so an agent standing still leaves its transform alone and the
  // yaw need not be read back from the rotation.
  glm::vec3 lastNpos_{std::numeric_limits<float>::quiet_NaN()};
  glm::quat lastRotation_{0.0f, 0.0f, 0.0f, 0.0f};
  float lastYaw_ = 0.0f;
  bool placeFailed_ = false;
  std::uint64_t placeStamp_ = 0;  // transform stamp of the last failed placement
  mutable std::uint64_t remainingStamp_ = 0;
  mutable float remaining_ = 0.0f;
  std::uint64_t pathStamp_ = 0;           // bumped by every path we plan
  mutable std::uint64_t tailStamp_ = ~0ull;
  mutable glm::vec3 tailFrom_{0.0f};      // the corner the cached rest of the path starts at
  mutable float tail_ = 0.0f;
  // The crowd walks a window of the path (its corridor); the polygons after it wait here, from
  // routeNext_ on, and are handed over as the agent gets near the window's end.
  std::vector<std::uint32_t> route_;
  size_t routeNext_ = 0;
  std::uint32_t windowLast_ = 0;  // the window's last polygon while more follow
  glm::vec3 routeEnd_{0.0f};      // where the whole path ends
  mutable unsigned warned_ = 0;
};

}  // namespace eng
