#pragma once
// Tree crowns the camera must not sit inside or look through: leaves have no collider (people
// and cars pass under them), so the scene lists each crown as a sphere here.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace VeltramSystem {

class Foliage : public eng::Component {
public:
  struct Crown {
    glm::vec3 center;
    float radius;
  };
  std::vector<Crown> crowns;

  // Distance along the segment from `from` (length `length`, unit `direction`) to where it first
  // crosses the surface of a crown of any enabled Foliage: enters one, or leaves one that holds
  // `from` (a camera beyond that point would look back through the leaves; inside, it sees none
  // of them, since a crown is drawn from outside only).
  static std::optional<float> firstCrossing(const glm::vec3& from, const glm::vec3& direction, float length);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace VeltramSystem
