/*
 * Gives static access to the input devices held by the app's persistent scene and drives their
 * frame step. In the input stage beginFrame() calls update(), which latches the devices, counts
 * the frame and then evaluates the actions. The accessors look the state up through devices() on
 * each call, so a reference taken from one app's devices should not be kept for the next.
 */
#include "engine/input/Input.h"

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/ActionRegistry.h"
#include "engine/input/Control.h"

namespace eng {
namespace {
struct Devices {
  Keyboard keyboard;
  Mouse mouse;
  Gamepad gamepad;
  Touchscreen touchscreen;
  std::int64_t frame = 0;
  CursorLock cursorLock = CursorLock::None;
  bool cursorVisible = true;
};
// The devices belong to the app: a system of its persistent scene holds them and latches them
// first in every frame, so a new app starts with nothing held.
struct InputState : SceneSystem {
  explicit InputState(Scene&) {}
  void beginFrame() override { Input::update(); }
  int order() const override { return system_order::kInput; }
  FrameStage stage() const override { return FrameStage::Input; }
  Devices devices;
};

Devices& devices() { return App::current().scenes().persistent().system<InputState>().devices; }
}  // namespace

Keyboard& Input::keyboard() { return devices().keyboard; }
Mouse& Input::mouse() { return devices().mouse; }
Gamepad& Input::gamepad() { return devices().gamepad; }
Touchscreen& Input::touchscreen() { return devices().touchscreen; }

void Input::update() {
  auto& d = devices();
  d.keyboard.latch();
  d.mouse.latch();
  d.gamepad.latch();
  d.touchscreen.latch();
  ++d.frame;
  // Must come after the latches: actions sample the latched state, and evaluated earlier they
  // would run a frame behind.
  detail::evaluateActions();
}

void Input::reset() {
  auto& d = devices();
  d.keyboard.clear();
  d.mouse.clear();
  // Replaces the whole gamepad, connection included, so setConnected(true) has to come again
  // before stick, trigger or button feeds count.
  d.gamepad.clear();
  d.touchscreen.clear();
  d.frame = 0;
  d.cursorLock = CursorLock::None;
  d.cursorVisible = true;
  detail::resetActions();
}

std::int64_t Input::frame() { return devices().frame; }

void Input::setCursorLock(CursorLock lock) { devices().cursorLock = lock; }
CursorLock Input::cursorLock() { return devices().cursorLock; }
void Input::setCursorLocked(bool locked) { devices().cursorLock = locked ? CursorLock::Locked : CursorLock::None; }
void Input::setCursorVisible(bool visible) { devices().cursorVisible = visible; }
bool Input::cursorLocked() { return devices().cursorLock == CursorLock::Locked; }
bool Input::cursorVisible() { return devices().cursorVisible; }

// The eng:: is needed: a bare controlPaths() would name this member and recurse without end.
const std::vector<std::string>& Input::controlPaths() { return eng::controlPaths(); }
bool Input::isControlPath(std::string_view path) { return resolveControlPath(path).has_value(); }

}  // namespace eng
