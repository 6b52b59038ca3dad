// The frame's controls: each scheme maps its own devices into the same axes (touch ignores the
// keys, the keyboard ignores the on-screen controls), the touchpad's look taken before the pad's
// own Update is what the pad settles to in that frame, and without a game manager nothing is
// pressed.
#include <string>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "Game/VeltramSystem/Scripts/PlayerInputSampler.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "tests/support/SceneFixture.h"

using namespace VeltramSystem;

namespace {

struct PlayerInputTest : eng::test::SceneFixture {
  void build(ControllerType scheme) {
    load([scheme](eng::Scene& s) {
      eng::Object* o = s.createObject("GameManager");
      o->addComponent<GameManager>()->controllerType = scheme;
      o->addComponent<SimpleJoystick>();
      o->addComponent<MobileInputManager>();
      o->addComponent<Touchpad>();
    });
    step();
  }
  static void near(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  }
};

}  // namespace

TEST_F(PlayerInputTest, EachSchemeMapsItsOwnDevicesIntoMoveAndDrive) {
  struct Case {
    const char* name;
    ControllerType scheme;
    const char* key;        // held on the keyboard, or null
    glm::vec2 padStick;     // the gamepad's left stick
    glm::vec2 joystick;     // the on-screen joystick
    glm::vec2 pedals;       // steering, throttle from the pedal buttons
    glm::vec2 move, drive;  // expected
  };
  const Case cases[] = {
      {"keys drive and walk alike", ControllerType::KeyboardMouse, "w", {}, {0.5f, 0.5f}, {1, 1}, {0, 1}, {0, 1}},
      {"the pad's stick", ControllerType::KeyboardMouse, nullptr, {-1, 0}, {}, {}, {-1, 0}, {-1, 0}},
      {"touch ignores the keys", ControllerType::Mobile, "w", {}, {0.25f, -0.5f}, {-1, 1}, {0.25f, -0.5f}, {-1, 1}},
      {"pedals past full lock are clamped", ControllerType::Mobile, nullptr, {}, {}, {3, -2}, {0, 0}, {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.scheme);
    auto& pad = eng::Input::gamepad();
    pad.setConnected(true);
    pad.setStick(eng::GamepadStick::Left, c.padStick);
    if (c.key) keyDown(c.key);
    SimpleJoystick::Instance->HorizontalValue = c.joystick.x;
    SimpleJoystick::Instance->VerticalValue = c.joystick.y;
    MobileInputManager::Instance->steering = c.pedals.x;
    MobileInputManager::Instance->throttle = c.pedals.y;
    step();
    const PlayerInput& in = GameManager::Controls();
    EXPECT_EQ(in.touch, c.scheme == ControllerType::Mobile);
    near(in.move, c.move, "move");
    near(in.drive, c.drive, "drive");
    if (c.key) keyUp(c.key);
    pad.setStick(eng::GamepadStick::Left, {0, 0});
    pad.setConnected(false);
  }
}

TEST_F(PlayerInputTest, TheTouchpadLookIsWhatThePadSettlesToInThatFrame) {
  build(ControllerType::Mobile);
  Touchpad* pad = Touchpad::Instance;
  const float dt = float(frameTime);
  auto expectSameAsPad = [&](const char* what) {
    glm::vec2 settled(pad->HorizontalValue, pad->VerticalValue);  // after the pad's Update
    near(GameManager::Controls().touchLook * dt, settled, what);
  };
  // A finger that dragged 30 px right in this frame.
  pad->_isCurrentlyTweaking = true;
  pad->HorizontalValue = 30.0f * dt;
  pad->_lastDragFrameNumber = eng::Time::frameCount() + 1;
  step();
  EXPECT_NEAR(GameManager::Controls().touchLook.x, 30.0f, 1e-3f);
  expectSameAsPad("dragging");
  // Resting still: the look stops in the frame the pad stops it, not a frame later.
  for (int i = 0; i < 3; ++i) {
    step();
    expectSameAsPad("resting");
  }
  EXPECT_EQ(GameManager::Controls().touchLook, glm::vec2(0.0f));
  // Released with inertia: each frame's look is that frame's glide.
  pad->_isCurrentlyTweaking = false;
  pad->HorizontalValue = 50.0f * dt;
  for (int i = 0; i < 3; ++i) {
    step();
    expectSameAsPad("gliding");
  }
  EXPECT_GT(GameManager::Controls().touchLook.x, 0.0f);
}

TEST_F(PlayerInputTest, WithoutAGameManagerNothingIsPressed) {
  eng::Scene& scene = load([](eng::Scene& s) { PlayerInputSampler::of(s); });
  keyDown("space");
  keyDown("w");
  step();
  EXPECT_EQ(GameManager::Instance, nullptr);
  const PlayerInput& in = GameManager::Controls();
  EXPECT_FALSE(in.jump.held);
  EXPECT_EQ(in.move, glm::vec2(0.0f));
  // The scene's sampler itself still reads the devices (the camera looks without a manager).
  EXPECT_TRUE(PlayerInputSampler::of(scene).input().jump.held);
  keyUp("space");
  keyUp("w");
}

// The pointer of a drag on the scene: the mouse's left button and motion, or a finger's, in any
// scheme and in a scene without a game manager (the garage).
TEST_F(PlayerInputTest, ThePointerIsTheFirstFingerElseTheMouse) {
  eng::Scene& scene = load([](eng::Scene& s) { PlayerInputSampler::of(s); });
  const PlayerInput& in = PlayerInputSampler::of(scene).input();
  auto& mouse = eng::Input::mouse();
  auto& touches = eng::Input::touchscreen();

  mouse.setButton(eng::MouseButton::Left, true);
  step();
  EXPECT_TRUE(in.pointer.pressed && in.pointer.held);
  mouse.addMotion({6.0f, 0.0f});
  step();
  EXPECT_FALSE(in.pointer.pressed);
  EXPECT_TRUE(in.pointer.held);
  EXPECT_FLOAT_EQ(in.pointerTravel.x, 6.0f);
  mouse.setButton(eng::MouseButton::Left, false);
  step();
  EXPECT_TRUE(in.pointer.released && !in.pointer.held);

  touches.touchDown(1, {100, 100});
  step();
  EXPECT_TRUE(in.pointer.pressed && in.pointer.held);
  touches.touchMove(1, {90, 100});
  mouse.addMotion({50.0f, 0.0f});  // a finger down wins over the mouse
  step();
  EXPECT_FLOAT_EQ(in.pointerTravel.x, -10.0f);
  touches.touchUp(1, {90, 100});
  step();
  EXPECT_FALSE(in.pointer.held);
  step();
  EXPECT_FALSE(in.pointer.held || in.pointer.pressed);
}
