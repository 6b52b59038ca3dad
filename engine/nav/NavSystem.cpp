#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace eng {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "32-bit polygon references");

constexpr int kCorridorPolys = 256;  // capacity of a crowd agent's corridor (dtCrowd::init)
constexpr int kQueryPolys = 1024;
constexpr int kStraightCorners = 256;
constexpr int kQueryNodes = 8192;     // enough A* nodes to cross the whole city in one search
constexpr float kArriveEpsilon = 0.05f;
constexpr float kStopInside = 0.95f;  // stop just inside stoppingDistance, so "distance < stoppingDistance" holds
// The crowd looks for each agent's next corners through its whole corridor every step, so it is
// given a window of the path; more follows when the agent is this close to the window's end.
constexpr int kWindowPolys = 6;
constexpr int kWindowRefill = 3;     // polygons left in the window
constexpr float kWindowNear = 4.0f;  // or metres

const float* F(const glm::vec3& v) { return &v.x; }
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
float randomUnit() { return Random::range(0.0f, 1.0f); }

}  // namespace

const char* toString(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete: return "Complete";
    case NavPathStatus::Partial: return "Partial";
    case NavPathStatus::Invalid: return "Invalid";
  }
  return "?";
}

NavSystem::NavSystem(Scene&) : filter_(std::make_unique<dtQueryFilter>()) {}

NavSystem::~NavSystem() {
  for (NavMeshAgent* a : agents_)
    if (a) {
      a->system_ = nullptr;
      a->crowdIndex_ = -1;
      a->hasDestination_ = false;
    }
  agents_.clear();
  if (crowd_) dtFreeCrowd(crowd_);
  if (query_) dtFreeNavMeshQuery(query_);
}

bool NavSystem::bake(const NavGeometry& geometry, const NavMeshSettings& settings) {
  auto mesh = NavMeshBuilder::loadOrBuild(geometry, settings);
  if (!mesh) return false;
  setNavMesh(std::move(mesh));
  return hasNavMesh();
}

void NavSystem::setNavMesh(std::shared_ptr<NavMesh> mesh) {
  for (NavMeshAgent* a : agents_)
    if (a) unplace(*a);
  if (crowd_) dtFreeCrowd(crowd_);
  if (query_) dtFreeNavMeshQuery(query_);
  crowd_ = nullptr;
  query_ = nullptr;
  mesh_ = std::move(mesh);
  ++stamp_;
  if (!mesh_) return;

  query_ = dtAllocNavMeshQuery();
  if (!query_ || dtStatusFailed(query_->init(mesh_->detour(), kQueryNodes)) || !makeCrowd(std::max(1, maxAgents))) {
    Log::error("navigation: could not set up queries and the crowd for the mesh");
    if (crowd_) dtFreeCrowd(crowd_);
    if (query_) dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_.reset();
    return;
  }
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i]) place(*a, a->transform().position());
}

bool NavSystem::makeCrowd(int capacity) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, std::max(0.1f, maxAgentRadius), mesh_->detour())) {
    if (crowd) dtFreeCrowd(crowd);
    return false;
  }
  // Avoidance presets, cheapest first (samples per agent per step: about 11, 22, 45, 66).
  dtObstacleAvoidanceParams p;
  std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof p);
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = presets[i][0];
    p.adaptiveRings = presets[i][1];
    p.adaptiveDepth = presets[i][2];
    crowd->setObstacleAvoidanceParams(i, &p);
  }
  if (crowd_) dtFreeCrowd(crowd_);
  crowd_ = crowd;
  crowdCapacity_ = capacity;
  return true;
}

bool NavSystem::growCrowd() {
  if (!mesh_ || crowdCapacity_ >= kMostAgents) return false;
  // The crowd has a fixed size: make one twice as large and move everyone over, each from where
  // it stands and on to where it was going (a full crowd is rare: the scene sizes it).
  struct Moving {
    NavMeshAgent* agent;
    glm::vec3 at;
    bool going;
    glm::vec3 target;
  };
  std::vector<Moving> moving;
  for (NavMeshAgent* a : agents_)
    if (a && a->crowdIndex_ >= 0) {
      const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
      moving.push_back({a, V(ag->npos), a->hasDestination_, a->target_});
    }
  if (!makeCrowd(std::min(kMostAgents, crowdCapacity_ * 2))) return false;
  for (const Moving& m : moving) m.agent->crowdIndex_ = -1;
  Log::debug("navigation: the crowd grew to " + std::to_string(crowdCapacity_) + " agents");
  for (const Moving& m : moving) {
    m.agent->hasDestination_ = false;
    if (place(*m.agent, m.at) && m.going) setDestination(*m.agent, m.target);
  }
  return true;
}

