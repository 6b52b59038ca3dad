#pragma once
// The game is laid out for landscape only. On a portrait screen every scene is covered by one
// clear message to turn the phone, drawn over everything (the ads too) and taking every press, so
// nothing squeezed into the wrong shape is seen or pressed behind it. One per App, in its
// persistent scene; the screens install it as they are built.
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Batch2D.h"

namespace eng {
class Canvas;
class Scene;
}  // namespace eng

namespace Scenes {

class TurnPhoneCover : public eng::SceneSystem, public eng::Overlay2D {
public:
  // Far above the services' overlay, for presses.
  static constexpr int kSortOrder = 31000;

  explicit TurnPhoneCover(eng::Scene& persistentScene);
  // The cover of the current App, made on first use.
  static TurnPhoneCover& install();
  // Taller than wide.
  static bool portrait();
  bool shown() const;

  void preLateUpdate(float dt) override;
  void drawOverlay(eng::Batch2D& batch, int screenWidth, int screenHeight) override;
  int overlayOrder() const override { return 2000; }

private:
  void follow();  // shown exactly while the screen is portrait
  eng::Ref<eng::Canvas> canvas_;
};

}  // namespace Scenes
