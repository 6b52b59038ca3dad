/*
 * Collects coloured triangles for the 2D overlay and groups them into runs that can each be one
 * draw call. Quads are turned into six vertices and passed to triangles(), which filters them,
 * applies the current clip and extends the last run where it can. Clips form a stack whose top is
 * already the intersection of the levels below it, so drawing code only looks at the top.
 */
#include "engine/render/Batch2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

namespace {
bool sameClip(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool finite(const Vertex2D& v) {
  return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.uv.x) &&
         std::isfinite(v.uv.y) && std::isfinite(v.color.r) && std::isfinite(v.color.g) &&
         std::isfinite(v.color.b) && std::isfinite(v.color.a);
}
}  // namespace

void Batch2D::triangles(const Vertex2D* v, size_t count, const Texture* texture) {
  count -= count % 3;  // a partial triangle is dropped
  // Geometry under an empty clip is discarded here and takes up no vertices.
  if (!v || count == 0 || clippedAway()) return;
  Rect clip = currentClip();
  size_t first = vertices_.size();
  for (size_t i = 0; i < count; i += 3) {
    // A triangle with a non-finite value would poison the whole run on some drivers: skip it.
    if (!finite(v[i]) || !finite(v[i + 1]) || !finite(v[i + 2])) continue;
    vertices_.insert(vertices_.end(), v + i, v + i + 3);
  }
  size_t added = vertices_.size() - first;
  if (added == 0) return;
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // Only the last run is considered, because joining an earlier one would change the drawing
    // order. Texture A, B, A therefore makes three runs.
    if (last.texture == texture && sameClip(last.clip, clip) && last.first + last.count == first) {
      last.count += added;
      return;
    }
  }
  runs_.push_back({texture, clip, first, added});
}

void Batch2D::quad(const Rect& r, const glm::vec4& color, const Texture* texture, const glm::vec4& uv) {
  // A NaN size passes this test, but triangles() then drops the non-finite corners.
  if (r.width <= 0 || r.height <= 0) return;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  Vertex2D q[6] = {
      {{x0, y0}, {uv.x, uv.y}, color}, {{x1, y0}, {uv.z, uv.y}, color}, {{x1, y1}, {uv.z, uv.w}, color},
      {{x0, y0}, {uv.x, uv.y}, color}, {{x1, y1}, {uv.z, uv.w}, color}, {{x0, y1}, {uv.x, uv.w}, color},
  };
  triangles(q, 6, texture);
}

void Batch2D::rotatedQuad(const Rect& r, glm::vec2 pivot, float degrees, const glm::vec4& color,
                          const Texture* texture, const glm::vec4& uv) {
  if (r.width <= 0 || r.height <= 0) return;
  // Clockwise on screen with y up is a negative mathematical angle.
  float a = -degrees * kDegToRad;
  float c = std::cos(a), s = std::sin(a);
  auto turn = [&](float x, float y) {
    glm::vec2 d{x - pivot.x, y - pivot.y};
    return glm::vec2{pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
  };
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  glm::vec2 p00 = turn(x0, y0), p10 = turn(x1, y0), p11 = turn(x1, y1), p01 = turn(x0, y1);
  Vertex2D q[6] = {
      {p00, {uv.x, uv.y}, color}, {p10, {uv.z, uv.y}, color}, {p11, {uv.z, uv.w}, color},
      {p00, {uv.x, uv.y}, color}, {p11, {uv.z, uv.w}, color}, {p01, {uv.x, uv.w}, color},
  };
  triangles(q, 6, texture);
}

void Batch2D::pushClip(const Rect& r) {
  if (clippedAway()) {
    // Something is pushed even here, so that each pushClip() still pairs with one popClip().
    clips_.push_back(clips_.back());
    return;
  }
  Rect n = r;
  if (!(n.width > 0) || !(n.height > 0)) {  // also catches NaN
    // The flag is needed because a zero-width clip in a Run means no clipping at all.
    clips_.push_back({Rect{}, true});
    return;
  }
  if (!clips_.empty()) {
    // An outer clip covering x 0 to 100 and a new one from 80 to 130 leave 80 to 100, a width of
    // 20.
    const Rect& c = clips_.back().rect;
    float x0 = std::max(n.x, c.x), y0 = std::max(n.y, c.y);
    float x1 = std::min(n.x + n.width, c.x + c.width), y1 = std::min(n.y + n.height, c.y + c.height);
    if (x1 <= x0 || y1 <= y0) {
      clips_.push_back({Rect{}, true});
      return;
    }
    n = Rect{x0, y0, x1 - x0, y1 - y0};
  }
  clips_.push_back({n, false});
}

void Batch2D::popClip() {
  // A pop without a matching push is ignored.
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace eng
