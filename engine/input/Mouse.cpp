/*
 * Gathers mouse events into live and pending values between frames, which latch() copies into the
 * values that queries read.
 */
#include "engine/input/Mouse.h"

#include <cmath>

namespace eng {
namespace {
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool validButton(MouseButton b) { return b >= MouseButton::Left && b < MouseButton::Count; }
const ButtonState kReleased{};
}  // namespace

void Mouse::setPosition(glm::vec2 position) {
  if (finite(position)) livePosition_ = position;
}

void Mouse::addMotion(glm::vec2 delta) {
  if (finite(delta)) pendingDelta_ += delta;
}

void Mouse::moveTo(glm::vec2 position) {
  if (!finite(position)) return;
  // Must run before livePosition_ changes: from (100, 50) to (110, 45) it adds (10, -5).
  pendingDelta_ += position - livePosition_;
  livePosition_ = position;
}

void Mouse::setButton(MouseButton button, bool down) {
  if (validButton(button)) buttons_[static_cast<int>(button)].set(down);
}

void Mouse::addScroll(glm::vec2 notches) {
  if (finite(notches)) pendingScroll_ += notches;
}

void Mouse::releaseAll() {
  for (auto& b : buttons_) b.set(false);
}

const ButtonState& Mouse::state(MouseButton b) const {
  return validButton(b) ? buttons_[static_cast<int>(b)] : kReleased;
}

void Mouse::latch() {
  position_ = livePosition_;
  delta_ = pendingDelta_;
  scroll_ = pendingScroll_;
  // The sums restart at zero so that motion is reported in one frame only; livePosition_ stays,
  // since a resting mouse keeps its position.
  pendingDelta_ = pendingScroll_ = glm::vec2(0.0f);
  for (auto& b : buttons_) b.latch();
}

}  // namespace eng
