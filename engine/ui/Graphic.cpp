/*
 * Gives drawable widgets their rectangle and turns a local rectangle plus a matrix into batch
 * geometry; layout and hit testing are left to the RectTransform that Awake adds when the object
 * has none.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

void Graphic::Awake() {
  if (!rectTransform()) object().addComponent<RectTransform>();
}

bool Graphic::hitTest(glm::vec2 screen) const {
  RectTransform* rt = rectTransform();
  return rt && rt->containsScreenPoint(screen);
}

void Graphic::emitQuad(Batch2D& batch, const glm::mat4& m, const Rect& r, const glm::vec4& color,
                       const Texture* texture, const glm::vec4& uv) {
  if (r.width <= 0 || r.height <= 0) return;
  // With no rotation or shear and a positive scale, one corner and the scaled size describe the
  // quad. A mirrored matrix goes to the triangles below, as it would give a negative width or
  // height here.
  if (m[0][1] == 0 && m[1][0] == 0 && m[0][0] > 0 && m[1][1] > 0) {
    glm::vec4 p = m * glm::vec4(r.x, r.y, 0, 1);
    batch.quad({p.x, p.y, r.width * m[0][0], r.height * m[1][1]}, color, texture, uv);
    return;
  }
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); };
  glm::vec2 p0 = at(r.x, r.y), p1 = at(r.x + r.width, r.y), p2 = at(r.x + r.width, r.y + r.height),
            p3 = at(r.x, r.y + r.height);
  Vertex2D v[6] = {{p0, {uv.x, uv.y}, color}, {p1, {uv.z, uv.y}, color}, {p2, {uv.z, uv.w}, color},
                   {p0, {uv.x, uv.y}, color}, {p2, {uv.z, uv.w}, color}, {p3, {uv.x, uv.w}, color}};
  batch.triangles(v, 6, texture);
}

}  // namespace eng
