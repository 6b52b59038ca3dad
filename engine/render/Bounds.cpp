#include "engine/render/Bounds.h"

#include <cmath>

namespace eng {

Frustum::Frustum(const glm::mat4& vp) {
  // Gribb and Hartmann: each plane is a sum or difference of the matrix's fourth row and another.
  glm::vec4 r0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
  glm::vec4 r1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
  glm::vec4 r2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
  glm::vec4 r3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
  glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    glm::vec3 n{p[i]};
    float len = glm::length(n);
    if (len <= 0.0f || !std::isfinite(len)) {
      planes_[size_t(i)] = Plane{{0, 0, 0}, 1.0f};  // degenerate: accepts everything
      continue;
    }
    planes_[size_t(i)] = Plane{n / len, p[i].w / len};
  }
  for (size_t i = 0; i < 8; ++i) {
    Plane pl = i < 6 ? planes_[i] : Plane{{0, 0, 0}, 1.0f};
    lanes_.nx[i] = pl.normal.x;
    lanes_.ny[i] = pl.normal.y;
    lanes_.nz[i] = pl.normal.z;
    lanes_.ax[i] = std::fabs(pl.normal.x);
    lanes_.ay[i] = std::fabs(pl.normal.y);
    lanes_.az[i] = std::fabs(pl.normal.z);
    lanes_.d[i] = pl.d;
  }
}

namespace {
// The box corner furthest along the plane's normal.
glm::vec3 furthestCorner(const Plane& pl, const Bounds& b) {
  return {pl.normal.x >= 0 ? b.max.x : b.min.x, pl.normal.y >= 0 ? b.max.y : b.min.y, pl.normal.z >= 0 ? b.max.z : b.min.z};
}
}  // namespace

bool Frustum::intersects(const Bounds& b) const {
  if (b.empty) return false;
  // The corner furthest along a plane's normal is the centre plus the extents projected on
  // |normal|: the same test for every plane, with no corner chosen per axis.
  float cx = (b.min.x + b.max.x) * 0.5f, cy = (b.min.y + b.max.y) * 0.5f, cz = (b.min.z + b.max.z) * 0.5f;
  float ex = (b.max.x - b.min.x) * 0.5f, ey = (b.max.y - b.min.y) * 0.5f, ez = (b.max.z - b.min.z) * 0.5f;
  const Lanes& l = lanes_;
  int outside = 0;
  for (int i = 0; i < 8; ++i) {
    float s = l.nx[i] * cx + l.ny[i] * cy + l.nz[i] * cz + l.d[i] + (l.ax[i] * ex + l.ay[i] * ey + l.az[i] * ez);
    outside |= s < 0.0f;
  }
  return !outside;
}

bool Frustum::intersectsSwept(const Bounds& b, const glm::vec3& sweep) const {
  if (b.empty) return false;
  for (const Plane& pl : planes_) {
    // A plane's distance changes linearly along the sweep: outside at both ends is outside all along.
    float start = pl.distance(furthestCorner(pl, b));
    if (start < 0 && start + glm::dot(pl.normal, sweep) < 0) return false;
  }
  return true;
}

bool Frustum::intersectsSphere(const glm::vec3& c, float radius) const {
  for (const Plane& pl : planes_)
    if (pl.distance(c) < -radius) return false;
  return true;
}

bool Frustum::contains(const glm::vec3& p) const {
  for (const Plane& pl : planes_)
    if (pl.distance(p) < 0) return false;
  return true;
}

}  // namespace eng
