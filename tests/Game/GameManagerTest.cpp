/*
 * Feeds simulated keys and a simulated gamepad into a scene holding one GameManager and checks
 * what its static Controls() then reports. The controller type is assigned inside the load
 * callback, so it is in place before the first step. Input set between steps is read back only
 * after the next step, which is why a step separates each change from its checks. The cursor state
 * is checked the same way, and it depends on the controller type.
 */
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/support/SceneFixture.h"

using namespace VeltramSystem;

namespace {
struct GameManagerTest : eng::test::SceneFixture {
  GameManager* gm = nullptr;
  void build(ControllerType type) {
    load([this, type](eng::Scene& s) {
      gm = s.createObject("GameManager")->addComponent<GameManager>();
      gm->controllerType = type;
    });
  }
};
}  // namespace

TEST_F(GameManagerTest, ControlsFollowTheKeySettingsAndMoveComposite) {
  eng::Time::setTimeScale(0.0f);  // left frozen by a previous scene
  build(ControllerType::KeyboardMouse);
  step();
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(eng::Input::cursorLocked());
  EXPECT_FALSE(eng::Input::cursorVisible());
  EXPECT_EQ(GameManager::KeyName(gm->Keycode_Interact), "E");

  keyDown("w");
  step();
  EXPECT_EQ(GameManager::Controls().move, glm::vec2(0, 1));
  keyDown("d");
  step();
  // Two keys give a direction of length one, not (1, 1): each part is 1/√2, about 0.7071, so a
  // diagonal is no faster.
  EXPECT_NEAR(GameManager::Controls().move.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(GameManager::Controls().move.y, 0.7071f, 1e-3f);
  keyUp("w");
  keyUp("d");
  step();
  EXPECT_EQ(GameManager::Controls().move, glm::vec2(0, 0));

  keyDown("leftShift");
  step();
  EXPECT_TRUE(GameManager::Controls().sprint.held);
  keyUp("leftShift");
  keyDown("e");
  // The press gets a step of its own, so that lifting the key is a change the next step can report
  // as released.
  step();
  keyUp("e");
  step();
  EXPECT_TRUE(GameManager::Controls().interact.released);
  keyDown("escape");
  keyDown("2");
  step();
  EXPECT_TRUE(GameManager::Controls().pause.pressed);
  EXPECT_TRUE(GameManager::Controls().weapon2.pressed);
}

TEST_F(GameManagerTest, AGamepadReachesTheSameControls) {
  // The scheme stays KeyboardMouse: the pad works beside it without a switch.
  build(ControllerType::KeyboardMouse);
  step();
  auto& pad = eng::Input::gamepad();
  pad.setConnected(true);
  pad.setStick(eng::GamepadStick::Left, {0.0f, 1.0f});
  pad.setButton(eng::GamepadButton::South, true);
  pad.setButton(eng::GamepadButton::Start, true);
  step();
  EXPECT_NEAR(GameManager::Controls().move.y, 1.0f, 1e-3f);
  EXPECT_TRUE(GameManager::Controls().jump.held);
  EXPECT_TRUE(GameManager::Controls().pause.pressed);
  pad.setButton(eng::GamepadButton::South, false);
  step();
  EXPECT_TRUE(GameManager::Controls().jump.released);
}

TEST_F(GameManagerTest, MobileKeepsTheCursorVisible) {
  build(ControllerType::Mobile);
  step();
  EXPECT_TRUE(eng::Input::cursorVisible());
  EXPECT_FALSE(eng::Input::cursorLocked());
}
