/*
 * Checks the stick dead zone as a plain function, then the gamepad device through the input
 * system. Device tests feed raw values with the setters, call Input::update() to make them
 * current, and read the result, so each block of expectations belongs to the update just before
 * it. What was fed in an earlier block stays in force until it is changed.
 */
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "InputFixture.h"

using eng::Gamepad;
using eng::GamepadButton;
using eng::GamepadStick;
using eng::GamepadTrigger;
using eng::Input;

namespace {

TEST(GamepadDeadZone, RadialAndRescaled) {
  struct Case {
    glm::vec2 raw;
    float length;  // expected length after the dead zone
  };
  const float d = 1.0f / std::sqrt(2.0f);
  // Lengths up to 0.125 give zero and the next 0.8 is stretched over 0 to 1, so 0.525 gives 0.4 /
  // 0.8 = 0.5, and 0.925 or more gives 1.
  const Case cases[] = {
      {{0, 0}, 0},
      {{0.1f, 0}, 0},
      {{0.12f, 0}, 0},
      // Each axis alone is under the minimum but the length is not: radial, not per axis.
      {{0.1f, 0.1f}, (std::sqrt(0.02f) - 0.125f) / 0.8f},
      {{0.525f, 0}, 0.5f},
      {{0, -0.525f}, 0.5f},
      {{0.925f, 0}, 1},
      {{1, 0}, 1},
      {{d, d}, 1},
      {{1, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raw.x << "," << c.raw.y);
    glm::vec2 out = Gamepad::applyDeadZone(c.raw);
    EXPECT_NEAR(glm::length(out), c.length, 1e-5f);
    // The dead zone may change only the length, not the direction. A zero vector has no direction
    // and cannot be normalised.
    if (c.length > 0) {
      EXPECT_NEAR(glm::dot(glm::normalize(out), glm::normalize(c.raw)), 1.0f, 1e-5f);
    }
  }
  EXPECT_EQ(Gamepad::applyDeadZone({std::numeric_limits<float>::quiet_NaN(), 0}), glm::vec2(0.0f));
}

class GamepadTest : public InputTest {};

TEST_F(GamepadTest, DisconnectedReadsZeroAndDisconnectReleases) {
  auto& g = Input::gamepad();
  // Fed while disconnected, so the update must not let it through.
  g.setStick(GamepadStick::Left, {1, 0});
  g.setButton(GamepadButton::South, true);
  Input::update();
  EXPECT_FALSE(g.connected());
  EXPECT_EQ(g.leftStick(), glm::vec2(0.0f));
  EXPECT_FALSE(g.isPressed(GamepadButton::South));

  g.setConnected(true);
  g.setStick(GamepadStick::Left, {0, 1});
  g.setStick(GamepadStick::Right, {-0.525f, 0});
  g.setButton(GamepadButton::South, true);
  g.setButton(GamepadButton::DpadUp, true);
  g.setButton(GamepadButton::DpadLeft, true);
  Input::update();
  EXPECT_TRUE(g.connected());
  EXPECT_EQ(g.leftStick(), glm::vec2(0, 1));
  EXPECT_NEAR(g.rightStick().x, -0.5f, 1e-5f);
  EXPECT_TRUE(g.wasPressedThisFrame(GamepadButton::South));
  EXPECT_EQ(g.dpad(), glm::vec2(-1, 1));

  g.setConnected(false);
  Input::update();
  EXPECT_FALSE(g.connected());
  // Unplugging counts as letting go, so a held button still gets its release edge.
  EXPECT_TRUE(g.wasReleasedThisFrame(GamepadButton::South));
  EXPECT_EQ(g.leftStick(), glm::vec2(0.0f));
  EXPECT_EQ(g.dpad(), glm::vec2(0.0f));
}

TEST_F(GamepadTest, TriggerIsAButtonAboveHalf) {
  auto& g = Input::gamepad();
  g.setConnected(true);
  g.setTrigger(GamepadTrigger::Right, 0.5f);
  Input::update();
  EXPECT_FLOAT_EQ(g.rightTrigger(), 0.5f);
  // Exactly half is not yet a press.
  EXPECT_FALSE(g.isPressed(GamepadButton::RightTrigger));

  g.setTrigger(GamepadTrigger::Right, 0.9f);
  g.setTrigger(GamepadTrigger::Right, 0.7f);  // stays above: one press
  Input::update();
  EXPECT_TRUE(g.isPressed(GamepadButton::RightTrigger));
  EXPECT_TRUE(g.wasPressedThisFrame(GamepadButton::RightTrigger));
  EXPECT_FALSE(g.wasReleasedThisFrame(GamepadButton::RightTrigger));

  g.setTrigger(GamepadTrigger::Right, 3.0f);  // clamped
  Input::update();
  EXPECT_FLOAT_EQ(g.rightTrigger(), 1.0f);
  EXPECT_FALSE(g.wasPressedThisFrame(GamepadButton::RightTrigger));

  // Releasing the trigger as a button also brings its analogue value back to zero.
  g.setButton(GamepadButton::RightTrigger, false);
  Input::update();
  EXPECT_FLOAT_EQ(g.rightTrigger(), 0.0f);
  EXPECT_TRUE(g.wasReleasedThisFrame(GamepadButton::RightTrigger));
}

}  // namespace
