// The SDL host on SDL's offscreen video driver: events into the input devices and the app.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlHost.h"
#include "engine/platform/SdlKeys.h"
#include "engine/render/Screen.h"

namespace {

// Feeds SDL's codes and events through the engine and checks what comes out the other side. Key
// and button mapping is tested as plain functions, without a window. The host tests push synthetic
// events into SDL's queue, call frame() to pump them, and then read the engine's input devices or
// the app's hooks. Each of them opens its own host first and skips itself when no GL context can
// be had. Expected positions follow from the 320x240 window and from y running up in the engine
// but down in SDL.
TEST(SdlKeys, ScancodesNamePhysicalKeys) {
  struct Row {
    SDL_Scancode sc;
    eng::Key key;
  } rows[] = {{SDL_SCANCODE_A, eng::Key::A},         {SDL_SCANCODE_Z, eng::Key::Z},
              {SDL_SCANCODE_0, eng::Key::Digit0},    {SDL_SCANCODE_1, eng::Key::Digit1},
              {SDL_SCANCODE_9, eng::Key::Digit9},    {SDL_SCANCODE_F12, eng::Key::F12},
              {SDL_SCANCODE_LSHIFT, eng::Key::LeftShift}, {SDL_SCANCODE_ESCAPE, eng::Key::Escape},
              {SDL_SCANCODE_KP_0, eng::Key::Numpad0}, {SDL_SCANCODE_KP_9, eng::Key::Numpad9},
              {SDL_SCANCODE_GRAVE, eng::Key::Backquote}, {SDL_SCANCODE_APPLICATION, eng::Key::None}};
  for (const Row& r : rows) EXPECT_EQ(eng::keyFromScancode(r.sc), r.key) << SDL_GetScancodeName(r.sc);
  // A code with no counterpart maps to a marker value: Key::None for keys, and
  // GamepadButton::Count, one past the real buttons, for the pad.
  EXPECT_EQ(eng::gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), eng::GamepadButton::South);
  EXPECT_EQ(eng::gamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE), eng::GamepadButton::Count);
}

struct SdlHostTest : ::testing::Test {
  SdlHostTest() {
    eng::Log::setEcho(false);
    eng::Input::reset();
    // SDL reads this variable when its video subsystem starts, so it must be set before open() is
    // called.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app.scenes().add("S", [](eng::Scene&) {});
    app.scenes().loadNow("S");
  }
  ~SdlHostTest() override {
    eng::Input::reset();
    eng::Screen::reset();
  }
  // Returns null when the host cannot open, which callers turn into a skip rather than a failure.
  // Audio and vsync are off so that a frame needs no sound device and does not wait for a display.
  std::unique_ptr<eng::SdlHost> open(bool touch = false) {
    eng::SdlHostOptions o;
    o.width = 320;
    o.height = 240;
    o.audio = false;
    o.vsync = false;
    o.touchFromMouse = touch;
    auto h = std::make_unique<eng::SdlHost>(app, o);
    if (!h->open()) return nullptr;
    return h;
  }
  // SDL copies the event into its queue, so the address of this by-value parameter need not stay
  // valid after the call.
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  eng::App app;
};

TEST_F(SdlHostTest, KeysMouseAndTouchesArriveInEngineCoordinates) {
  auto host = open();
  if (!host) GTEST_SKIP() << "no offscreen GL context here";
  EXPECT_EQ(eng::Screen::width(), 320);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_E;
  push(e);
  // SDL_Event is a union. Clearing it between events keeps the fields of the last one from being
  // read as fields of the next.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 40;  // from the top in SDL: 200 from the bottom
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 10;
  e.button.y = 40;
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  // Finger positions are fractions of the window, measured from the top left: 0.5 * 320 = 160 and
  // (1 - 0.25) * 240 = 180.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  ASSERT_TRUE(host->frame());
  EXPECT_TRUE(eng::Input::keyboard().isPressed(eng::Key::E));
  EXPECT_EQ(eng::Input::mouse().position(), glm::vec2(10, 200));
  EXPECT_TRUE(eng::Input::mouse().isPressed(eng::MouseButton::Right));
  ASSERT_EQ(eng::Input::touchscreen().touchCount(), 1);
  EXPECT_EQ(eng::Input::touchscreen().touches()[0].position, glm::vec2(160, 180));

  e = {};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_KEYUP;
  e.key.keysym.scancode = SDL_SCANCODE_E;
  push(e);
  ASSERT_TRUE(host->frame());
  EXPECT_TRUE(eng::Input::keyboard().wasReleasedThisFrame(eng::Key::E));
  // A lifted finger stays in the list, marked as ended, for the frame in which it goes up, so game
  // code can still react to it.
  EXPECT_TRUE(eng::Input::touchscreen().touches()[0].ended);
}

TEST_F(SdlHostTest, MouseActsAsAFingerOnTheTouchScheme) {
  auto host = open(true);
  if (!host) GTEST_SKIP() << "no offscreen GL context here";
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 40;
  push(e);
  ASSERT_TRUE(host->frame());
  ASSERT_EQ(eng::Input::touchscreen().touchCount(), 1);
  // The click becomes a touch with y flipped as for the mouse: 240 - 40 = 200.
  EXPECT_EQ(eng::Input::touchscreen().touches()[0].position, glm::vec2(100, 200));
  EXPECT_FALSE(eng::Input::mouse().isPressed(eng::MouseButton::Left));  // one pointer, not two
}

TEST_F(SdlHostTest, FocusPausesAndQuitEndsTheLoop) {
  auto host = open();
  if (!host) GTEST_SKIP() << "no offscreen GL context here";
  std::vector<bool> pauses;
  int quits = 0;
  app.addPauseHook([&](bool p) { pauses.push_back(p); });
  app.addQuitHook([&] { ++quits; });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  push(e);  // a repeat is no second pause
  ASSERT_TRUE(host->frame());
  // The event still has type SDL_WINDOWEVENT from above, so changing the window field is enough.
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(e);
  ASSERT_TRUE(host->frame());
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  e = {};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_EQ(host->run(), 0);
  EXPECT_EQ(quits, 1);
  // Two frames were stepped by hand, and run() adds at least one more before it returns, even
  // though the quit event was already queued.
  EXPECT_GE(host->stats().frames, 3);
}

TEST_F(SdlHostTest, CursorLockTurnsMotionRelative) {
  auto host = open();
  if (!host) GTEST_SKIP() << "no offscreen GL context here";
  eng::Input::setCursorLocked(true);
  ASSERT_TRUE(host->frame());  // the lock is applied after the frame's game code
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = 3;  // down in SDL: negative y for the engine
  push(e);
  ASSERT_TRUE(host->frame());
  // Only xrel and yrel were filled in, so the delta has to come from the relative fields and not
  // from a difference of positions.
  EXPECT_EQ(eng::Input::mouse().delta(), glm::vec2(5, -3));
}

}  // namespace
