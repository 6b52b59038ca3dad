/*
 * Holds a number limited to a range and shows it by moving the anchors of a fill and a handle.
 * Pointer presses and drags become a fraction of the click area, then a value, and pass through
 * the same set() as calls from code, which limits the value, updates the visuals and notifies.
 * Drags rely on the grab offset that the press stored.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

// The ends are sorted first because min may be above max, and std::clamp needs them in order.
float Slider::clampValue(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::nearbyint(v);  // halves to even
  return v;
}

void Slider::set(float v, bool notify) {
  if (std::isnan(v)) return;
  v = clampValue(v);
  // Compared after clamping, so dragging on past an end fires nothing more.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
  if (std::isnan(t)) return;
  setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::setMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = v;
  set(value_, true);
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = v;
  set(value_, true);
  // Needed even when set() returned early, as the same value now stands at another fraction: a
  // value of 5 goes from 0.5 to 0.25 when 0..10 becomes 0..20.
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  set(value_, true);
}

void Slider::setDirection(Direction d) {
  direction_ = d;
  updateVisuals();
}

void Slider::updateVisuals() {
  float n = normalizedValue();
  bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    // At 0.3 a reversed fill spans 0.7 to 1, a normal one 0 to 0.3; the other axis stays stretched
    // over the parent.
    if (reverse) lo[axis] = 1.0f - n;
    else hi[axis] = n;
    fill->setAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
    handle->setAnchors(lo, hi);
  }
  if (Text* t = valueText.get()) t->setText(valueString());
}

std::string Slider::valueString() const {
  char buf[32];
  if (valueFormat == ValueFormat::Percent)
    std::snprintf(buf, sizeof buf, "%d%%", int(std::lround(normalizedValue() * 100.0f)));
  else if (whole_ || max_ - min_ > 20.0f)
    std::snprintf(buf, sizeof buf, "%d", int(std::lround(value_)));
  else
    std::snprintf(buf, sizeof buf, max_ - min_ <= 2.0f ? "%.2f" : "%.1f", double(value_));
  return buf;
}

// The handle's parent comes first, since the handle's anchors are fractions of that rectangle and
// a drag must be measured along the same one.
RectTransform* Slider::clickRect() const {
  if (RectTransform* h = handleRect.get())
    if (RectTransform* p = h->parentRectTransform()) return p;
  if (RectTransform* f = fillRect.get())
    if (RectTransform* p = f->parentRectTransform()) return p;
  return object().getComponent<RectTransform>();
}

void Slider::dragTo(glm::vec2 screen) {
  RectTransform* area = clickRect();
  glm::vec2 local;
  if (!area || !area->screenPointToLocal(screen, local)) return;
  Rect r = area->rect();
  bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  float span = horizontal ? r.width : r.height;
  if (!(span > 0)) return;
  // Local points are relative to the pivot, so r.x is taken off: for a width of 200 and a centred
  // pivot, r.x is -100 and a local.x of 50 gives 150 / 200 = 0.75.
  float t = horizontal ? (local.x - grabOffset_.x - r.x) / span : (local.y - grabOffset_.y - r.y) / span;
  setNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  updateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!interactable()) return;
  // Cleared on each press, so pressing the track brings the handle to the pointer and an earlier
  // grab has no effect.
  grabOffset_ = glm::vec2(0.0f);
  // Pressing the handle itself keeps the grab point, so the value does not jump.
  RectTransform* area = clickRect();
  RectTransform* handle = handleRect.get();
  glm::vec2 atPointer, atHandle;
  if (area && handle && handle->object().activeInHierarchy() && handle->containsScreenPoint(e.position) &&
      area->screenPointToLocal(e.position, atPointer) && area->screenPointToLocal(handle->screenCenter(), atHandle))
    grabOffset_ = atPointer - atHandle;
  dragTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (interactable()) dragTo(e.position);
}

}  // namespace eng