// ---- queries ----------------------------------------------------------------------------------

bool NavSystem::snap(const glm::vec3& p, const glm::vec3& extents, std::uint32_t* ref, glm::vec3* out) const {
  if (!query_ || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  dtPolyRef r = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(F(p), F(extents), filter_.get(), &r, nearest)) || !r) return false;
  *ref = r;
  *out = V(nearest);
  return true;
}

bool NavSystem::calculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& out) const {
  out.status = NavPathStatus::Invalid;
  out.corners.clear();
  std::uint32_t startRef = 0, endRef = 0;
  glm::vec3 start, end;
  if (!snap(from, snapExtents, &startRef, &start) || !snap(to, snapExtents, &endRef, &end)) return false;
  ++pathQueries_;
  dtPolyRef polys[kQueryPolys];
  int n = 0;
  dtStatus st = query_->findPath(startRef, endRef, F(start), F(end), filter_.get(), polys, &n, kQueryPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  glm::vec3 last = end;
  if (polys[n - 1] != endRef) {
    float c[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[n - 1], F(end), c, nullptr))) return false;
    last = V(c);
  }
  float pts[kStraightCorners * 3];
  int ns = 0;
  if (dtStatusFailed(query_->findStraightPath(F(start), F(last), polys, n, pts, nullptr, nullptr, &ns, kStraightCorners)))
    return false;
  out.corners.reserve(size_t(ns));
  for (int i = 0; i < ns; ++i) out.corners.push_back(V(&pts[i * 3]));
  out.status = (dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[n - 1] != endRef) ? NavPathStatus::Partial
                                                                                 : NavPathStatus::Complete;
  return true;
}

NavPath NavSystem::calculatePath(const glm::vec3& from, const glm::vec3& to) const {
  NavPath p;
  calculatePath(from, to, p);
  return p;
}

bool NavSystem::samplePosition(const glm::vec3& p, float maxDistance, glm::vec3* out) const {
  if (!(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return false;
  std::uint32_t ref = 0;
  glm::vec3 hit;
  if (!snap(p, glm::vec3(maxDistance), &ref, &hit) || glm::distance(hit, p) > maxDistance) return false;
  if (out) *out = hit;
  return true;
}

bool NavSystem::randomPoint(glm::vec3* out) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(query_->findRandomPoint(filter_.get(), &randomUnit, &ref, pt)) || !ref) return false;
  if (out) *out = V(pt);
  return true;
}

// ---- agents -----------------------------------------------------------------------------------

size_t NavSystem::agentCount() const {
  return size_t(std::count_if(agents_.begin(), agents_.end(), [](NavMeshAgent* a) { return a != nullptr; }));
}

int NavSystem::agentsOnMesh() const {
  return int(std::count_if(agents_.begin(), agents_.end(), [](NavMeshAgent* a) { return a && a->crowdIndex_ >= 0; }));
}

void NavSystem::addAgent(NavMeshAgent& a) {
  if (a.system_ == this) return;
  a.system_ = this;
  agents_.push_back(&a);
  if (crowd_) place(a, a.transform().position());
}

void NavSystem::removeAgent(NavMeshAgent& a) {
  if (a.system_ != this) return;
  unplace(a);
  a.system_ = nullptr;
  auto it = std::find(agents_.begin(), agents_.end(), &a);
  if (it == agents_.end()) return;
  if (updating_) *it = nullptr;
  else agents_.erase(it);
}

