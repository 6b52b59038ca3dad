/*
 * Computes a widget's rectangle from its anchors, pivot and size, and keeps the Transform's local
 * position in step. Nothing is cached as up to date: queries that depend on the layout walk up
 * through validatedRect, which settles the parents first and then this widget. Along the way a
 * position written by game code is told apart from the layout's own by comparing it with written_.
 * Setters validate before and after their change, and that order matters.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = object().transform().parent();
  return p ? p->object().getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (Object* o = &object(); o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

// The point in the parent that anchoredPosition_ is measured from: the pivot's fraction of the way
// between the anchors. With a parent from x = -400, 800 wide, anchors 0 and 1 and pivot 0.25, it
// is x = -200.
glm::vec2 RectTransform::anchorReference(const Rect& p) const {
  glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return {p.x + p.width * a.x, p.y + p.height * a.y};
}

// The anchored span plus sizeDelta_, placed so that the pivot is the origin. With anchors 0 and 1
// in a parent 800 wide, a sizeDelta_ of -20 gives a width of 780.
Rect RectTransform::rectIn(const Rect& p) const {
  float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Rect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->validatedRect() : Rect{};
}

void RectTransform::adoptTransform(const Rect& parent) const {
  // Before the first layout there is nothing to compare with, so the Transform's initial x and y
  // give way to the layout.
  if (!written_) return;
  glm::vec3 lp = object().transform().localPosition();
  if (lp.x == written_->x && lp.y == written_->y) return;
  // Game code moved the Transform itself: keep where it put the widget.
  anchoredPosition_ = glm::vec2(lp.x, lp.y) - anchorReference(parent);
  written_ = glm::vec2(lp.x, lp.y);
}

// Const for callers, yet it may update the Transform, anchoredPosition_, written_ and driver_.
Rect RectTransform::validatedRect() const {
  auto* self = const_cast<RectTransform*>(this);
  RectTransform* p = parentRectTransform();
  // A canvas on this object takes over only when no parent widget exists; a nested one is laid out
  // like any other widget.
  if (!driver_ && !p)
    if (Canvas* c = object().getComponent<Canvas>()) self->driver_.reset(c);
  if (Canvas* c = driver_.get()) {
    // The canvas syncs before the size is read. No parent span is added, so the rectangle is
    // sizeDelta_ alone, and the Transform is not written here.
    c->sync();
    return rectIn(Rect{});
  }
  Rect pr = p ? p->validatedRect() : Rect{};
  // Must come before the wanted position is worked out, or a move made by game code would be
  // overwritten.
  adoptTransform(pr);
  glm::vec2 want = anchorReference(pr) + anchoredPosition_;
  Transform& t = object().transform();
  glm::vec3 lp = t.localPosition();
  // Writes only on a real difference and keeps z, which the layout does not control.
  if (lp.x != want.x || lp.y != want.y) t.setLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  return rectIn(pr);
}

void RectTransform::validate() const { validatedRect(); }

glm::vec2 RectTransform::anchoredPosition() const {
  validate();
  return anchoredPosition_;
}

void RectTransform::setAnchorMin(glm::vec2 v) {
  if (!finite(v)) return;
  // Takes in a pending Transform move while the old anchors still hold; afterwards it would be
  // measured from the wrong reference point. The other setters do the same for this reason.
  validate();
  anchorMin_ = v;
  validate();
}
void RectTransform::setAnchorMax(glm::vec2 v) {
  if (!finite(v)) return;
  validate();
  anchorMax_ = v;
  validate();
}
void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  if (!finite(min) || !finite(max)) return;
  validate();
  anchorMin_ = min;
  anchorMax_ = max;
  validate();
}
void RectTransform::setPivot(glm::vec2 v) {
  if (!finite(v)) return;
  validate();
  pivot_ = v;
  validate();
}
void RectTransform::setAnchoredPosition(glm::vec2 v) {
  if (!finite(v)) return;
  // Without this, a pending Transform move would be adopted by the second validate and replace the
  // new value.
  validate();
  anchoredPosition_ = v;
  validate();
}
void RectTransform::setSizeDelta(glm::vec2 v) {
  if (!finite(v)) return;
  validate();
  sizeDelta_ = v;
  validate();
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  if (!finite(anchor) || !finite(position) || !finite(size)) return;
  validate();
  anchorMin_ = anchorMax_ = pivot_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  validate();
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
  if (!finite({left, bottom}) || !finite({right, top})) return;
  validate();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  pivot_ = {0.5f, 0.5f};
  // Margins of 10 left and 30 right in a parent 800 wide give a size delta of -40 and a position
  // of -10: a width of 760, with the edges 10 and 30 inside the parent's.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  anchoredPosition_ = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  validate();
}

Rect RectTransform::rect() const { return validatedRect(); }

glm::vec2 RectTransform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  Rect r = rect();
  glm::mat4 m = object().transform().localToWorldMatrix();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() const {
  auto c = worldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // All four corners are compared, since under rotation any of them can be the outermost.
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::screenCenter() const {
  Rect r = screenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

glm::vec2 RectTransform::screenPosition() const {
  validate();
  glm::vec3 p = object().transform().position();
  return {p.x, p.y};
}

void RectTransform::setScreenPosition(glm::vec2 screen) {
  // A widget sized by its canvas cannot be moved this way; the call is ignored.
  if (!finite(screen) || driver_) return;
  validate();
  glm::vec3 local(screen, 0.0f);
  // World space is screen pixels, so the parent's inverse gives the local position; taking off the
  // anchor reference leaves the anchored position.
  if (Transform* p = object().transform().parent()) local = p->inverseTransformPoint(local);
  anchoredPosition_ = glm::vec2(local.x, local.y) - anchorReference(parentRect());
  validate();
}

bool RectTransform::screenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  validate();
  glm::mat4 m = object().transform().localToWorldMatrix();
  // Widgets lie in the z = 0 plane: invert the 2D part of the matrix.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  // A flattened or non-finite matrix has no usable inverse; local is then left untouched and
  // containsScreenPoint counts it as a miss.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  float x = screen.x - m[3][0], y = screen.y - m[3][1];
  // The 2x2 inverse written out: at scale 2 with the pivot at x = 100, screen x = 140 gives (2 *
  // 40) / 4 = 20.
  local = {(d * x - b * y) / det, (a * y - c * x) / det};
  return finite(local);
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  if (!screenPointToLocal(screen, local)) return false;
  return rect().contains(local);
}

}  // namespace eng
