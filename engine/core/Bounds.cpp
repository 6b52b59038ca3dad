#include "engine/core/Bounds.h"

#include <cmath>

namespace eng {

Bounds Bounds::transformed(const glm::mat4& m) const {
  if (empty) return *this;
  // Arvo's method: the extents of a transformed box are the absolute matrix applied to them.
  glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
  glm::vec3 e = extents();
  glm::vec3 ne{0.0f};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ne[i] += std::fabs(m[j][i]) * e[j];
  Bounds b;
  b.min = c - ne;
  b.max = c + ne;
  b.empty = false;
  return b;
}

}  // namespace eng
