#pragma once
// The on-screen movement stick of the touch scheme: a base and a stick graphic; the finger drags
// the stick within MovementRange of its centre (dragging the base along when it goes further)
// and the offset, scaled to [-1, 1] per axis, is published in HorizontalValue / VerticalValue for
// the locomotion and the aircraft to poll. Positions are anchored positions in canvas units.
// Overlay canvases have no camera: screen points are mapped straight into the rectangles.
#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/ControlMovementDirection.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace VeltramSystem {

class SimpleJoystick : public eng::Behaviour {
public:
  float MovementRange = 50.0f;
  bool HideOnRelease = false;
  bool MoveBase = true;
  bool SnapsToFinger = true;
  ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
  eng::Ref<eng::Image> JoystickBase;
  eng::Ref<eng::Image> Stick;
  glm::vec2 _initialStickPosition{0.0f};
  glm::vec2 _intermediateStickPosition{0.0f};
  glm::vec2 _initialBasePosition{0.0f};
  eng::RectTransform* _baseTransform = nullptr;
  eng::RectTransform* _stickTransform = nullptr;
  float _oneOverMovementRange = 0.02f;
  float HorizontalValue = 0.0f;
  float VerticalValue = 0.0f;
  static SimpleJoystick* Instance;

  void Awake() override;
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnDrag(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;

  // Anchored positions of the two graphics (zero when missing), for reports and tests.
  glm::vec2 basePosition() const;
  glm::vec2 stickPosition() const;

private:
  void showGraphics(bool shown);
};

}  // namespace VeltramSystem
