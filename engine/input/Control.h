#pragma once
// Binding paths ("<Device>/control", case-insensitive) resolved to device controls, and the
// per-frame reading of a control that input actions are built on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

enum class ControlSource {
  KeyboardKey,
  MouseButton,
  MouseDelta,
  MouseScroll,
  MousePosition,
  GamepadButton,
  GamepadTrigger,
  GamepadStick,
  GamepadDpad,
};

struct ControlRef {
  ControlSource source = ControlSource::KeyboardKey;
  int index = 0;  // key, button, stick or trigger number
  int axis = -1;  // -1 whole vector, 0 x, 1 y
};

struct ControlSample {
  glm::vec2 value{0.0f};  // scalars in x
  bool vector = false;
  bool held = false;      // actuated: button down, or magnitude above the press point
  bool hasEdges = false;  // buttons carry their own transitions (taps shorter than a frame)
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

// Actuation above this counts as pressed for controls that are not buttons.
constexpr float kPressPoint = 0.5f;

std::optional<ControlRef> resolveControlPath(std::string_view path);
// Every binding path in its canonical spelling, e.g. "<Keyboard>/leftShift", "<Mouse>/scroll/y".
const std::vector<std::string>& controlPaths();
// Reads the latched frame state of Input's devices.
ControlSample sampleControl(const ControlRef& control);

}  // namespace eng
