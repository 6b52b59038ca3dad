#pragma once
// The app's input devices. Each frame: the host (SDL, or a test script) feeds events into the
// devices, then App::frame latches them once before any game code runs; every query in the frame
// then sees the same latched state, and input actions are evaluated there. Needs an App.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace eng {

// What the cursor is held to: free, locked (captured at the window centre, hidden) or confined
// (free to move but kept inside the window).
enum class CursorLock { None, Locked, Confined };

class Input {
public:
  static Keyboard& keyboard();
  static Mouse& mouse();
  static Gamepad& gamepad();
  static Touchscreen& touchscreen();

  // Latches everything fed since the previous update and evaluates every input action. App::frame
  // calls it; tests of the devices alone may too.
  static void update();
  // Back to a fresh start (tests): devices released and cleared, cursor unlocked and visible,
  // frame count 0, actions keep their bindings but forget their state, warnings may repeat.
  static void reset();
  // Number of update() calls since start or reset().
  static std::int64_t frame();

  // Cursor requests; the host applies them (hidden and locked to the window centre while locked,
  // kept inside the window while confined). setCursorLocked(false) frees a confined cursor too.
  static void setCursorLock(CursorLock lock);
  static CursorLock cursorLock();
  static void setCursorLocked(bool locked);
  static void setCursorVisible(bool visible);
  static bool cursorLocked();  // Locked, not Confined
  static bool cursorVisible();

  // Every binding path, canonical spelling ("<Keyboard>/e", "<Gamepad>/dpad/up", ...).
  static const std::vector<std::string>& controlPaths();
  // Whether a binding path names a control (case-insensitive).
  static bool isControlPath(std::string_view path);
};

}  // namespace eng