void NavSystem::applyParams(NavMeshAgent& a, float maxSpeed, bool avoid) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  float r = std::isfinite(a.radius) ? a.radius : 0.4f;
  p.radius = std::clamp(r, 0.01f, std::max(0.1f, maxAgentRadius));
  p.height = std::isfinite(a.height) ? std::max(0.01f, a.height) : 1.8f;
  p.maxAcceleration = std::isfinite(a.acceleration) ? std::max(0.0f, a.acceleration) : 0.0f;
  p.maxSpeed = std::isfinite(maxSpeed) ? std::max(0.0f, maxSpeed) : 0.0f;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // No separation push (it slowed walkers by ~6 % in the city and jostles agents that stand) and
  // no per-step visibility shortcut (a raycast per agent per step; our corridors come from whole
  // paths already pulled straight). Topology repair runs every half second.
  p.separationWeight = 0.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  // Avoidance samples velocities up to the agent's speed: off while it stands.
  if (avoid && p.maxSpeed > 0.0f && a.avoidance != NavAvoidance::None) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(int(a.avoidance) - 1);
  }
  p.queryFilterType = 0;
  p.userData = &a;
  if (a.crowdIndex_ >= 0) crowd_->updateAgentParameters(a.crowdIndex_, &p);
  else a.crowdIndex_ = crowd_->addAgent(F(a.lastWritten_), &p);
}

bool NavSystem::place(NavMeshAgent& a, const glm::vec3& p) {
  if (!crowd_) return false;
  std::uint32_t ref = 0;
  glm::vec3 snapped;
  if (!snap(p, placementExtents, &ref, &snapped)) {
    a.placeFailed_ = true;
    a.placeStamp_ = a.transform().worldStamp();
    a.warnOnce(1, "is not close enough to the navigation mesh to be placed");
    return false;
  }
  a.lastWritten_ = snapped;  // addAgent starts from here
  applyParams(a, a.speed, true);
  if (a.crowdIndex_ < 0 && !updating_ && growCrowd()) applyParams(a, a.speed, true);
  if (a.crowdIndex_ < 0) {
    a.placeFailed_ = true;
    a.placeStamp_ = a.transform().worldStamp();
    a.warnOnce(2, "cannot join the crowd: it is full");
    return false;
  }
  a.placeFailed_ = false;
  if (a.updatePosition) {
    a.transform().setPosition(snapped);
    a.lastWritten_ = a.transform().position();
    a.lastNpos_ = snapped;
  }
  ++stamp_;
  return true;
}

void NavSystem::unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.mode_ = NavMeshAgent::Mode::Follow;
  a.status_ = NavPathStatus::Invalid;
  a.windowLast_ = 0;
  ++stamp_;
}

bool NavSystem::setDestination(NavMeshAgent& a, const glm::vec3& p) {
  if (!crowd_ || a.crowdIndex_ < 0) return false;
  syncFromTransform(a);
  if (a.crowdIndex_ < 0) return false;
  std::uint32_t ref = 0;
  glm::vec3 snapped;
  if (!snap(p, snapExtents, &ref, &snapped)) {
    a.warnOnce(8, "was sent to a destination far from the navigation mesh");
    return false;
  }
  // The same destination again (the game re-sends it often): keep the path and any arrival.
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  if (a.hasDestination_ && a.status_ != NavPathStatus::Invalid && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
      a.targetRef_ == ref && glm::distance(snapped, a.target_) < 1e-3f)
    return true;
  a.target_ = snapped;
  a.targetRef_ = ref;
  a.hasDestination_ = true;
  return repath(a);
}

