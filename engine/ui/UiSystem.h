#pragma once
// The scene's UI service: while one exists the app routes pointers first in every frame (see
// Ui::update); it draws every shown widget of the scene's canvases into the 2D overlay:
// canvases by sortOrder, widgets in hierarchy order (a parent before its children, siblings in
// order), so later widgets cover earlier ones — the same order presses use, topmost first.
#include "engine/core/SceneSystem.h"
#include "engine/render/Batch2D.h"

namespace eng {

class Canvas;
class Scene;
class Object;
struct UiDrawContext;

class UiSystem : public SceneSystem, public Overlay2D {
public:
  explicit UiSystem(Scene& scene);

  int order() const override { return system_order::kUi; }
  FrameStage stage() const override { return FrameStage::Ui; }

  // Also sets eng::Screen to the size drawn at.
  void drawOverlay(Batch2D& batch, int screenWidth, int screenHeight) override;
  int overlayOrder() const override { return 0; }

  // Draws at the current eng::Screen size (tests, screenshots).
  void draw(Batch2D& batch);
  // One canvas and its shown widgets, for an overlay that draws a canvas over every scene's.
  static void drawCanvas(Batch2D& batch, Canvas& canvas);

  // Whether a pointer is over a widget (see Ui::isPointerOverUi); cameras ignore drags that start there.
  bool isPointerOverUi(int pointerId) const;
  bool pressStartedOnUi(int pointerId) const;

private:
  static void drawTree(Object& o, const Object& root, UiDrawContext& ctx);
  Scene& scene_;
};

}  // namespace eng
