#pragma once
// Base of everything a canvas draws (images, texts). A graphic draws its object's rectangle; with
// raycastTarget it also catches pointers (even when fully transparent, so invisible touch areas work).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Batch2D.h"

namespace eng {

class Canvas;
class RectTransform;
class Texture;

struct UiDrawContext {
  Batch2D& batch;
  const Canvas& canvas;
  float pixelsPerUnit;  // the canvas scale: screen pixels per canvas unit
};

class Graphic : public Component {
public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  // Multiplied into the colour when drawn; the selectable using this graphic sets it for its
  // pressed and disabled looks, so `color` keeps what the game wrote.
  glm::vec4 tint{1.0f};

  glm::vec4 drawColor() const { return color * tint; }
  RectTransform* rectTransform() const;

  virtual void draw(UiDrawContext& ctx) = 0;
  // Whether a screen point falls on this graphic (its rectangle).
  virtual bool hitTest(glm::vec2 screen) const;

  void Awake() override;

  // A local rectangle under the object's matrix: an axis-aligned quad when the widget is not
  // rotated, two triangles otherwise.
  static void emitQuad(Batch2D& batch, const glm::mat4& m, const Rect& local, const glm::vec4& color,
                       const Texture* texture, const glm::vec4& uv = {0, 0, 1, 1});
};

}  // namespace eng