bool NavSystem::repath(NavMeshAgent& a) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  if (!ag || !ag->active) return false;
  ++pathQueries_;
  ++stamp_;
  a.arrived_ = false;
  a.mode_ = NavMeshAgent::Mode::Follow;
  a.goal_ = a.target_;
  a.windowLast_ = 0;
  ++a.pathStamp_;
  if (ag->state != DT_CROWDAGENT_STATE_WALKING || !ag->corridor.getFirstPoly()) {
    // Not on a polygon right now: the crowd plans once it is.
    crowd_->requestMoveTarget(a.crowdIndex_, a.targetRef_, F(a.target_));
    a.status_ = NavPathStatus::Complete;
    return true;
  }
  // The whole path now, written into the agent's corridor, instead of the crowd's queue that
  // answers a frame or more later: remaining distance and corners are right at once.
  dtPolyRef path[kCorridorPolys];
  int n = 0;
  dtStatus st = query_->findPath(ag->corridor.getFirstPoly(), a.targetRef_, ag->npos, F(a.target_), filter_.get(), path,
                                 &n, kCorridorPolys);
  float end[3];
  dtVcopy(end, F(a.target_));
  if (dtStatusSucceed(st) && n > 0 && path[n - 1] != a.targetRef_ &&
      dtStatusFailed(query_->closestPointOnPoly(path[n - 1], F(a.target_), end, nullptr)))
    n = 0;
  if (dtStatusFailed(st) || n == 0) {
    crowd_->resetMoveTarget(a.crowdIndex_);
    a.status_ = NavPathStatus::Invalid;
    return false;
  }
  a.route_.assign(path, path + n);
  a.routeEnd_ = V(end);
  a.routeNext_ = size_t(std::min(n, kWindowPolys));
  ag->boundary.reset();
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0.0f;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  setWindow(a, path, int(a.routeNext_));
  a.goal_ = V(end);
  // A path cut short by the corridor's size is still complete: the crowd plans the rest near its end.
  a.status_ = dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

// Hands the crowd `polys` (the start of what is left of the path) as its corridor. While more of
// the path follows, the corridor ends where the path through the polygons beyond enters its last
// polygon, so the corners the crowd finds in it are those of the whole path.
void NavSystem::setWindow(NavMeshAgent& a, const std::uint32_t* polys, int n) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  const bool whole = a.routeNext_ >= a.route_.size();
  const dtPolyRef last = polys[n - 1];
  float end[3];
  dtVcopy(end, F(a.routeEnd_));
  if (!whole) {
    constexpr int kLook = kWindowPolys * 3;
    dtPolyRef look[kLook];
    int m = 0;
    for (int i = 0; i < n && m < kLook; ++i) look[m++] = polys[i];
    for (size_t i = a.routeNext_; i < a.route_.size() && m < kLook; ++i) look[m++] = a.route_[i];
    float pts[(kLook * 2 + 2) * 3];
    dtPolyRef refs[kLook * 2 + 2];
    int ns = 0;
    query_->findStraightPath(ag->npos, F(a.routeEnd_), look, m, pts, nullptr, refs, &ns, kLook * 2 + 2,
                             DT_STRAIGHTPATH_ALL_CROSSINGS);
    int at = -1;
    for (int i = 1; i < ns && at < 0; ++i)
      if (refs[i] == last) at = i;
    if (at >= 0) dtVcopy(end, &pts[at * 3]);
    else query_->closestPointOnPolyBoundary(last, F(a.routeEnd_), end);
  }
  a.windowLast_ = whole ? 0 : last;
  ag->corridor.setCorridor(end, polys, n);
  ag->partial = whole && last != a.targetRef_;
  ag->targetRef = whole ? a.targetRef_ : last;
  dtVcopy(ag->targetPos, whole ? F(a.target_) : end);
  ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys, DT_CROWDAGENT_MAX_CORNERS,
                                          query_, filter_.get());
  ++stamp_;
}

void NavSystem::extendWindow(NavMeshAgent& a) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  if (ag->corridor.getLastPoly() != a.windowLast_) {
    // The crowd planned a corridor of its own: plan the whole way again.
    repath(a);
    return;
  }
  // The corridor as the crowd has it now (its topology repair may have made it longer), then at
  // least one polygon more.
  dtPolyRef polys[kCorridorPolys];
  int n = 0;
  const dtPolyRef* path = ag->corridor.getPath();
  for (int i = 0; i < ag->corridor.getPathCount() && n < kCorridorPolys - 1; ++i) polys[n++] = path[i];
  const int kept = n;
  while ((n < kWindowPolys || n == kept) && n < kCorridorPolys && a.routeNext_ < a.route_.size())
    polys[n++] = a.route_[a.routeNext_++];
  setWindow(a, polys, n);
}

