#pragma once
// The free look area of the touch scheme: a drag gives per-frame look values (pixels moved since
// the previous event × the frame time) that the camera polls. A finger resting still stops the
// look after two frames without a drag; after release the values glide to zero with
// PreserveInertia, or drop to zero at once without it.
#include <cstdint>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/ControlMovementDirection.h"
#include "engine/core/Component.h"

namespace VeltramSystem {

class Touchpad : public eng::Behaviour {
public:
  bool PreserveInertia = true;
  float Friction = 3.0f;
  std::int64_t _lastDragFrameNumber = 0;
  bool _isCurrentlyTweaking = false;
  float HorizontalValue = 0.0f;
  float VerticalValue = 0.0f;
  static Touchpad* Instance;
  ControlMovementDirection ControlMoveAxis = ControlMovementDirection::Both;

  // The look values as this frame's Update leaves them (the resting finger's stop and the glide
  // applied), so that the frame's input can be taken before Update runs.
  glm::vec2 settledLook() const;

  void Awake() override;
  void Update() override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnDrag(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
};

}  // namespace VeltramSystem
