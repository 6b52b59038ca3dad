/*
 * Pointer events move the stick graphic, and its offset from a centre that can itself move,
 * _intermediateStickPosition, becomes the two published values. Awake has to run first, because it
 * caches the transforms, the rest positions and the reciprocal of the range that OnDrag multiplies
 * by. A press may move the centre, drags measure against it and may push it along, and release
 * returns graphics, centre and values to rest. A missing graphic is skipped, but without the stick
 * no drag produces a value.
 */
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

namespace VeltramSystem {

SimpleJoystick* SimpleJoystick::Instance = nullptr;

void SimpleJoystick::Awake() {
  publishInstance(Instance);
  _stickTransform = Stick ? Stick->getComponent<eng::RectTransform>() : nullptr;
  _baseTransform = JoystickBase ? JoystickBase->getComponent<eng::RectTransform>() : nullptr;
  if (_stickTransform) _initialStickPosition = _stickTransform->anchoredPosition();
  _intermediateStickPosition = _initialStickPosition;
  if (_baseTransform) _initialBasePosition = _baseTransform->anchoredPosition();
  if (_stickTransform) _stickTransform->setAnchoredPosition(_initialStickPosition);
  if (_baseTransform) _baseTransform->setAnchoredPosition(_initialBasePosition);
  // A range of zero (or less) would divide by zero: such a stick reports nothing but full tilt.
  _oneOverMovementRange = MovementRange > 0.0f ? 1.0f / MovementRange : 0.0f;
  if (HideOnRelease) showGraphics(false);
}

void SimpleJoystick::showGraphics(bool shown) {
  if (Stick) Stick->object().setActive(shown);
  if (JoystickBase) JoystickBase->object().setActive(shown);
}

glm::vec2 SimpleJoystick::basePosition() const { return _baseTransform ? _baseTransform->anchoredPosition() : glm::vec2(0.0f); }
glm::vec2 SimpleJoystick::stickPosition() const { return _stickTransform ? _stickTransform->anchoredPosition() : glm::vec2(0.0f); }

void SimpleJoystick::OnPointerDown(const eng::PointerEvent& e) {
  if (HideOnRelease) showGraphics(true);
  // Without snapping the centre stays at rest, so touching off centre already counts as tilt.
  if (!SnapsToFinger) {
    OnDrag(e);
    return;
  }
  // Base and stick jump under the finger; the values wait for the first drag.
  if (_stickTransform) _stickTransform->setScreenPosition(e.position);
  if (_baseTransform) _baseTransform->setScreenPosition(e.position);
  // Read back after the jump, in anchored units, so the next drag measures from the touched point
  // and the jump itself does not count as tilt.
  if (_stickTransform) _intermediateStickPosition = _stickTransform->anchoredPosition();
}

void SimpleJoystick::OnDrag(const eng::PointerEvent& e) {
  if (!_stickTransform) return;
  _stickTransform->setScreenPosition(e.position);
  glm::vec2 stick = _stickTransform->anchoredPosition();
  // A locked axis takes the centre's coordinate, so it adds nothing to the length and its value
  // comes out as zero.
  if (!FollowsX(JoystickMoveAxis)) stick.x = _intermediateStickPosition.x;
  if (!FollowsY(JoystickMoveAxis)) stick.y = _intermediateStickPosition.y;

  glm::vec2 d = stick - _intermediateStickPosition;
  float length = glm::length(d);
  if (length > MovementRange && length > 0.0f) {
    glm::vec2 dir = d / length;
    if (MoveBase && SnapsToFinger) {
      // The base follows the finger so the stick stays at the rim of the new centre.
      glm::vec2 shift = dir * (length - MovementRange);
      if (_baseTransform) _baseTransform->setAnchoredPosition(_baseTransform->anchoredPosition() + shift);
      _intermediateStickPosition += shift;
    } else {
      stick = _intermediateStickPosition + dir * std::max(MovementRange, 0.0f);
    }
  }
  _stickTransform->setAnchoredPosition(stick);

  // The centre may just have shifted. With range 50 and the finger 80 to the right, it moves 30
  // and the value is (80 - 30) × 0.02 = 1.
  glm::vec2 value = (stick - _intermediateStickPosition) * _oneOverMovementRange;
  HorizontalValue = std::clamp(value.x, -1.0f, 1.0f);
  VerticalValue = std::clamp(value.y, -1.0f, 1.0f);
}

void SimpleJoystick::OnPointerUp(const eng::PointerEvent&) {
  if (_baseTransform) _baseTransform->setAnchoredPosition(_initialBasePosition);
  if (_stickTransform) _stickTransform->setAnchoredPosition(_initialStickPosition);
  HorizontalValue = 0.0f;
  VerticalValue = 0.0f;
  // Drags may have carried the centre away; a press without snapping measures from it again.
  _intermediateStickPosition = _initialStickPosition;
  if (HideOnRelease) showGraphics(false);
}

}  // namespace VeltramSystem
