#pragma once
// A coloured or textured rectangle. Filled images show a part of it (a bar, a dial) by fillAmount.
// A panel is an image that holds other widgets.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Image : public Graphic {
public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.

  Sprite sprite;  // empty: plain colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN reads as 0.
  void setFillAmount(float amount);
  const std::string& spriteName() const { return sprite.name; }

  void draw(UiDrawContext& ctx) override;

private:
  void drawRadial(Batch2D& batch, const glm::mat4& m, const Rect& r, const glm::vec4& color);
  float fillAmount_ = 1.0f;
};

// Panels are images by another name (they usually carry a plain colour and child widgets).
using Panel = Image;

}  // namespace eng
