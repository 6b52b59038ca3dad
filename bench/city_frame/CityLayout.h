#pragma once
// The benchmark city: the boxes of city_layout.json ({"boxes": [[cx, cy, cz, hx, hy, hz], ...]},
// metres, y up). The first box is the ground, the rest are buildings.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cityframe {

struct CityBox {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.0f};
};

// Empty with `error` filled when the file is missing, is not JSON or holds a malformed or
// degenerate box (every box needs six finite numbers and positive half extents).
std::vector<CityBox> loadCityLayout(const std::string& path, std::string* error);

}  // namespace cityframe
