#pragma once
// The city's street grid: the benchmark city's centre lines at x and z in {-95, -57, -19, 19, 57,
// 95}, 10 m wide, crossing where they meet; a larger area repeats that city in tiles 200 m apart
// (two streets 10 m apart along each seam). Crossings are indexed (i, j) into the line tables, x first.
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class NavSystem;
}

namespace cityframe {

constexpr std::array<float, 6> kStreetLines = {-95.0f, -57.0f, -19.0f, 19.0f, 57.0f, 95.0f};
constexpr float kStreetHalfWidth = 5.0f;
constexpr float kTileSize = 200.0f;  // the benchmark city's ground

struct Crossing {
  int i = 0, j = 0;
  bool operator==(const Crossing&) const = default;
};

class StreetGrid {
public:
  // `tilesX` × `tilesZ` copies of the benchmark city, centred on the origin (1 × 1: the city).
  explicit StreetGrid(int tilesX = 1, int tilesZ = 1);
  // The tiles for `area` times the city's area: as square as whole tiles allow (8: 4 × 2).
  static StreetGrid forArea(int area);

  int tilesX() const { return tilesX_; }
  int tilesZ() const { return tilesZ_; }
  // Where tile (tx, tz)'s centre lies.
  glm::vec3 tileOffset(int tx, int tz) const;

  glm::vec3 position(const Crossing& c) const { return {x_[size_t(c.i)], 0.0f, z_[size_t(c.j)]}; }
  // Crossings one block away (two to four of them).
  std::vector<Crossing> neighbours(const Crossing& c) const;
  // A crossing drawn uniformly with eng::Random.
  Crossing randomCrossing() const;
  // A neighbour of `at` other than `cameFrom` (every crossing has at least two neighbours).
  Crossing nextCrossing(const Crossing& cameFrom, const Crossing& at) const;
  // Unit direction from `a` to the neighbouring crossing `b`.
  glm::vec3 direction(const Crossing& a, const Crossing& b) const;
  // A point within 3 m of a street centre line, anywhere along it (ground level, not snapped).
  glm::vec3 randomStreetPoint() const;
  // The same, snapped onto the navigation mesh (a few draws until one lands on it).
  glm::vec3 randomStreetPointOnMesh(const eng::NavSystem& nav) const;

private:
  int tilesX_, tilesZ_;
  std::vector<float> x_, z_;  // centre lines, ascending
};

// The side to the right of a direction (left-handed, y up: right of +Z is +X).
inline glm::vec3 rightOf(const glm::vec3& forward) { return {forward.z, 0.0f, -forward.x}; }

}  // namespace cityframe
