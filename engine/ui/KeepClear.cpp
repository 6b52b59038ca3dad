#include "engine/ui/KeepClear.h"

#include <algorithm>
#include <array>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace eng {
namespace {

Rect inflated(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
glm::vec2 centreOf(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

struct Choice {
  Rect region;
  float scale = 0.0f;
};

// The free sides of `spot` in `area` (left, right, below, above), the one where `card` keeps the
// largest size; of equals, the one nearest the card.
Choice roomiest(const Rect& area, const Rect& spot, const Rect& card) {
  float areaRight = area.x + area.width, areaTop = area.y + area.height;
  const std::array<Rect, 4> sides{{
      {area.x, area.y, spot.x - area.x, area.height},
      {spot.x + spot.width, area.y, areaRight - spot.x - spot.width, area.height},
      {area.x, area.y, area.width, spot.y - area.y},
      {area.x, spot.y + spot.height, area.width, areaTop - spot.y - spot.height},
  }};
  Choice best;
  float bestDistance = 0.0f;
  for (const Rect& side : sides) {
    if (side.width <= 0 || side.height <= 0) continue;
    float s = std::min({1.0f, side.width / card.width, side.height / card.height});
    float d = glm::length(centreOf(side) - centreOf(card));
    if (s > best.scale + 1e-4f || (s > best.scale - 1e-4f && d < bestDistance)) {
      best = {side, s};
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

void KeepClear::apply() {
  auto* rt = object().getComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return;
  Transform& t = object().transform();
  if (moved_ && rt->anchoredPosition() == applied_) {
    rt->setAnchoredPosition(home_);
    t.setLocalScale(homeScale_);
  } else {
    // First look, or the game placed the card itself since: that is its own place now.
    home_ = rt->anchoredPosition();
    homeScale_ = t.localScale();
  }
  moved_ = false;

  Rect card = rt->screenRect();
  if (card.width <= 0 || card.height <= 0) return;
  float gap = margin * canvas->scaleFactor();
  // A card taller or wider than what its canvas has (a wide phone under a banner) shrinks to fit.
  Rect area = canvas->area();
  float fit = std::min({1.0f, (area.width - 2 * gap) / card.width, (area.height - 2 * gap) / card.height});
  if (fit > 0.0f && fit < 1.0f) {
    t.setLocalScale(homeScale_ * glm::vec3(fit, fit, 1.0f));
    card = rt->screenRect();
    applied_ = rt->anchoredPosition();
    moved_ = true;
  }
  for (const Rect& raw : SafeArea::spots()) {
    Rect spot = inflated(raw, gap);
    if (!overlaps(spot, card)) continue;
    Choice c = roomiest(area, spot, card);
    if (c.scale <= 0.0f) return;  // nowhere to go: stay put rather than vanish
    t.setLocalScale(t.localScale() * glm::vec3(c.scale, c.scale, 1.0f));
    Rect now = rt->screenRect();
    // Centred in the free side across the spot, as near its own place as it fits along it.
    const Rect& r = c.region;
    glm::vec2 want = centreOf(card);
    if (r.height >= area.height - 0.5f) want.x = centreOf(r).x;
    else want.y = centreOf(r).y;
    want.x = std::clamp(want.x, r.x + now.width * 0.5f, std::max(r.x + now.width * 0.5f, r.x + r.width - now.width * 0.5f));
    want.y = std::clamp(want.y, r.y + now.height * 0.5f, std::max(r.y + now.height * 0.5f, r.y + r.height - now.height * 0.5f));
    rt->setScreenPosition(rt->screenPosition() + (want - centreOf(now)));
    applied_ = rt->anchoredPosition();
    moved_ = true;
    return;
  }
}

}  // namespace eng
