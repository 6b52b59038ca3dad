#pragma once
// The rectangle of a widget, laid out against its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of its own size), the pivot's offset from the anchors' reference point
// and a size added to the anchored span. Units are canvas units; the canvas scales them to pixels.
//
// The object's Transform follows the layout: its local position is the pivot in the parent's space,
// so the world position of a widget is its pivot in screen pixels (origin bottom-left, y up).
// Moving the Transform directly (setPosition, or setParent keeping the world position) is taken
// back into anchoredPosition at the next query, so game code may use either.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Batch2D.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
public:
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const;
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // Non-finite values are ignored.
  void setAnchorMin(glm::vec2 v);
  void setAnchorMax(glm::vec2 v);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 v);
  void setAnchoredPosition(glm::vec2 v);
  void setSizeDelta(glm::vec2 v);

  // Shorthands: pinned to one point of the parent (anchor = pivot = that point) at `position` with
  // `size`; or stretched over the parent with margins (left, bottom, right, top).
  void place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in its own space, relative to the pivot (canvas units).
  Rect rect() const;
  glm::vec2 size() const;
  // Corners on screen in pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> worldCorners() const;
  // Bounding box of the corners on screen, and its centre.
  Rect screenRect() const;
  glm::vec2 screenCenter() const;
  // The pivot on screen; moving it there changes anchoredPosition.
  glm::vec2 screenPosition() const;
  void setScreenPosition(glm::vec2 screen);
  // A screen point in this rectangle's own space (relative to the pivot); false when the widget is
  // squashed to nothing (zero scale).
  bool screenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool containsScreenPoint(glm::vec2 screen) const;

  // The canvas this widget is drawn on (nearest above), or null.
  Canvas* canvas() const;
  // The rectangle of the parent widget (zero-sized at the origin when there is none).
  RectTransform* parentRectTransform() const;

  // Brings the Transform up to date with the layout (parents first). Every query above does it.
  void validate() const;

private:
  friend class Canvas;
  glm::vec2 anchorReference(const Rect& parent) const;
  Rect rectIn(const Rect& parent) const;
  Rect parentRect() const;
  Rect validatedRect() const;  // validates parents first, once each
  void adoptTransform(const Rect& parent) const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  mutable glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f, 100.0f};
  mutable std::optional<glm::vec2> written_;  // the local position the layout wrote last
  Ref<Canvas> driver_;                        // the canvas on this object sizes it
};

}  // namespace eng
