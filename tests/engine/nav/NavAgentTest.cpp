#include <cmath>
#include <string>

#include "tests/engine/nav/NavTestSupport.h"

using navtest::NavFixture;

namespace {
// Where a segment crosses the wall's plane x = 0, it must pass beyond the wall's ends.
bool crossesWall(const glm::vec3& a, const glm::vec3& b) {
  if ((a.x < 0) == (b.x < 0)) return false;
  float t = a.x / (a.x - b.x);
  float z = a.z + (b.z - a.z) * t;
  return std::abs(z) < 6.0f;
}
}  // namespace

TEST_F(NavFixture, AgentWalksAroundTheWallAndCountsDownTheDistance) {
  eng::NavMeshAgent* a = makeAgent({-5, 0, 0});
  a->speed = 3.5f;
  frames(1);
  ASSERT_TRUE(a->isOnNavMesh());

  ASSERT_TRUE(a->setDestination({5, 0, 0}));
  // Valid at once, before the crowd has run: the whole way round the wall, not the 10 m straight.
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), eng::NavPathStatus::Complete);
  const float start = a->remainingDistance();
  EXPECT_GT(start, 15.5f);
  EXPECT_LT(start, 18.0f);
  EXPECT_GT(std::abs(a->steeringTarget().z), 5.9f);  // first heads for an end of the wall

  float previous = start;
  glm::vec3 last = a->transform().position();
  bool facedItsWay = false;
  for (int i = 0; i < 60 * 10 && !(a->remainingDistance() < 0.06f && glm::length(a->velocity()) < 0.01f); ++i) {
    frames(1);
    glm::vec3 p = a->transform().position();
    ASSERT_FALSE(crossesWall(last, p)) << "through the wall at frame " << i;
    last = p;
    float r = a->remainingDistance();
    EXPECT_LE(r, previous + 0.02f) << "frame " << i;
    previous = r;
    glm::vec3 v = a->velocity();
    if (glm::length(v) > 2.0f && glm::dot(a->transform().forward(), glm::normalize(v)) > 0.9f) facedItsWay = true;
  }
  EXPECT_LT(a->remainingDistance(), 0.06f);
  EXPECT_LT(glm::distance(a->transform().position(), glm::vec3(5, 0, 0)), 0.1f);
  EXPECT_LT(glm::length(a->velocity()), 0.01f);
  EXPECT_TRUE(a->hasPath());  // it keeps its path after arriving
  EXPECT_TRUE(facedItsWay);
}

TEST_F(NavFixture, StoppingDistanceStopAndResume) {
  eng::NavMeshAgent* a = makeAgent({-5, 0, -8});
  a->stoppingDistance = 2.0f;
  frames(1);
  ASSERT_TRUE(a->setDestination({5, 0, -8}));
  frames(60);
  a->setStopped(true);
  frames(60);  // brakes, then holds
  const glm::vec3 held = a->transform().position();
  const float left = a->remainingDistance();
  const std::uint64_t stamp = a->transform().worldStamp();
  frames(30);
  EXPECT_LT(glm::distance(a->transform().position(), held), 0.01f);
  EXPECT_EQ(a->transform().worldStamp(), stamp) << "a standing agent leaves its transform alone";
  EXPECT_NEAR(a->remainingDistance(), left, 0.01f);
  EXPECT_TRUE(a->hasPath());
  EXPECT_TRUE(a->isStopped());

  a->setStopped(false);
  walk(*a, 10.0f);
  // Stands just inside its stopping distance, so "closer than stoppingDistance" holds for the game.
  const float d = glm::distance(a->transform().position(), glm::vec3(5, 0, -8));
  EXPECT_LT(d, 2.0f);
  EXPECT_GT(d, 1.7f);
  EXPECT_LT(a->remainingDistance(), 2.0f);
  // The same destination again keeps the arrival: no walking on to the point itself.
  EXPECT_TRUE(a->setDestination({5, 0, -8}));
  frames(60);
  EXPECT_GT(glm::distance(a->transform().position(), glm::vec3(5, 0, -8)), 1.7f);
}

TEST_F(NavFixture, DestinationsOffTheMeshAreSnappedOrRefused) {
  eng::NavMeshAgent* a = makeAgent({-5, 0, 0});
  frames(1);
  // Past the floor's edge and in the air: the nearest mesh point, an agent radius or so in from the edge.
  ASSERT_TRUE(a->setDestination({-5, 3, 12}));
  glm::vec3 d = a->destination();
  EXPECT_NEAR(d.x, -5.0f, 0.2f);
  EXPECT_NEAR(d.y, 0.0f, 0.02f);
  EXPECT_GT(d.z, 8.9f);
  EXPECT_LT(d.z, 9.7f);
  walk(*a, 10.0f);
  EXPECT_LT(glm::distance(a->transform().position(), d), 0.1f);

  // Nothing near: refused, the old destination stays.
  EXPECT_FALSE(a->setDestination({300, 0, 300}));
  EXPECT_FALSE(a->setDestination({NAN, 0, 0}));
  EXPECT_EQ(a->destination(), d);

  // The unreachable island: the agent goes as near as it can and says so.
  ASSERT_TRUE(a->setDestination({7, 3.1f, 7}));
  EXPECT_EQ(a->pathStatus(), eng::NavPathStatus::Partial);
}

