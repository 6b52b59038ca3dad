/*
 * Works on crossing indices and turns them into positions and directions for whatever moves about
 * the city. Its draws share the global eng::Random sequence, so adding, dropping or reordering one
 * changes everything drawn later.
 */
#include "bench/city_frame/StreetGrid.h"

#include "engine/core/Random.h"
#include "engine/nav/NavSystem.h"

namespace cityframe {

std::vector<Crossing> neighbours(const Crossing& c) {
  std::vector<Crossing> out;
  if (c.i > 0) out.push_back({c.i - 1, c.j});
  if (c.i + 1 < kLineCount) out.push_back({c.i + 1, c.j});
  if (c.j > 0) out.push_back({c.i, c.j - 1});
  if (c.j + 1 < kLineCount) out.push_back({c.i, c.j + 1});
  return out;
}

Crossing randomCrossing() { return {eng::Random::range(0, kLineCount), eng::Random::range(0, kLineCount)}; }

Crossing nextCrossing(const Crossing& cameFrom, const Crossing& at) {
  std::vector<Crossing> ways;
  for (const Crossing& n : neighbours(at))
    if (!(n == cameFrom)) ways.push_back(n);
  // Indexing relies on the integer range leaving out its upper bound. At a city corner, dropping
  // cameFrom leaves one way on.
  return ways[size_t(eng::Random::range(0, int(ways.size())))];
}

glm::vec3 direction(const Crossing& a, const Crossing& b) {
  glm::vec3 d = b.position() - a.position();
  float len = glm::length(d);
  // Two equal crossings have no direction, so +Z stands in rather than a division by zero.
  return len > 0.0f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 randomStreetPoint() {
  float line = kStreetLines[size_t(eng::Random::range(0, kLineCount))];
  float along = eng::Random::range(-95.0f, 95.0f);
  float across = line + eng::Random::range(-3.0f, 3.0f);
  return eng::Random::range(0, 2) == 0 ? glm::vec3(across, 0, along) : glm::vec3(along, 0, across);
}

glm::vec3 randomStreetPointOnMesh(const eng::NavSystem& nav) {
  glm::vec3 p;
  // The number of draws used depends on how many points miss the mesh.
  for (int tries = 0; tries < 100; ++tries)
    if (nav.samplePosition(randomStreetPoint(), 4.0f, &p)) return p;
  return {19.0f, 0.0f, 19.0f};  // a crossing: always on the mesh
}

}  // namespace cityframe