// The polygons of the rest of the path from the corridor's `first` on: the corridor, then what
// follows the window.
int NavSystem::pathFrom(const NavMeshAgent& a, int first, std::uint32_t* out, int capacity) const {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  const dtPolyRef* path = ag->corridor.getPath();
  int n = 0;
  for (int i = std::max(0, first); i < ag->corridor.getPathCount() && n < capacity; ++i) out[n++] = path[i];
  if (a.windowLast_)
    for (size_t i = a.routeNext_; i < a.route_.size() && n < capacity; ++i) out[n++] = a.route_[i];
  return n;
}

glm::vec3 NavSystem::pathEnd(const NavMeshAgent& a) const {
  return a.windowLast_ ? a.routeEnd_ : V(crowd_->getAgent(a.crowdIndex_)->corridor.getTarget());
}

void NavSystem::resetPath(NavMeshAgent& a) {
  a.hasDestination_ = false;
  a.arrived_ = false;
  a.mode_ = NavMeshAgent::Mode::Follow;
  a.status_ = NavPathStatus::Invalid;
  a.windowLast_ = 0;
  if (crowd_ && a.crowdIndex_ >= 0) crowd_->resetMoveTarget(a.crowdIndex_);
  ++stamp_;
}

bool NavSystem::warp(NavMeshAgent& a, const glm::vec3& p) {
  if (!crowd_) return false;
  std::uint32_t ref = 0;
  glm::vec3 snapped;
  if (!snap(p, placementExtents, &ref, &snapped)) return false;
  const bool had = a.hasDestination_;
  if (a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  if (!place(a, snapped)) {
    a.hasDestination_ = false;
    return false;
  }
  if (had) repath(a);
  return true;
}

void NavSystem::syncFromTransform(NavMeshAgent& a) {
  if (!a.updatePosition) return;
  if (a.crowdIndex_ < 0) {
    // Placing failed before: try again once the game has moved the object.
    if (a.placeFailed_ && a.transform().worldStamp() != a.placeStamp_) place(a, a.transform().position());
    return;
  }
  glm::vec3 p = a.transform().position();
  glm::vec3 d = p - a.lastWritten_;
  if (glm::dot(d, d) > 1e-6f) warp(a, p);
}

float NavSystem::remainingDistance(const NavMeshAgent& a) const {
  if (!a.hasDestination_) return 0.0f;
  if (!crowd_ || a.crowdIndex_ < 0 || a.status_ == NavPathStatus::Invalid) return std::numeric_limits<float>::infinity();
  if (a.remainingStamp_ == stamp_) return a.remaining_;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  float r = 0.0f;
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    r = std::numeric_limits<float>::infinity();
  } else if (a.mode_ == NavMeshAgent::Mode::Approach || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
             ag->ncorners == 0) {
    r = glm::distance(V(ag->npos), a.goal_);
  } else {
    // The crowd's next corners (at most four), then the rest of the path from the last of them.
    // That rest only changes when the agent passes a corner, so it is kept until then.
    const int n = ag->ncorners;
    r = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < n; ++i) r += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    if (!(ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END) || a.windowLast_) {
      const glm::vec3 last = V(&ag->cornerVerts[(n - 1) * 3]);
      if (a.tailStamp_ != a.pathStamp_ || a.tailFrom_ != last) {
        a.tail_ = tailLength(a, n - 1);
        a.tailFrom_ = last;
        a.tailStamp_ = a.pathStamp_;
      }
      r += a.tail_;
    }
    // A corridor cut short: add the straight rest as a lower bound.
    const std::uint32_t lastPoly = a.windowLast_ ? a.route_.back() : ag->corridor.getLastPoly();
    if (lastPoly != a.targetRef_ && a.status_ != NavPathStatus::Partial) r += glm::distance(pathEnd(a), a.target_);
  }
  a.remainingStamp_ = stamp_;
  a.remaining_ = r;
  return r;
}

