#pragma once
// The keyboard: key names (control names, display names) and per-frame key state.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ButtonState.h"
#include "engine/input/Key.h"

namespace eng {

class Keyboard {
public:
  // --- Names (case-insensitive on input). Unknown names give Key::None.
  static Key keyIdFromName(std::string_view name);
  static bool isControlName(std::string_view name);
  // Control name as used in binding paths, e.g. "leftShift", "1", "f5"; "" for Key::None.
  static std::string_view controlName(Key key);
  // Text for prompts, e.g. "Left Shift", "E", "1"; "" for Key::None.
  static std::string_view displayName(Key key);
  // Control name with a capital first letter ("E", "LeftShift", "Space"), the form scene
  // settings write key codes in; keyIdFromName accepts it back.
  static std::string codeName(Key key);
  // Every key control name in key order; with aliases also "digit0".."digit9".
  static std::vector<std::string> controlNames(bool withAliases = false);

  // --- Feeding (host or test), any number of times between frames.
  void setKey(Key key, bool down);
  // False (and no effect) when the name is no key.
  bool setKey(std::string_view name, bool down);
  void releaseAll();

  // --- Frame queries (state latched by Input::update()).
  bool isPressed(Key key) const { return state(key).isPressed(); }
  bool wasPressedThisFrame(Key key) const { return state(key).wasPressedThisFrame(); }
  bool wasReleasedThisFrame(Key key) const { return state(key).wasReleasedThisFrame(); }
  bool isPressed(std::string_view name) const { return isPressed(keyIdFromName(name)); }
  bool wasPressedThisFrame(std::string_view name) const { return wasPressedThisFrame(keyIdFromName(name)); }
  bool wasReleasedThisFrame(std::string_view name) const { return wasReleasedThisFrame(keyIdFromName(name)); }
  const ButtonState& state(Key key) const;

private:
  friend class Input;
  void latch();
  void clear();

  std::array<ButtonState, kKeyCount> keys_{};
};

}  // namespace eng
