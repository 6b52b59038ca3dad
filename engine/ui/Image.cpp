/*
 * Draws a sprite or plain colour over the widget's rectangle, whole or cut down to the fill
 * amount. Bars shrink the rectangle and its texture coordinates together, so the picture is
 * cropped rather than squeezed. Dials are built as a fan of triangles around the centre. The fill
 * fields are read afresh on each draw, so changing them needs no further call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::setFillAmount(float amount) {
  // The finite test comes first because clamp would pass NaN through; it also sends infinity to 0,
  // not 1.
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::draw(UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  glm::vec4 c = drawColor();
  if (c.a <= 0.0f) return;
  Rect r = rt->rect();
  glm::mat4 m = object().transform().localToWorldMatrix();
  const Texture* tex = sprite.texture.get();
  glm::vec4 uv = sprite.uv;
  // A full fill takes the plain quad whatever the method, so drawRadial only sees amounts strictly
  // between 0 and 1.
  if (type == Type::Simple || fillAmount_ >= 1.0f) {
    emitQuad(ctx.batch, m, r, c, tex, uv);
    return;
  }
  float f = fillAmount_;
  if (f <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      // For width 200 and amount 0.25, w is 50; with u running 0 to 1, origin 1 draws the last 50
      // units and samples u from 0.75 to 1.
      float w = r.width * f, du = (uv.z - uv.x) * f;
      if (fillOrigin == 1)
        emitQuad(ctx.batch, m, {r.x + r.width - w, r.y, w, r.height}, c, tex, {uv.z - du, uv.y, uv.z, uv.w});
      else
        emitQuad(ctx.batch, m, {r.x, r.y, w, r.height}, c, tex, {uv.x, uv.y, uv.x + du, uv.w});
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * f, dv = (uv.w - uv.y) * f;
      if (fillOrigin == 1)
        emitQuad(ctx.batch, m, {r.x, r.y + r.height - h, r.width, h}, c, tex, {uv.x, uv.w - dv, uv.z, uv.w});
      else
        emitQuad(ctx.batch, m, {r.x, r.y, r.width, h}, c, tex, {uv.x, uv.y, uv.z, uv.y + dv});
      break;
    }
    case FillMethod::Radial360:
      drawRadial(ctx.batch, m, r, c);
      break;
  }
}

void Image::drawRadial(Batch2D& batch, const glm::mat4& m, const Rect& r, const glm::vec4& color) {
  // A pie from the centre, in unit-square coordinates; between two corners the rectangle's edge is
  // straight, so one triangle per stretch between corners (and the start and end rays) is exact.
  float start = (fillOrigin == 1 ? 0.0f : fillOrigin == 2 ? 0.5f : fillOrigin == 3 ? 1.0f : -0.5f) * kPi;
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep. Half a clockwise dial
  // from the bottom runs from -0.5 pi to -1.5 pi, passing the corners at -0.75 pi and -1.25 pi:
  // three triangles.
  float sweep = fillAmount_ * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
  float end = start + sweep;
  std::vector<float> angles{start};
  // Start lies in -0.5 pi to pi and the sweep is under a full turn, so these corners, from -3.75
  // pi to 4.25 pi, cover both directions.
  for (int k = -8; k <= 8; ++k) {
    float corner = (0.25f + 0.5f * float(k)) * kPi;
    bool between = sweep < 0 ? (corner < start && corner > end) : (corner > start && corner < end);
    if (between) angles.push_back(corner);
  }
  // Corners were gathered in rising order, but a clockwise fan needs them falling. The start angle
  // stays first.
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
  angles.push_back(end);

  const Texture* tex = sprite.texture.get();
  glm::vec4 uv = sprite.uv;
  auto vertex = [&](glm::vec2 unit) {
    glm::vec4 p = m * glm::vec4(r.x + unit.x * r.width, r.y + unit.y * r.height, 0, 1);
    return Vertex2D{{p.x, p.y}, {uv.x + unit.x * (uv.z - uv.x), uv.y + unit.y * (uv.w - uv.y)}, color};
  };
  auto edge = [](float a) {
    glm::vec2 d(std::cos(a), std::sin(a));
    // Stretches the direction until its longer component is 0.5, which lands on the unit square's
    // edge: at 0.25 pi the result is the corner (1, 1).
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return glm::vec2(0.5f) + d * t;
  };
  std::vector<Vertex2D> v;
  v.reserve(angles.size() * 3);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    v.push_back(vertex({0.5f, 0.5f}));
    v.push_back(vertex(edge(angles[i])));
    v.push_back(vertex(edge(angles[i + 1])));
  }
  if (!v.empty()) batch.triangles(v.data(), v.size(), tex);
}

}  // namespace eng