float NavSystem::tailLength(const NavMeshAgent& a, int corner) const {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  const dtPolyRef* corridor = ag->corridor.getPath();
  const int count = ag->corridor.getPathCount();
  // The end of a window carries no polygon: it lies on the edge into the corridor's last one.
  const dtPolyRef from = (ag->cornerFlags[corner] & DT_STRAIGHTPATH_END) && count > 0 ? corridor[count - 1]
                                                                                       : ag->cornerPolys[corner];
  int j = 0;
  while (j < count && corridor[j] != from) ++j;
  if (j == count) {
    // The corner's polygon is not in the corridor (it just changed): measure from the agent.
    float whole = 0.0f, upTo = dtVdist(ag->npos, ag->cornerVerts);
    straightPath(a, nullptr, &whole);
    for (int i = 1; i <= corner; ++i) upTo += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    return std::max(0.0f, whole - upTo);
  }
  dtPolyRef path[kCorridorPolys * 2];
  const int n = pathFrom(a, j, path, kCorridorPolys * 2);
  const glm::vec3 end = pathEnd(a);
  float pts[kStraightCorners * 3];
  int ns = 0;
  query_->findStraightPath(&ag->cornerVerts[corner * 3], F(end), path, n, pts, nullptr, nullptr, &ns, kStraightCorners);
  float len = 0.0f;
  for (int i = 1; i < ns; ++i) len += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
  return len;
}

void NavSystem::straightPath(const NavMeshAgent& a, std::vector<glm::vec3>* corners, float* length) const {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  if (corners) corners->clear();
  if (length) *length = 0.0f;
  if (a.mode_ == NavMeshAgent::Mode::Approach || ag->corridor.getPathCount() == 0) {
    if (corners) *corners = {V(ag->npos), a.goal_};
    if (length) *length = glm::distance(V(ag->npos), a.goal_);
    return;
  }
  dtPolyRef path[kCorridorPolys * 2];
  const int n = pathFrom(a, 0, path, kCorridorPolys * 2);
  const glm::vec3 end = pathEnd(a);
  float pts[kStraightCorners * 3];
  int ns = 0;
  query_->findStraightPath(ag->npos, F(end), path, n, pts, nullptr, nullptr, &ns, kStraightCorners);
  for (int i = 0; i < ns; ++i) {
    if (corners) corners->push_back(V(&pts[i * 3]));
    if (length && i > 0) *length += dtVdist(&pts[(i - 1) * 3], &pts[i * 3]);
  }
}

void NavSystem::pathCorners(const NavMeshAgent& a, std::vector<glm::vec3>& out) const {
  out.clear();
  if (!crowd_ || a.crowdIndex_ < 0 || !a.hasDestination_ || a.status_ == NavPathStatus::Invalid) return;
  straightPath(a, &out, nullptr);
}

// ---- the per-frame step -----------------------------------------------------------------------

