#pragma once
// The mouse. Screen pixels with the origin at the bottom-left corner of the window and y up, so
// position, delta and the UI share one convention. Scroll: one wheel notch = 1, y positive when
// the wheel turns away from the user, x positive to the right.
#include <array>

#include <glm/vec2.hpp>

#include "engine/input/ButtonState.h"

namespace eng {

enum class MouseButton { Left, Right, Middle, Count };

class Mouse {
public:
  // --- Feeding. Non-finite values are ignored.
  // Absolute position without movement (a warp, or the first event after focus).
  void setPosition(glm::vec2 position);
  // Relative movement, accumulated until the next frame (locked cursors report only this).
  void addMotion(glm::vec2 delta);
  // Both at once: moves to `position` and adds the movement from the last fed position.
  void moveTo(glm::vec2 position);
  void setButton(MouseButton button, bool down);
  void addScroll(glm::vec2 notches);
  void releaseAll();

  // --- Frame queries (latched by Input::update()).
  glm::vec2 position() const { return position_; }
  // Movement fed since the previous frame; zero in a frame with no motion.
  glm::vec2 delta() const { return delta_; }
  glm::vec2 scroll() const { return scroll_; }
  bool isPressed(MouseButton b) const { return state(b).isPressed(); }
  bool wasPressedThisFrame(MouseButton b) const { return state(b).wasPressedThisFrame(); }
  bool wasReleasedThisFrame(MouseButton b) const { return state(b).wasReleasedThisFrame(); }
  const ButtonState& state(MouseButton b) const;

private:
  friend class Input;
  void latch();
  void clear() { *this = Mouse(); }

  glm::vec2 livePosition_{0.0f};
  glm::vec2 pendingDelta_{0.0f};
  glm::vec2 pendingScroll_{0.0f};
  glm::vec2 position_{0.0f};
  glm::vec2 delta_{0.0f};
  glm::vec2 scroll_{0.0f};
  std::array<ButtonState, static_cast<int>(MouseButton::Count)> buttons_{};
};

}  // namespace eng
