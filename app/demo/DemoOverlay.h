#pragma once
// The demo's 2D layer: a translucent panel, an animated filled bar, a clipped strip and the
// radar picture of the top-down camera.
#include <memory>

#include "engine/core/SceneSystem.h"
#include "engine/render/Batch2D.h"

namespace eng {
class Scene;
class Texture;
}  // namespace eng

namespace demo {

class Overlay : public eng::SceneSystem, public eng::Overlay2D {
public:
  explicit Overlay(eng::Scene&) {}
  void drawOverlay(eng::Batch2D& batch, int screenWidth, int screenHeight) override;
  int overlayOrder() const override { return -10; }

  std::shared_ptr<eng::Texture> radar;
};

}  // namespace demo
