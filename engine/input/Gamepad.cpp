/*
 * Keeps two copies of a gamepad's state: feeding writes the live copy, and latch() turns it into
 * the frame copy that queries read. Stick, trigger and button feeds are ignored while
 * disconnected, and sticks stay raw until latch() applies the dead zone. Both ways of feeding a
 * trigger meet in setTrigger(), so its analogue value and its button agree.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {
namespace {
// Indexed by GamepadButton, so the order must follow the enum; the assert below compares only the
// counts.
constexpr const char* kButtonNames[] = {
    "buttonSouth", "buttonEast", "buttonWest", "buttonNorth",
    "leftShoulder", "rightShoulder", "leftTrigger", "rightTrigger",
    "start", "select", "leftStickPress", "rightStickPress",
    "dpad/up", "dpad/down", "dpad/left", "dpad/right",
};
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count));

bool validButton(GamepadButton b) { return b >= GamepadButton::South && b < GamepadButton::Count; }
const ButtonState kReleased{};
}  // namespace

// A raw (0.525, 0) gives (0.525 - 0.125) / 0.8 = 0.5, so (0.5, 0). The early return for short
// vectors also keeps the last division from meeting a zero length.
glm::vec2 Gamepad::applyDeadZone(glm::vec2 raw) {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return glm::vec2(0.0f);
  float length = glm::length(raw);
  if (length < kDeadZoneMin) return glm::vec2(0.0f);
  float scaled = (std::min(length, kDeadZoneMax) - kDeadZoneMin) / (kDeadZoneMax - kDeadZoneMin);
  return raw * (scaled / length);
}

std::string_view Gamepad::controlName(GamepadButton button) {
  return validButton(button) ? kButtonNames[static_cast<int>(button)] : "";
}

void Gamepad::setConnected(bool connected) {
  if (connected == liveConnected_) return;
  if (!connected) {
    // set(false) rather than clear() records a release, so a button held at the disconnect shows
    // as released after the next latch.
    for (auto& b : buttons_) b.set(false);
    liveSticks_ = {glm::vec2(0.0f), glm::vec2(0.0f)};
    liveTriggers_ = {0.0f, 0.0f};
  }
  liveConnected_ = connected;
}

void Gamepad::setStick(GamepadStick stick, glm::vec2 raw) {
  int i = static_cast<int>(stick);
  if (!liveConnected_ || i < 0 || i > 1) return;
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) raw = glm::vec2(0.0f);
  // Clamped per axis, so a corner keeps (1, 1) with length 1.41; the dead zone later shortens it
  // to 1.
  liveSticks_[i] = glm::clamp(raw, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Gamepad::setTrigger(GamepadTrigger trigger, float value) {
  int i = static_cast<int>(trigger);
  if (!liveConnected_ || i < 0 || i > 1) return;
  liveTriggers_[i] = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  auto button = i == 0 ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
  buttons_[static_cast<int>(button)].set(liveTriggers_[i] > kTriggerPressPoint);
}

void Gamepad::setButton(GamepadButton button, bool down) {
  if (!liveConnected_ || !validButton(button)) return;
  if (button == GamepadButton::LeftTrigger) return setTrigger(GamepadTrigger::Left, down ? 1.0f : 0.0f);
  if (button == GamepadButton::RightTrigger) return setTrigger(GamepadTrigger::Right, down ? 1.0f : 0.0f);
  buttons_[static_cast<int>(button)].set(down);
}

glm::vec2 Gamepad::dpad() const {
  auto v = [&](GamepadButton b) { return isPressed(b) ? 1.0f : 0.0f; };
  return {v(GamepadButton::DpadRight) - v(GamepadButton::DpadLeft),
          v(GamepadButton::DpadUp) - v(GamepadButton::DpadDown)};
}

const ButtonState& Gamepad::state(GamepadButton b) const {
  return validButton(b) ? buttons_[static_cast<int>(b)] : kReleased;
}

void Gamepad::latch() {
  connected_ = liveConnected_;
  for (int i = 0; i < 2; ++i) {
    sticks_[i] = applyDeadZone(liveSticks_[i]);
    triggers_[i] = liveTriggers_[i];
  }
  // A trigger pulled to 1 and back to 0 between two latches reads 0, yet its button reports both a
  // press and a release.
  for (auto& b : buttons_) b.latch();
}

}  // namespace eng
