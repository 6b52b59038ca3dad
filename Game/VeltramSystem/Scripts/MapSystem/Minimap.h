#pragma once
// The big map's camera: an orthographic camera high over the hero, looking straight down with
// the hero's heading up the picture, and its zoom buttons. It also keeps the marks drawn on the
// map (the hero's arrow in the middle and the objective's target) in place.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class Object;
class RectTransform;
}  // namespace eng

namespace VeltramSystem {

class Minimap : public eng::Behaviour {
public:
  static constexpr float kZoomStep = 5.0f;
  static constexpr float kMinSize = 30.0f;
  static constexpr float kMaxSize = 485.0f;

  eng::Ref<eng::Camera> topDownCamera;
  // The map picture and the target's mark on it (a child of the picture).
  eng::Ref<eng::RectTransform> MapPicture;
  eng::Ref<eng::RectTransform> TargetMark;

  void Click_ZoomIn();
  void Click_ZoomOut();
  void LateUpdate() override;
};

}  // namespace VeltramSystem
