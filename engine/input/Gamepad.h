#pragma once
// One gamepad. Sticks are fed raw (-1..1, y up) and read through a radial dead zone: lengths
// below 0.125 read 0, above 0.925 read 1, and in between are rescaled linearly, keeping the
// direction. Triggers read 0..1 as fed; as buttons they are pressed above 0.5.
// While disconnected every control reads zero and feeding is ignored.
#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/ButtonState.h"

namespace eng {

enum class GamepadButton {
  South, East, West, North,
  LeftShoulder, RightShoulder, LeftTrigger, RightTrigger,
  Start, Select, LeftStickPress, RightStickPress,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
enum class GamepadStick { Left, Right };
enum class GamepadTrigger { Left, Right };

class Gamepad {
public:
  static constexpr float kDeadZoneMin = 0.125f;
  static constexpr float kDeadZoneMax = 0.925f;
  static constexpr float kTriggerPressPoint = 0.5f;

  static glm::vec2 applyDeadZone(glm::vec2 raw);
  // "buttonSouth", "leftTrigger", "dpad/up", ...
  static std::string_view controlName(GamepadButton button);

  // --- Feeding.
  // Disconnecting releases every button and zeroes sticks and triggers.
  void setConnected(bool connected);
  void setStick(GamepadStick stick, glm::vec2 raw);
  void setTrigger(GamepadTrigger trigger, float value);
  // For LeftTrigger / RightTrigger this sets the trigger to 1 or 0.
  void setButton(GamepadButton button, bool down);

  // --- Frame queries (latched by Input::update()).
  bool connected() const { return connected_; }
  glm::vec2 leftStick() const { return sticks_[0]; }
  glm::vec2 rightStick() const { return sticks_[1]; }
  glm::vec2 stick(GamepadStick s) const { return sticks_[static_cast<int>(s)]; }
  float leftTrigger() const { return triggers_[0]; }
  float rightTrigger() const { return triggers_[1]; }
  float trigger(GamepadTrigger t) const { return triggers_[static_cast<int>(t)]; }
  // (right - left, up - down) of the d-pad buttons.
  glm::vec2 dpad() const;
  bool isPressed(GamepadButton b) const { return state(b).isPressed(); }
  bool wasPressedThisFrame(GamepadButton b) const { return state(b).wasPressedThisFrame(); }
  bool wasReleasedThisFrame(GamepadButton b) const { return state(b).wasReleasedThisFrame(); }
  const ButtonState& state(GamepadButton b) const;

private:
  friend class Input;
  void latch();
  void clear() { *this = Gamepad(); }

  bool liveConnected_ = false;
  std::array<glm::vec2, 2> liveSticks_{glm::vec2(0.0f), glm::vec2(0.0f)};
  std::array<float, 2> liveTriggers_{0.0f, 0.0f};
  bool connected_ = false;
  std::array<glm::vec2, 2> sticks_{glm::vec2(0.0f), glm::vec2(0.0f)};
  std::array<float, 2> triggers_{0.0f, 0.0f};
  std::array<ButtonState, static_cast<int>(GamepadButton::Count)> buttons_{};
};

}  // namespace eng
