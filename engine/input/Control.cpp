/*
 * Turns binding path text into a ControlRef and reads a ControlRef as a uniform ControlSample. A
 * single table, built on first use and constant afterwards, serves both path lookup and the list
 * of canonical paths. sampleControl picks the device by source, then shapes the result through
 * fromButton for two-state controls or fromVector for sticks, dpad and mouse motion. The meaning
 * of index depends on the source, so table entries and the switch in sampleControl must agree.
 */
#include "engine/input/Control.h"

#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/input/Names.h"

namespace eng {
namespace {

struct PathTable {
  std::vector<std::string> canonical;
  std::unordered_map<std::string, ControlRef> byLowerPath;

  // emplace keeps the first entry for a path, so a later duplicate never replaces it. Unlisted
  // paths resolve but do not appear in controlPaths().
  void add(std::string path, ControlRef ref, bool listed = true) {
    byLowerPath.emplace(toLowerAscii(path), ref);
    if (listed) canonical.push_back(std::move(path));
  }
  // Gives three bindings: "<Mouse>/scroll" reads the whole vector, while "/x" and "/y" after it
  // read one axis as a scalar.
  void addVector(const std::string& path, ControlSource source, int index = 0) {
    add(path, {source, index, -1});
    add(path + "/x", {source, index, 0});
    add(path + "/y", {source, index, 1});
  }
};

const PathTable& table() {
  static const PathTable t = [] {
    PathTable t;
    for (const auto& name : Keyboard::controlNames())
      t.add("<Keyboard>/" + name, {ControlSource::KeyboardKey, static_cast<int>(Keyboard::keyIdFromName(name))});
    // Extra spellings: "digit3" maps to Digit0 + 3, which relies on the digit keys being
    // consecutive in Key.
    for (int d = 0; d <= 9; ++d)
      t.add("<Keyboard>/digit" + std::to_string(d),
            {ControlSource::KeyboardKey, static_cast<int>(Key::Digit0) + d}, false);

    t.add("<Mouse>/leftButton", {ControlSource::MouseButton, static_cast<int>(MouseButton::Left)});
    t.add("<Mouse>/rightButton", {ControlSource::MouseButton, static_cast<int>(MouseButton::Right)});
    t.add("<Mouse>/middleButton", {ControlSource::MouseButton, static_cast<int>(MouseButton::Middle)});
    t.addVector("<Mouse>/delta", ControlSource::MouseDelta);
    t.addVector("<Mouse>/scroll", ControlSource::MouseScroll);
    t.addVector("<Mouse>/position", ControlSource::MousePosition);

    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) {
      auto button = static_cast<GamepadButton>(b);
      std::string path = "<Gamepad>/" + std::string(Gamepad::controlName(button));
      // Triggers get their own source so that sampling can report the analogue value; index 0 is
      // left and 1 is right, as sampleControl expects.
      if (button == GamepadButton::LeftTrigger) t.add(path, {ControlSource::GamepadTrigger, 0});
      else if (button == GamepadButton::RightTrigger) t.add(path, {ControlSource::GamepadTrigger, 1});
      else t.add(path, {ControlSource::GamepadButton, b});
    }
    t.addVector("<Gamepad>/leftStick", ControlSource::GamepadStick, 0);
    t.addVector("<Gamepad>/rightStick", ControlSource::GamepadStick, 1);
    t.addVector("<Gamepad>/dpad", ControlSource::GamepadDpad);
    return t;
  }();
  return t;
}

// For a tap shorter than a frame both edges are true while held is false and the value is 0, so
// held alone would miss it.
ControlSample fromButton(const ButtonState& b) {
  ControlSample s;
  s.value.x = b.isPressed() ? 1.0f : 0.0f;
  s.held = b.isPressed();
  s.hasEdges = true;
  s.pressedThisFrame = b.wasPressedThisFrame();
  s.releasedThisFrame = b.wasReleasedThisFrame();
  return s;
}

ControlSample fromVector(glm::vec2 v, int axis) {
  ControlSample s;
  if (axis < 0) {
    s.value = v;
    s.vector = true;
  } else {
    s.value.x = v[axis];
  }
  // With one axis y stays 0, so the length is the absolute value and -0.8 counts as held. A vector
  // of (0.4, 0.4) has length about 0.57 and is held, though neither axis alone would be.
  s.held = glm::length(s.value) > kPressPoint;
  return s;
}

}  // namespace

// Unknown paths give nullopt.
std::optional<ControlRef> resolveControlPath(std::string_view path) {
  const auto& t = table().byLowerPath;
  auto it = t.find(toLowerAscii(path));
  if (it == t.end()) return std::nullopt;
  return it->second;
}

const std::vector<std::string>& controlPaths() { return table().canonical; }

ControlSample sampleControl(const ControlRef& c) {
  switch (c.source) {
    case ControlSource::KeyboardKey: return fromButton(Input::keyboard().state(static_cast<Key>(c.index)));
    case ControlSource::MouseButton: return fromButton(Input::mouse().state(static_cast<MouseButton>(c.index)));
    case ControlSource::MouseDelta: return fromVector(Input::mouse().delta(), c.axis);
    case ControlSource::MouseScroll: return fromVector(Input::mouse().scroll(), c.axis);
    case ControlSource::MousePosition: return fromVector(Input::mouse().position(), c.axis);
    case ControlSource::GamepadButton:
      return fromButton(Input::gamepad().state(static_cast<GamepadButton>(c.index)));
    case ControlSource::GamepadTrigger: {
      auto button = c.index == 0 ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
      ControlSample s = fromButton(Input::gamepad().state(button));
      // Only the value is replaced; held and the edges still come from the trigger's button state,
      // not from kPressPoint.
      s.value.x = Input::gamepad().trigger(static_cast<GamepadTrigger>(c.index));
      return s;
    }
    case ControlSource::GamepadStick:
      return fromVector(Input::gamepad().stick(static_cast<GamepadStick>(c.index)), c.axis);
    case ControlSource::GamepadDpad: return fromVector(Input::gamepad().dpad(), c.axis);
  }
  // Reached only for a source outside the enum; the sample reads as idle.
  return {};
}

}  // namespace eng
