/*
 * Keeps the city's streets as two ascending tables of centre lines, one for x and one for z, and
 * derives crossings, directions and random places from them. A crossing is a pair of table
 * indices, so its neighbours are one index step away and the outer edges have fewer. The random
 * picks share eng::Random with their callers, so the order of calls decides who gets which draw.
 */
#include "bench/city_frame/StreetGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/nav/NavSystem.h"

namespace cityframe {

namespace {

std::vector<float> linesOf(int tiles) {
  std::vector<float> lines;
  for (int t = 0; t < tiles; ++t) {
    // Tiles are centred on the origin: two of them shift by -100 and +100, giving lines -195 to -5
    // and 5 to 195, still ascending.
    float offset = (float(t) - float(tiles - 1) * 0.5f) * kTileSize;
    for (float l : kStreetLines) lines.push_back(l + offset);
  }
  return lines;
}

}  // namespace

StreetGrid::StreetGrid(int tilesX, int tilesZ)
    : tilesX_(std::max(1, tilesX)), tilesZ_(std::max(1, tilesZ)), x_(linesOf(tilesX_)), z_(linesOf(tilesZ_)) {}

StreetGrid StreetGrid::forArea(int area) {
  area = std::max(1, area);
  int z = 1;
  // Keeps the largest divisor not above the square root: 8 gives 4 × 2, while a prime such as 7
  // gives 7 × 1.
  for (int d = 1; d * d <= area; ++d)
    if (area % d == 0) z = d;
  return StreetGrid(area / z, z);
}

glm::vec3 StreetGrid::tileOffset(int tx, int tz) const {
  return {(float(tx) - float(tilesX_ - 1) * 0.5f) * kTileSize, 0.0f, (float(tz) - float(tilesZ_ - 1) * 0.5f) * kTileSize};
}

std::vector<Crossing> StreetGrid::neighbours(const Crossing& c) const {
  std::vector<Crossing> out;
  if (c.i > 0) out.push_back({c.i - 1, c.j});
  if (c.i + 1 < int(x_.size())) out.push_back({c.i + 1, c.j});
  if (c.j > 0) out.push_back({c.i, c.j - 1});
  if (c.j + 1 < int(z_.size())) out.push_back({c.i, c.j + 1});
  return out;
}

Crossing StreetGrid::randomCrossing() const { return {eng::Random::range(0, int(x_.size())), eng::Random::range(0, int(z_.size()))}; }

Crossing StreetGrid::nextCrossing(const Crossing& cameFrom, const Crossing& at) const {
  std::vector<Crossing> ways;
  for (const Crossing& n : neighbours(at))
    if (!(n == cameFrom)) ways.push_back(n);
  return ways[size_t(eng::Random::range(0, int(ways.size())))];
}

glm::vec3 StreetGrid::direction(const Crossing& a, const Crossing& b) const {
  glm::vec3 d = position(b) - position(a);
  float len = glm::length(d);
  return len > 0.0f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 StreetGrid::randomStreetPoint() const {
  // The draws in the order the one-tile city has always made them, so its runs repeat.
  int k = eng::Random::range(0, int(std::max(x_.size(), z_.size())));
  float along = eng::Random::range(-95.0f, 95.0f);
  float across = eng::Random::range(-3.0f, 3.0f);
  bool alongZ = eng::Random::range(0, 2) == 0;
  const std::vector<float>& lines = alongZ ? x_ : z_;     // a street along z lies on an x line
  int tilesAlong = alongZ ? tilesZ_ : tilesX_;
  // k was drawn for the longer table, so the remainder folds it into the shorter: with 24 and 12
  // lines, 17 becomes 5.
  float line = lines[size_t(k) % lines.size()] + across;
  // Along the street: from the first tile's end line to the last tile's, as evenly as in one tile.
  float lo = alongZ ? z_.front() : x_.front(), hi = alongZ ? z_.back() : x_.back();
  // Stretches the draw over all tiles: with lines from -195 to 195, a draw of 95 lands on 195.
  float at = tilesAlong == 1 ? along : lo + (along + 95.0f) / 190.0f * (hi - lo);
  return alongZ ? glm::vec3(line, 0, at) : glm::vec3(at, 0, line);
}

glm::vec3 StreetGrid::randomStreetPointOnMesh(const eng::NavSystem& nav) const {
  glm::vec3 p;
  for (int tries = 0; tries < 100; ++tries)
    if (nav.samplePosition(randomStreetPoint(), 4.0f, &p)) return p;
  return position({3, 3});  // a crossing: always on the mesh
}

}  // namespace cityframe
