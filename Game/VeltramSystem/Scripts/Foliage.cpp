/*
 * Finds how far a camera can look along a segment before it crosses the surface of a tree crown.
 * Components add themselves to one app-wide list while enabled, and the query tests their crowns
 * as spheres, keeping the nearest hit.
 */
#include "Game/VeltramSystem/Scripts/Foliage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AppState.h"

namespace VeltramSystem {

namespace {
// The app's enabled foliage.
struct LiveFoliage {
  std::vector<Foliage*> list;
};
std::vector<Foliage*>& live() { return eng::appState<LiveFoliage>().list; }
}  // namespace

void Foliage::OnEnable() { live().push_back(this); }

void Foliage::OnDisable() {
  LiveFoliage* foliage = eng::existingAppState<LiveFoliage>();
  if (!foliage) return;
  auto& list = foliage->list;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::optional<float> Foliage::firstCrossing(const glm::vec3& from, const glm::vec3& direction, float length) {
  std::optional<float> first;
  for (const Foliage* f : live())
    for (const Crown& c : f->crowns) {
      glm::vec3 m = from - c.center;
      // Solves t² + 2bt + c0 = 0 for a unit direction: 5 m before the centre of a 2 m crown, c0 =
      // 21, b = -5, disc = 4 and t = 3.
      float c0 = glm::dot(m, m) - c.radius * c.radius;
      float b = glm::dot(m, direction);
      float disc = b * b - c0;
      float t;
      if (c0 <= 0.0f) {
        t = -b + std::sqrt(std::max(0.0f, disc));  // starting inside: where it leaves the crown
      } else {
        if (b > 0.0f || disc < 0.0f) continue;  // pointing away, or passing it by
        t = -b - std::sqrt(disc);
      }
      if (t <= length && (!first || t < *first)) first = t;
    }
  return first;
}

}  // namespace VeltramSystem
