#pragma once
// The city's street grid: centre lines at x and z in {-95, -57, -19, 19, 57, 95}, 10 m wide,
// crossing where they meet. Crossings are indexed (i, j) into the line table, x first.
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class NavSystem;
}

namespace cityframe {

constexpr std::array<float, 6> kStreetLines = {-95.0f, -57.0f, -19.0f, 19.0f, 57.0f, 95.0f};
constexpr int kLineCount = int(kStreetLines.size());
constexpr float kStreetHalfWidth = 5.0f;

struct Crossing {
  int i = 0, j = 0;
  bool operator==(const Crossing&) const = default;
  glm::vec3 position() const { return {kStreetLines[size_t(i)], 0.0f, kStreetLines[size_t(j)]}; }
};

// Crossings one block away (two to four of them).
std::vector<Crossing> neighbours(const Crossing& c);
// A crossing drawn uniformly with eng::Random.
Crossing randomCrossing();
// A neighbour of `at` other than `cameFrom` (every crossing has at least two neighbours).
Crossing nextCrossing(const Crossing& cameFrom, const Crossing& at);

// Unit direction from `a` to the neighbouring crossing `b`, and the side to its right
// (left-handed, y up: right of +Z is +X).
glm::vec3 direction(const Crossing& a, const Crossing& b);
inline glm::vec3 rightOf(const glm::vec3& forward) { return {forward.z, 0.0f, -forward.x}; }

// A point within 3 m of a street centre line, anywhere along it (ground level, not snapped).
glm::vec3 randomStreetPoint();
// The same, snapped onto the navigation mesh (a few draws until one lands on it).
glm::vec3 randomStreetPointOnMesh(const eng::NavSystem& nav);

}  // namespace cityframe
