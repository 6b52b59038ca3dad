/*
 * Queues raw mouse events on the shared Input devices and checks what a frame then reads back.
 * Movement, scroll and button events gather until Input::update() turns them into the current
 * frame's values, so the tests queue first, update once and then read. Cursor lock and visibility
 * requests need no update: they read back at once.
 */
#include <limits>

#include "InputFixture.h"

using eng::CursorLock;
using eng::Input;
using eng::MouseButton;

namespace {

class MouseTest : public InputTest {};

TEST_F(MouseTest, DeltaAccumulatesBetweenFramesAndClearsOnUpdate) {
  auto& m = Input::mouse();
  // Gives moveTo a known starting point, since it takes a position and the delta is worked out
  // from the previous one.
  m.setPosition({100, 100});
  Input::update();
  EXPECT_EQ(m.delta(), glm::vec2(0.0f));  // a warp is no movement

  // Up and to the right is positive in both axes (origin bottom-left, y up).
  m.moveTo({110, 105});
  m.moveTo({113, 125});
  m.addMotion({-1, 2});  // relative-only motion (locked cursor) adds to the same frame
  Input::update();
  // Steps of (10, 5) and (3, 20) plus the relative (-1, 2) make (12, 27). The relative part counts
  // in the delta only, so the position stays where the last moveTo put it.
  EXPECT_EQ(m.delta(), glm::vec2(12, 27));
  EXPECT_EQ(m.position(), glm::vec2(113, 125));

  Input::update();
  EXPECT_EQ(m.delta(), glm::vec2(0.0f));
  EXPECT_EQ(m.position(), glm::vec2(113, 125));

  m.addMotion({0, -3});
  EXPECT_EQ(m.delta(), glm::vec2(0.0f)) << "the current frame must not change before update";
  Input::update();
  EXPECT_EQ(m.delta(), glm::vec2(0, -3));
}

TEST_F(MouseTest, ScrollIsPerFrameNotches) {
  auto& m = Input::mouse();
  m.addScroll({0, 1});
  m.addScroll({0, 1});
  // Vertical notches add up with their signs, 1 + 1 - 3 = -1, and fractions are kept.
  m.addScroll({0.5f, -3});
  Input::update();
  EXPECT_EQ(m.scroll(), glm::vec2(0.5f, -1));
  Input::update();
  EXPECT_EQ(m.scroll(), glm::vec2(0.0f));
}

TEST_F(MouseTest, ButtonsHaveKeyEdgesAndBadValuesAreIgnored) {
  auto& m = Input::mouse();
  m.setButton(MouseButton::Left, true);
  // Down and up within one frame: both edges must be reported although the button ends up
  // released, or a quick click would be lost.
  m.setButton(MouseButton::Left, false);
  m.setButton(MouseButton::Right, true);
  Input::update();
  EXPECT_TRUE(m.wasPressedThisFrame(MouseButton::Left));
  EXPECT_TRUE(m.wasReleasedThisFrame(MouseButton::Left));
  EXPECT_FALSE(m.isPressed(MouseButton::Left));
  EXPECT_TRUE(m.isPressed(MouseButton::Right));
  EXPECT_FALSE(m.isPressed(MouseButton::Middle));
  EXPECT_FALSE(m.isPressed(MouseButton::Count));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  m.setPosition({5, 5});
  // One non-finite component drops the whole event: y stays 5 and does not become 1.
  m.moveTo({nan, 1});
  m.addMotion({inf, 0});
  m.addScroll({0, nan});
  Input::update();
  EXPECT_EQ(m.position(), glm::vec2(5, 5));
  EXPECT_EQ(m.delta(), glm::vec2(0.0f));
  EXPECT_EQ(m.scroll(), glm::vec2(0.0f));
}

TEST_F(MouseTest, CursorRequestsAndResetDefaults) {
  EXPECT_FALSE(Input::cursorLocked());
  EXPECT_TRUE(Input::cursorVisible());
  Input::setCursorLocked(true);
  Input::setCursorVisible(false);
  EXPECT_TRUE(Input::cursorLocked());
  EXPECT_FALSE(Input::cursorVisible());
  Input::mouse().setButton(MouseButton::Left, true);
  // Makes the press current and advances the frame counter, so the reset has both to clear.
  Input::update();
  Input::reset();
  EXPECT_FALSE(Input::cursorLocked());
  EXPECT_TRUE(Input::cursorVisible());
  EXPECT_FALSE(Input::mouse().isPressed(MouseButton::Left));
  EXPECT_EQ(Input::frame(), 0);
}

TEST_F(MouseTest, AConfinedCursorIsNotALockedOneAndFreesLikeOne) {
  Input::setCursorLock(CursorLock::Confined);
  EXPECT_EQ(Input::cursorLock(), CursorLock::Confined);
  EXPECT_FALSE(Input::cursorLocked());  // readers of "locked" (mouse look) see it free
  Input::setCursorLocked(true);
  EXPECT_EQ(Input::cursorLock(), CursorLock::Locked);
  Input::setCursorLock(CursorLock::Confined);
  // Unlocking frees the cursor from Confined too, not just from Locked.
  Input::setCursorLocked(false);
  EXPECT_EQ(Input::cursorLock(), CursorLock::None);
  Input::setCursorLock(CursorLock::Confined);
  Input::reset();
  EXPECT_EQ(Input::cursorLock(), CursorLock::None);
}

}  // namespace
