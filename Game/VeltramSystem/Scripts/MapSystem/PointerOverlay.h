#pragma once
// The scene's overlay pass for the target arrow: draws the pointer's frame after the 3D scene,
// under the HUD's panels.
#include "engine/core/SceneSystem.h"
#include "engine/render/Batch2D.h"

namespace eng {
class Scene;
}

namespace VeltramSystem {

class PointerOverlay : public eng::SceneSystem, public eng::Overlay2D {
public:
  explicit PointerOverlay(eng::Scene&) {}
  void drawOverlay(eng::Batch2D& batch, int screenWidth, int screenHeight) override;
  int overlayOrder() const override { return -10; }
};

}  // namespace VeltramSystem