TEST_F(NavFixture, SwitchingOffTeleportsAndFrozenTime) {
  eng::NavMeshAgent* a = makeAgent({-5, 0, 0});
  frames(1);
  ASSERT_TRUE(a->setDestination({5, 0, 0}));
  frames(30);
  EXPECT_EQ(nav->agentsOnMesh(), 1);

  // Off: out of the crowd, path dropped; the object can be moved freely.
  a->setEnabled(false);
  EXPECT_EQ(nav->agentsOnMesh(), 0);
  EXPECT_FALSE(a->hasPath());
  EXPECT_FALSE(a->setDestination({5, 0, 0}));
  a->transform().setPosition({-8, 0, 8});
  frames(5);
  EXPECT_EQ(a->transform().position(), glm::vec3(-8, 0, 8));
  a->setEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_LT(glm::distance(a->nextPosition(), glm::vec3(-8, 0, 8)), 0.05f);

  // Moved by the game while on: re-placed there, still heading for its destination.
  ASSERT_TRUE(a->setDestination({8, 0, 8}));
  frames(10);
  a->transform().setPosition({8, 0, -8});
  frames(1);
  EXPECT_LT(glm::distance(a->nextPosition(), glm::vec3(8, 0, -8)), 0.2f);
  EXPECT_GT(a->remainingDistance(), 15.0f);

  // A frozen game holds agents.
  eng::Time::setTimeScale(0.0f);
  const glm::vec3 held = a->transform().position();
  frames(30);
  EXPECT_EQ(a->transform().position(), held);
  eng::Time::setTimeScale(1.0f);
  frames(30);
  EXPECT_GT(glm::distance(a->transform().position(), held), 0.5f);

  // Far from any mesh: not placed, warned, and placed once moved within reach.
  eng::NavMeshAgent* lost = makeAgent({0, 50, 0}, "Lost");
  frames(1);
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->setDestination({5, 0, 0}));
  EXPECT_TRUE(eng::Log::contains("navigation agent 'Lost' is not close enough"));
  EXPECT_TRUE(std::isinf(lost->remainingDistance()) || lost->remainingDistance() == 0.0f);
  lost->transform().setPosition({-3, 0.5f, -8});
  frames(1);
  EXPECT_TRUE(lost->isOnNavMesh());
}

TEST_F(NavFixture, PathCornersGoAroundTheWall) {
  eng::NavPath p = nav->calculatePath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(p.status, eng::NavPathStatus::Complete);
  ASSERT_GE(p.corners.size(), 3u);
  EXPECT_LT(glm::distance(p.corners.front(), glm::vec3(-5, 0, 0)), 0.05f);
  EXPECT_LT(glm::distance(p.corners.back(), glm::vec3(5, 0, 0)), 0.05f);
  for (size_t i = 1; i < p.corners.size(); ++i) EXPECT_FALSE(crossesWall(p.corners[i - 1], p.corners[i])) << i;
  EXPECT_GT(p.length(), 15.5f);

  // The agent's own corners agree with the query.
  eng::NavMeshAgent* a = makeAgent({-5, 0, 0});
  frames(1);
  a->setDestination({5, 0, 0});
  auto corners = a->pathCorners();
  ASSERT_EQ(corners.size(), p.corners.size());
  EXPECT_NEAR(a->remainingDistance(), p.length(), 0.05f);

  EXPECT_EQ(nav->calculatePath({-5, 0, 0}, {7, 3.1f, 7}).status, eng::NavPathStatus::Partial);
  EXPECT_EQ(nav->calculatePath({-5, 0, 0}, {500, 0, 0}).status, eng::NavPathStatus::Invalid);

  glm::vec3 hit;
  ASSERT_TRUE(nav->samplePosition({3, 1, 3}, 1.5f, &hit));
  EXPECT_NEAR(hit.y, 0.0f, 0.25f);
  EXPECT_FALSE(nav->samplePosition({3, 5, 3}, 1.0f, &hit));
  EXPECT_FALSE(nav->samplePosition({3, 0, 3}, -1.0f, &hit));
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(nav->randomPoint(&hit));
    EXPECT_TRUE(nav->samplePosition(hit, 0.01f, nullptr));
  }
}

