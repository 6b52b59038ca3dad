#pragma once
// The navigation of one scene: its mesh, a Detour query for paths and position samples, and the
// DetourCrowd that moves every enabled NavMeshAgent. The crowd advances once per frame in
// preLateUpdate with the frame's scaled time (after Update, where the game sets destinations;
// before animators and LateUpdate, which read the moved positions). A frozen game holds agents.
//
//   auto& nav = scene.system<eng::NavSystem>();
//   nav.bake(geometry);   // cached on disk after the first build
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPath.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace eng {

class NavMeshAgent;
class Scene;

class NavSystem : public SceneSystem {
public:
  explicit NavSystem(Scene& scene);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  // Builds the mesh (or loads it from the disk cache) and makes it current. False when nothing
  // walkable came out; the previous mesh then stays.
  bool bake(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  // Replaces the mesh: agents are placed afresh on it (their paths are dropped). Null clears it.
  void setNavMesh(std::shared_ptr<NavMesh> mesh);
  const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }
  bool hasNavMesh() const { return mesh_ != nullptr; }

  // Corners of the path between two points, each snapped to the mesh first (`snapExtents`).
  bool calculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& out) const;
  NavPath calculatePath(const glm::vec3& from, const glm::vec3& to) const;
  // The nearest mesh point within `maxDistance` of `p`.
  bool samplePosition(const glm::vec3& p, float maxDistance, glm::vec3* out) const;
  // A point spread uniformly over the mesh's area (eng::Random).
  bool randomPoint(glm::vec3* out) const;

  // Set before the mesh: the crowd's starting capacity (a scene sizes it for the people it
  // holds; a full crowd doubles, up to kMostAgents) and the largest agent radius it plans for.
  int maxAgents = 256;
  static constexpr int kMostAgents = 4096;
  float maxAgentRadius = 2.0f;
  // How far off the mesh (half extents, m) an agent may be placed and a destination or path end
  // may be asked for; farther points fail.
  glm::vec3 placementExtents{2.0f, 4.0f, 2.0f};
  glm::vec3 snapExtents{10.0f, 20.0f, 10.0f};
  // Largest crowd step: longer frames are split (a 100× time scale stays stable).
  float maxStep = 0.1f;
  int maxStepsPerFrame = 8;

  void preLateUpdate(float dt) override;
  int order() const override { return system_order::kNavigation; }
  FrameStage stage() const override { return FrameStage::Navigation; }

  // Counters for benchmarks and state dumps.
  std::uint64_t pathQueries() const { return pathQueries_; }
  std::uint64_t crowdSteps() const { return crowdSteps_; }
  size_t agentCount() const;        // enabled agents
  int crowdCapacity() const { return crowdCapacity_; }
  int agentsOnMesh() const;         // of those, placed in the crowd

  // Used by NavMeshAgent.
  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);
  bool setDestination(NavMeshAgent& a, const glm::vec3& p);
  void resetPath(NavMeshAgent& a);
  bool warp(NavMeshAgent& a, const glm::vec3& p);
  float remainingDistance(const NavMeshAgent& a) const;
  void pathCorners(const NavMeshAgent& a, std::vector<glm::vec3>& out) const;
  dtCrowd* crowd() const { return crowd_; }
  std::uint64_t stamp() const { return stamp_; }

private:
  bool snap(const glm::vec3& p, const glm::vec3& extents, std::uint32_t* ref, glm::vec3* out) const;
  bool place(NavMeshAgent& a, const glm::vec3& p);
  bool makeCrowd(int capacity);
  bool growCrowd();
  void unplace(NavMeshAgent& a);
  bool repath(NavMeshAgent& a);
  void steer(NavMeshAgent& a);
  void syncFromTransform(NavMeshAgent& a);
  void writeBack(NavMeshAgent& a, float dt);
  void applyParams(NavMeshAgent& a, float maxSpeed, bool avoid);
  void straightPath(const NavMeshAgent& a, std::vector<glm::vec3>* corners, float* length) const;
  void setWindow(NavMeshAgent& a, const std::uint32_t* polys, int n);
  void extendWindow(NavMeshAgent& a);
  int pathFrom(const NavMeshAgent& a, int first, std::uint32_t* out, int capacity) const;
  glm::vec3 pathEnd(const NavMeshAgent& a) const;
  float tailLength(const NavMeshAgent& a, int corner) const;

  std::shared_ptr<NavMesh> mesh_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  int crowdCapacity_ = 0;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<NavMeshAgent*> agents_;  // null slots compacted after each update
  bool updating_ = false;
  mutable std::uint64_t pathQueries_ = 0;
  std::uint64_t crowdSteps_ = 0;
  std::uint64_t stamp_ = 1;  // bumped by every crowd step and path change: remaining-distance cache key
};

}  // namespace eng