void NavSystem::steer(NavMeshAgent& a) {
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
  if (!ag || !ag->active) return;
  const float speed = std::isfinite(a.speed) ? std::max(0.0f, a.speed) : 0.0f;
  const bool hold = a.stopped_ || speed <= 0.0f;
  if (!a.hasDestination_) {
    applyParams(a, speed, true);
    return;
  }
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a.status_ = NavPathStatus::Invalid;
  if (a.windowLast_ && a.mode_ == NavMeshAgent::Mode::Follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->state == DT_CROWDAGENT_STATE_WALKING &&
      (ag->corridor.getPathCount() <= kWindowRefill ||
       dtVdist2DSqr(ag->npos, ag->corridor.getTarget()) < kWindowNear * kWindowNear))
    extendWindow(a);
  if (a.mode_ == NavMeshAgent::Mode::Follow && ag->targetState == DT_CROWDAGENT_TARGET_VALID) a.goal_ = pathEnd(a);

  const glm::vec3 pos = V(ag->npos);
  const float d = glm::distance(pos, a.goal_);
  const float accel = std::isfinite(a.acceleration) ? std::max(0.0f, a.acceleration) : 0.0f;
  const float stop = std::isfinite(a.stoppingDistance) ? std::max(0.0f, a.stoppingDistance) * kStopInside : 0.0f;
  const float brake = a.autoBraking && accel > 0.0f ? speed * speed / (2.0f * accel) : 0.0f;
  const float approach = std::max(2.0f * ag->params.radius, brake) + 0.25f;

  bool inSight;
  if (a.mode_ == NavMeshAgent::Mode::Approach) {
    inSight = d <= stop + approach + 0.5f;
  } else {
    // The end of the whole path is the next corner (or the agent is on it already).
    bool complete = !a.windowLast_ && (ag->corridor.getLastPoly() == a.targetRef_ || a.status_ == NavPathStatus::Partial);
    bool direct = ag->ncorners == 1 && (ag->cornerFlags[0] & DT_STRAIGHTPATH_END);
    inSight = ag->targetState == DT_CROWDAGENT_TARGET_VALID && complete && (direct || (ag->ncorners == 0 && d < 0.1f));
  }
  if (a.arrived_) {
    if (d > stop + std::max(0.3f, ag->params.radius)) a.arrived_ = false;  // pushed away: walk back
  } else if (inSight && d <= stop + kArriveEpsilon) {
    a.arrived_ = true;
  }

  if (a.mode_ == NavMeshAgent::Mode::Follow) {
    if (!(inSight && d <= stop + approach)) {
      applyParams(a, hold ? 0.0f : speed, !hold);
      return;
    }
    a.mode_ = NavMeshAgent::Mode::Approach;
    ++stamp_;
  } else if (!inSight) {
    repath(a);
    applyParams(a, hold ? 0.0f : speed, !hold);
    return;
  }
  // The last straight stretch under our own control: Detour's slow-down near the end would make
  // the agent creep, and it knows nothing of stopping distances.
  float v = 0.0f;
  if (!hold && !a.arrived_) {
    v = speed;
    if (a.autoBraking && accel > 0.0f) v = std::min(v, std::sqrt(2.0f * accel * std::max(0.0f, d - stop)));
  }
  glm::vec3 dir = a.goal_ - pos;
  dir.y = 0.0f;
  float len = glm::length(dir);
  glm::vec3 vel = len > 1e-4f ? dir * (v / len) : glm::vec3(0.0f);
  applyParams(a, speed, v > 0.0f);
  crowd_->requestMoveVelocity(a.crowdIndex_, F(vel));
}

void NavSystem::writeBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
  if (!ag || !ag->active) return;
  Transform& t = a.transform();
  if (a.updatePosition) {
    const glm::vec3 p = V(ag->npos);
    // Standing still: no write, so nothing downstream (physics bodies on it) sees a move.
    if (p != a.lastNpos_ || t.position() != a.lastWritten_) {
      t.setPosition(p);
      a.lastWritten_ = t.position();
      a.lastNpos_ = p;
    }
  }
  if (a.updateRotation && a.angularSpeed > 0.0f && std::isfinite(a.angularSpeed)) {
    glm::vec2 v(ag->vel[0], ag->vel[2]);
    if (glm::dot(v, v) > 0.05f * 0.05f) {
      float target = glm::degrees(std::atan2(v.x, v.y));
      const glm::quat now = t.rotation();
      float current = now == a.lastRotation_ ? a.lastYaw_ : t.eulerAngles().y;
      float delta = std::remainder(target - current, 360.0f);
      float step = a.angularSpeed * dt;
      float yaw = std::remainder(current + std::clamp(delta, -step, step), 360.0f);
      t.setRotation(quatFromEuler(glm::vec3(0.0f, yaw, 0.0f)));
      a.lastRotation_ = t.rotation();
      a.lastYaw_ = yaw;
    }
  }
}

void NavSystem::preLateUpdate(float dt) {
  if (!crowd_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
  updating_ = true;
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i]) syncFromTransform(*a);
  const float stepMax = maxStep > 0.0f ? maxStep : 0.1f;
  float left = dt;
  for (int steps = 0; left > 1e-6f && steps < std::max(1, maxStepsPerFrame); ++steps) {
    float step = std::min(left, stepMax);
    for (size_t i = 0; i < agents_.size(); ++i)
      if (NavMeshAgent* a = agents_[i]; a && a->crowdIndex_ >= 0) steer(*a);
    crowd_->update(step, nullptr);
    ++crowdSteps_;
    ++stamp_;
    left -= step;
  }
  for (size_t i = 0; i < agents_.size(); ++i)
    if (NavMeshAgent* a = agents_[i]; a && a->crowdIndex_ >= 0) writeBack(*a, dt);
  updating_ = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());
}

}  // namespace eng
