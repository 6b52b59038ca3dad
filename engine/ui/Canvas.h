#pragma once
// The root of a screen overlay. Widgets are objects below it; it sizes itself to the screen and
// scales canvas units to pixels so that a layout made for the reference resolution fits any
// screen: scaleFactor blends (in log space) the width ratio and the height ratio by
// matchWidthOrHeight (0 width .. 1 height). Canvases with a higher sortOrder draw on top.
//
// A canvas lays out in the safe area (engine/ui/SafeArea.h): the screen less the strips an overlay
// above the game reserves, so a docked banner never lies over a widget; it scales from that
// area's size. The overlay that draws the banners sets honoursSafeArea false.
//
// Put a canvas on a root object (its object's Transform is driven: centre of its area, scale).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Batch2D.h"

namespace eng {

class RectTransform;

class Canvas : public Component {
public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
  bool honoursSafeArea = true;

  ~Canvas() override;

  // Canvas units to screen pixels (1 when the reference resolution is unusable).
  float scaleFactor() const;
  // Size in canvas units (the area divided by the scale).
  glm::vec2 size() const;
  // The screen rectangle it lays out in (pixels): the safe area, or the whole screen.
  Rect area() const;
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
