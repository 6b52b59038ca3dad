/*
 * Plays finger events into the shared touchscreen and checks the touch list that Input::update()
 * builds from them. Events between two updates are merged per finger into a position, a delta and
 * a phase. An ended or canceled touch stays listed for one frame so the game can see it go, and
 * the next update drops it.
 */
#include "InputFixture.h"

using eng::Input;
using eng::Touch;
using eng::TouchPhase;

namespace {

class TouchscreenTest : public InputTest {};

TEST_F(TouchscreenTest, SeveralFingersThroughTheirPhases) {
  auto& ts = Input::touchscreen();
  ts.touchDown(7, {10, 10});
  ts.touchDown(3, {200, 50});
  Input::update();
  ASSERT_EQ(ts.touchCount(), 2);
  EXPECT_EQ(ts.touches()[0].id, 7);  // in the order they began
  EXPECT_EQ(ts.touches()[1].id, 3);
  for (const Touch& t : ts.touches()) {
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_TRUE(t.began);
    EXPECT_FALSE(t.ended);
    EXPECT_EQ(t.delta, glm::vec2(0.0f));
  }

  ts.touchMove(7, {15, 20});
  ts.touchMove(7, {16, 30});
  Input::update();
  ASSERT_EQ(ts.touchCount(), 2);
  EXPECT_EQ(ts.touch(7)->phase, TouchPhase::Moved);
  // Measured from last frame's (10, 10) to the final (16, 30), not from the step in between.
  EXPECT_EQ(ts.touch(7)->delta, glm::vec2(6, 20));
  EXPECT_EQ(ts.touch(7)->startPosition, glm::vec2(10, 10));
  EXPECT_FALSE(ts.touch(7)->began);
  EXPECT_EQ(ts.touch(3)->phase, TouchPhase::Stationary);

  ts.touchUp(7, {16, 31});
  ts.touchCancel(3);
  Input::update();
  ASSERT_EQ(ts.touchCount(), 2);
  EXPECT_EQ(ts.touch(7)->phase, TouchPhase::Ended);
  EXPECT_TRUE(ts.touch(7)->ended);
  // The lift carries a position of its own, which still counts as movement: 31 - 30 = 1.
  EXPECT_EQ(ts.touch(7)->delta, glm::vec2(0, 1));
  EXPECT_EQ(ts.touch(3)->phase, TouchPhase::Canceled);

  Input::update();
  EXPECT_EQ(ts.touchCount(), 0);
  EXPECT_EQ(ts.touch(7), nullptr);
}

TEST_F(TouchscreenTest, TapShorterThanAFrameShowsOnceAsBeganAndEnded) {
  auto& ts = Input::touchscreen();
  ts.touchDown(1, {40, 40});
  Input::update();
  // Finger 1 lifts and lands again, and finger 2 taps, all between two frames.
  ts.touchUp(1, {41, 40});
  // An id may be reused within one frame. The lifted touch must keep its entry to report its end,
  // so the new one gets a second entry with the same id.
  ts.touchDown(1, {300, 300});
  ts.touchDown(2, {5, 5});
  ts.touchMove(2, {6, 8});
  ts.touchUp(2, {7, 9});
  Input::update();
  ASSERT_EQ(ts.touchCount(), 3);
  const auto& t = ts.touches();
  EXPECT_EQ(t[0].id, 1);
  EXPECT_EQ(t[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(t[0].began);
  EXPECT_EQ(t[1].id, 1);
  EXPECT_EQ(t[1].phase, TouchPhase::Began);
  EXPECT_EQ(t[1].position, glm::vec2(300, 300));
  EXPECT_EQ(t[2].id, 2);
  EXPECT_TRUE(t[2].began);
  EXPECT_TRUE(t[2].ended);
  // The phase holds a single value and Ended wins over Began, so code that must not miss a short
  // tap reads the began flag.
  EXPECT_EQ(t[2].phase, TouchPhase::Ended);
  EXPECT_EQ(t[2].position, glm::vec2(7, 9));
  // A touch that began this frame measures from where it landed: (7, 9) - (5, 5).
  EXPECT_EQ(t[2].delta, glm::vec2(2, 4));
  EXPECT_EQ(ts.touch(1)->position, glm::vec2(300, 300)) << "lookup prefers the touch still down";

  Input::update();
  ASSERT_EQ(ts.touchCount(), 1);
  EXPECT_EQ(ts.touches()[0].id, 1);
  EXPECT_EQ(ts.touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(TouchscreenTest, StrayEventsAreHarmless) {
  auto& ts = Input::touchscreen();
  ts.touchMove(9, {1, 1});  // never went down
  ts.touchUp(9, {1, 1});
  ts.touchCancel(9);
  Input::update();
  EXPECT_EQ(ts.touchCount(), 0);

  ts.touchDown(4, {1, 1});
  ts.touchDown(4, {2, 2});  // repeated down moves the finger
  Input::update();
  ASSERT_EQ(ts.touchCount(), 1);
  EXPECT_EQ(ts.touches()[0].position, glm::vec2(2, 2));

  // A host that never reports lifts cannot grow the list without bound.
  for (int id = 100; id < 200; ++id) ts.touchDown(id, {0, 0});
  Input::update();
  // Finger 4 is still down when 100 more land in one frame, and the list stops at its limit.
  EXPECT_EQ(ts.touchCount(), eng::Touchscreen::kMaxTouches);

  ts.cancelAll();
  Input::update();
  // cancelAll() takes effect like single cancels: the touches show as Canceled for one frame, then
  // go.
  for (const auto& t : ts.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
  Input::update();
  EXPECT_EQ(ts.touchCount(), 0);
}

}  // namespace
