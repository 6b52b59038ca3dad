#pragma once
// The root of a screen overlay. Widgets are objects below it; it sizes itself to the screen and
// scales canvas units to pixels so that a layout made for the reference resolution fits any
// screen: scaleFactor blends (in log space) the width ratio and the height ratio by
// matchWidthOrHeight (0 width .. 1 height). Canvases with a higher sortOrder draw on top.
//
// Put a canvas on a root object (its object's Transform is driven: centre of the screen, scale).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class RectTransform;

class Canvas : public Component {
public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  ~Canvas() override;

  // Canvas units to screen pixels (1 when the reference resolution is unusable).
  float scaleFactor() const;
  // Size in canvas units (the screen divided by the scale).
  glm::vec2 size() const;
  RectTransform& rectTransform() const;

  // Enabled canvases of every loaded scene, bottom first.
  static std::vector<Canvas*> all();

  // Writes the screen size and scale into the object's transforms.
  void sync();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  long serial_ = 0;
};

}  // namespace eng