TEST_F(NavFixture, AgentsAvoidEachOther) {
  // Two walkers on one line, head on: they pass without overlapping and both arrive.
  eng::NavMeshAgent* a = makeAgent({-8, 0, -8}, "A");
  eng::NavMeshAgent* b = makeAgent({8, 0, -8}, "B");
  frames(1);
  a->setDestination({8, 0, -8});
  b->setDestination({-8, 0, -8});
  float closest = 1e9f;
  for (int i = 0; i < 60 * 12; ++i) {
    frames(1);
    glm::vec3 d = a->transform().position() - b->transform().position();
    d.y = 0;
    closest = std::min(closest, glm::length(d));
  }
  EXPECT_GT(closest, 0.6f);
  EXPECT_LT(a->remainingDistance(), 0.1f);
  EXPECT_LT(b->remainingDistance(), 0.1f);
}

TEST_F(NavFixture, AFullCrowdGrowsAndEveryoneKeepsHeadingWhereTheyWere) {
  nav->maxAgents = 2;
  nav->setNavMesh(nav->navMesh());
  ASSERT_EQ(nav->crowdCapacity(), 2);
  eng::NavMeshAgent* first = makeAgent({-8, 0, -8}, "First");
  makeAgent({-8, 0, 8}, "Second");
  frames(1);
  ASSERT_TRUE(first->setDestination({8, 0, -8}));
  frames(30);

  // Five more than fit: the crowd doubles as often as it must, and the walker already under way
  // goes on to the same place.
  for (int i = 0; i < 5; ++i) makeAgent({-6.0f + float(i) * 1.5f, 0, 4}, "Late_" + std::to_string(i));
  frames(1);
  EXPECT_EQ(nav->agentsOnMesh(), 7);
  EXPECT_GE(nav->crowdCapacity(), 7);
  EXPECT_TRUE(first->hasPath());
  EXPECT_NEAR(first->destination().x, 8.0f, 0.2f);
  EXPECT_LT(walk(*first, 20.0f), 20.0f);
  EXPECT_LT(first->remainingDistance(), 0.2f);
}

TEST_F(NavFixture, RemainingDistanceFollowsAWindingPath) {
  // A snake of walls: many more corners than the crowd looks ahead (four).
  eng::NavGeometry snake;
  snake.addBox({0, -0.5f, 0}, {10, 0.5f, 10});
  for (float x : {-6.0f, 2.0f}) snake.addBox({x, 1, -2}, {0.3f, 1, 8});
  for (float x : {-2.0f, 6.0f}) snake.addBox({x, 1, 2}, {0.3f, 1, 8});
  auto mesh = eng::NavMeshBuilder::build(snake, settings);
  ASSERT_TRUE(mesh);
  nav->setNavMesh(mesh);

  eng::NavMeshAgent* a = makeAgent({-8, 0, -8});
  a->speed = 5.0f;
  frames(1);
  ASSERT_TRUE(a->setDestination({8, 0, 8}));
  eng::NavPath p = nav->calculatePath({-8, 0, -8}, {8, 0, 8});
  ASSERT_GE(p.corners.size(), 8u);
  EXPECT_NEAR(a->remainingDistance(), p.length(), 0.05f);
  int checks = 0;
  for (int i = 0; i < 60 * 30 && a->remainingDistance() > 0.1f; ++i) {
    frames(1);
    if (i % 15) continue;
    auto corners = a->pathCorners();
    float whole = 0.0f;
    for (size_t k = 1; k < corners.size(); ++k) whole += glm::distance(corners[k - 1], corners[k]);
    EXPECT_NEAR(a->remainingDistance(), whole, 0.1f) << "frame " << i;
    ++checks;
  }
  EXPECT_GT(checks, 20);
  EXPECT_LT(glm::distance(a->transform().position(), glm::vec3(8, 0, 8)), 0.1f);
}

TEST_F(NavFixture, SceneLoadsTakeAgentsDownCleanly) {
  eng::NavMeshAgent* kept = makeAgent({-5, 0, 0}, "Kept");
  kept->object().dontDestroyOnLoad();
  eng::NavMeshAgent* local = makeAgent({5, 0, -5}, "Local");
  frames(1);
  ASSERT_TRUE(kept->setDestination({5, 0, 0}));
  ASSERT_TRUE(local->setDestination({-5, 0, -5}));
  app->scenes().add("Next", [this](eng::Scene& s) { s.system<eng::NavSystem>().bake(navtest::wallWorld(), settings); });
  ASSERT_TRUE(app->scenes().load("Next"));
  frames(3);
  // The kept object's navigation went with its old scene: it is off any mesh, and says so.
  EXPECT_FALSE(kept->isOnNavMesh());
  EXPECT_FALSE(kept->hasPath());
  EXPECT_FALSE(kept->setDestination({5, 0, 0}));
  EXPECT_EQ(kept->velocity(), glm::vec3(0.0f));
  kept->setEnabled(false);
  kept->setEnabled(true);
  frames(2);
}
