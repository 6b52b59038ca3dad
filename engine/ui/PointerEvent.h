#pragma once
// What a component hears about one pointer (the mouse's left button or one finger) through the
// hooks OnPointerDown / OnDrag / OnPointerUp. Positions are screen pixels, origin bottom-left, y up.
#include <glm/vec2.hpp>

namespace eng {

class Object;

struct PointerEvent {
  static constexpr int kMouse = -1;  // the left mouse button; touches use their finger id (>= 0)

  int pointerId = kMouse;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};          // movement since this pointer's previous event
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  Object* pressed = nullptr;      // the object that took the press; drags and the up go to it
  Object* hovered = nullptr;      // the object that would take a press here now (null over nothing)
  bool click = false;             // on up: released over the pressed object (and not canceled)
  bool canceled = false;          // on up: the pointer was lost (touch canceled, input reset)

  bool isTouch() const { return pointerId >= 0; }
};

}  // namespace eng
