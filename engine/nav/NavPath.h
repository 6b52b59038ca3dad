#pragma once
// A path over the navigation mesh as the corners a walker turns at, start and end included.
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class NavPathStatus {
  Complete,  // reaches the requested end
  Partial,   // the end cannot be reached: the path goes as near as the mesh allows
  Invalid,   // no path (start or end not on the mesh)
};

const char* toString(NavPathStatus status);

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;

  float length() const {
    float d = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
    return d;
  }
};

}  // namespace eng
