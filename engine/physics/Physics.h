#pragma once
// Scene queries and the global layer collision matrix. The static queries run against the
// physics world of the active scene (PhysicsWorld has the same queries for an explicit world).
//
// Queries see the poses of the last physics step plus transforms written since, synced once per
// frame at the first query after the steps (and at once after colliders come or go); call
// syncTransforms() to see writes made later in the same frame. Trigger volumes are skipped unless
// QueryTriggers::Collide is given. A ray or cast that starts inside a collider does not hit it.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Object;
class PhysicsWorld;
class RigidBody;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the body of the collider hit (none when static)
  Object* object = nullptr;        // the collider's object
};

// What a query skips, for a body or a person casting from inside itself.
struct QueryIgnore {
  const RigidBody* body = nullptr;      // every collider of this body
  const Collider* collider = nullptr;   // this one collider
};

class Physics {
public:
  static constexpr std::uint32_t AllLayers = 0xffffffffu;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Layer collision matrix (32 layers, all pairs collide until told otherwise). Pairs already in
  // contact are re-evaluated at the next physics step.
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  static bool getIgnoreLayerCollision(int a, int b);
  static bool layersCollide(int a, int b) { return !getIgnoreLayerCollision(a, b); }
  static std::uint32_t collisionMask(int layer);  // bit i: collides with layer i
  static void resetLayerCollisions();
  static std::uint64_t layerMatrixVersion();

  // `direction` need not be unit length; a zero direction hits nothing.
  static std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore,
                                           const QueryIgnore& ignore = {});
  // Every collider along the ray once (its nearest hit), nearest first.
  static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore,
                                            const QueryIgnore& ignore = {});
  // A sphere swept from `origin`; colliders it overlaps at the start are not reported.
  static std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore,
                                              const QueryIgnore& ignore = {});
  static bool checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = AllLayers,
                          QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider touching or inside the sphere, once each.
  static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

  static void syncTransforms();
  static glm::vec3 gravity();
  static void setGravity(const glm::vec3& g);
  // The active scene's world (created on first use); none without an app or scene.
  static PhysicsWorld* activeWorld();
};

}  // namespace eng
