// Touch controls: the joystick's values, base drag and axis lock, its pull on the locomotion's
// sprint, the touchpad's look values with a resting finger and after release, and the pedals'
// last-press-wins holder. Widgets are a small canvas named like the HUD's, with the components
// put on by the scene builder that the city uses.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/CarController/MobileInputManager.h"
#include "Game/VeltramSystem/Scripts/SimpleJoystick.h"
#include "Game/VeltramSystem/Scripts/Touchpad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "scenes/TouchControls.h"
#include "tests/Game/HeroFixture.h"

using namespace VeltramSystem;

namespace {

// The joystick's centre sits at the middle of the 1920 x 1080 screen, where canvas units are pixels.
const glm::vec2 kCentre{960, 540};

eng::Object* buildTouchCanvas(eng::Scene& s, const std::string& variant) {
  eng::Canvas* canvas = eng::UiFactory::canvas(s, "GameCanvas", {1920, 1080}, 0.5f, 10);
  eng::Object* root = &canvas->object();
  eng::UiFactory::panel(root, "Touchpad", {0, 0, 0, 0})->getComponent<eng::RectTransform>()->stretch();
  eng::Object* joystick = eng::UiFactory::group(root, "Joystick");
  joystick->getComponent<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 300});
  eng::UiFactory::image(joystick, "JoystickBase")->getComponent<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {260, 260});
  eng::UiFactory::image(joystick, "Stick")->getComponent<eng::RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {120, 120});
  float x = 100;
  for (const char* name : {"Pedal_Accelerate", "Pedal_Brake", "Pedal_Reverse", "Steer_Left", "Steer_Right"}) {
    eng::UiFactory::image(root, name)->getComponent<eng::RectTransform>()->place({0, 0}, {x, 20}, {100, 100});
    x += 150;
  }
  Scenes::AttachTouchControls(*root, variant);
  return root;
}

glm::vec2 centreOf(const char* name) {
  return eng::World::current().find(name)->getComponent<eng::RectTransform>()->screenCenter();
}

struct TouchTest : eng::test::SceneFixture {
  void build(const std::string& variant = "") {
    load([variant](eng::Scene& s) { buildTouchCanvas(s, variant); });
    step();
  }
};

}  // namespace

TEST_F(TouchTest, JoystickValuesBaseDragAndAxisLock) {
  struct Case {
    const char* variant;
    glm::vec2 finger;  // offset from the touch-down point
    float h, v;
    glm::vec2 base, stick;  // anchored positions while held
  };
  const Case cases[] = {
      // Twice the range straight right: full tilt, and the base is dragged 50 units along.
      {"", {100, 0}, 1.0f, 0.0f, {50, 0}, {100, 0}},
      // Without MoveBase the base stays and the stick is pinned on the circle.
      {"Joystick_NoMoveBase", {100, 0}, 1.0f, 0.0f, {0, 0}, {50, 0}},
      // Inside the range the value is the offset over the range.
      {"", {20, -40}, 0.4f, -0.8f, {0, 0}, {20, -40}},
      // Locked to x: the y offset never counts.
      {"Joystick_Horizontal", {30, 40}, 0.6f, 0.0f, {0, 0}, {30, 0}},
      {"Joystick_Horizontal", {0, -200}, 0.0f, 0.0f, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " finger " + std::to_string(c.finger.x) + "," + std::to_string(c.finger.y));
    build(c.variant);
    SimpleJoystick* j = SimpleJoystick::Instance;
    ASSERT_NE(j, nullptr);
    eng::Ui::pointerDown(0, kCentre);
    EXPECT_EQ(j->HorizontalValue, 0.0f);  // touching down alone moves nothing
    eng::Ui::pointerMove(0, kCentre + c.finger);
    EXPECT_NEAR(j->HorizontalValue, c.h, 1e-4f);
    EXPECT_NEAR(j->VerticalValue, c.v, 1e-4f);
    EXPECT_NEAR(glm::distance(j->basePosition(), c.base), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(j->stickPosition(), c.stick), 0.0f, 1e-3f);
    eng::Ui::pointerUp(0, kCentre + c.finger);
    EXPECT_EQ(j->HorizontalValue, 0.0f);
    EXPECT_EQ(j->VerticalValue, 0.0f);
    EXPECT_EQ(j->basePosition(), glm::vec2(0.0f));
    EXPECT_EQ(j->stickPosition(), glm::vec2(0.0f));
    EXPECT_EQ(j->_intermediateStickPosition, glm::vec2(0.0f));
  }
}

TEST_F(TouchTest, JoystickSnapsUnderTheFingerAndTheDraggedBaseKeepsTheStickAtTheRim) {
  build();
  SimpleJoystick* j = SimpleJoystick::Instance;
  // Touching down off-centre moves both graphics there; the values wait for a drag.
  eng::Ui::pointerDown(0, kCentre + glm::vec2(-60, 30));
  EXPECT_EQ(j->basePosition(), glm::vec2(-60, 30));
  EXPECT_EQ(j->_intermediateStickPosition, glm::vec2(-60, 30));
  EXPECT_EQ(j->HorizontalValue, 0.0f);
  // Out past the range and back: the centre followed, so coming back half way reads the far side.
  eng::Ui::pointerMove(0, kCentre + glm::vec2(90, 30));   // 150 right of the touch: centre moves 100
  EXPECT_EQ(j->_intermediateStickPosition, glm::vec2(40, 30));
  eng::Ui::pointerMove(0, kCentre + glm::vec2(15, 30));   // 25 left of the new centre
  EXPECT_NEAR(j->HorizontalValue, -0.5f, 1e-4f);
  eng::Ui::pointerUp(0, kCentre);
}

TEST_F(TouchTest, TouchpadLooksWhileDraggingStopsForAFingerAtRestAndGlidesAfterRelease) {
  build();
  Touchpad* pad = Touchpad::Instance;
  ASSERT_NE(pad, nullptr);
  const glm::vec2 at{1500, 800};  // away from the joystick and the pedals
  eng::Ui::pointerDown(3, at);
  step();
  eng::Ui::pointerMove(3, at + glm::vec2(12, -6));
  const float dt = float(frameTime);
  EXPECT_NEAR(pad->HorizontalValue, 12 * dt, 1e-6f);
  EXPECT_NEAR(pad->VerticalValue, -6 * dt, 1e-6f);
  EXPECT_TRUE(pad->_isCurrentlyTweaking);
  // Held still: the look goes on for two frames, then stops.
  step(2);
  EXPECT_NE(pad->HorizontalValue, 0.0f);
  step();
  EXPECT_EQ(pad->HorizontalValue, 0.0f);
  EXPECT_EQ(pad->VerticalValue, 0.0f);

  // Released mid-drag with inertia: about 5 % left after one second at Friction 3.
  eng::Ui::pointerMove(3, at + glm::vec2(112, -6));
  const float start = pad->HorizontalValue;
  eng::Ui::pointerUp(3, at + glm::vec2(112, -6));
  EXPECT_FALSE(pad->_isCurrentlyTweaking);
  step(60);
  EXPECT_NEAR(pad->HorizontalValue / start, 0.05f, 0.01f);

  // Without inertia the release stops the look at once.
  pad->PreserveInertia = false;
  eng::Ui::pointerDown(3, at);
  eng::Ui::pointerMove(3, at + glm::vec2(40, 0));
  EXPECT_GT(pad->HorizontalValue, 0.0f);
  eng::Ui::pointerUp(3, at + glm::vec2(40, 0));
  EXPECT_EQ(pad->HorizontalValue, 0.0f);
}

TEST_F(TouchTest, PedalsAndSteeringLastPressWinsAndAnyReleaseClears) {
  build();
  MobileInputManager* m = MobileInputManager::Instance;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->throttle, 0.0f);
  EXPECT_EQ(m->steering, 0.0f);
  const glm::vec2 gas = centreOf("Pedal_Accelerate"), brake = centreOf("Pedal_Brake"), reverse = centreOf("Pedal_Reverse");
  eng::Ui::pointerDown(0, gas);
  EXPECT_EQ(m->throttle, 1.0f);
  eng::Ui::pointerDown(1, reverse);  // a second finger on reverse
  EXPECT_EQ(m->throttle, -1.0f);
  eng::Ui::pointerUp(0, gas);        // lifting the gas finger clears it although reverse is held
  EXPECT_EQ(m->throttle, 0.0f);
  eng::Ui::pointerUp(1, reverse);

  eng::Ui::pointerDown(0, gas);
  eng::Ui::pointerDown(1, brake);    // the brake only cuts the throttle
  EXPECT_EQ(m->throttle, 0.0f);
  eng::Ui::pointerUp(1, brake);
  eng::Ui::pointerUp(0, gas);

  eng::Ui::pointerDown(2, centreOf("Steer_Left"));
  EXPECT_EQ(m->steering, -1.0f);
  eng::Ui::pointerDown(3, centreOf("Steer_Right"));
  EXPECT_EQ(m->steering, 1.0f);
  eng::Ui::pointerUp(2, centreOf("Steer_Left"));
  EXPECT_EQ(m->steering, 0.0f);
  eng::Ui::pointerUp(3, centreOf("Steer_Right"));
}

// The locomotion sprints past 0.75 on either axis: 0.8 on one axis sprints, 0.7 on both walks.
struct JoystickWalkTest : gametest::HeroFixture {};

TEST_F(JoystickWalkTest, JoystickTiltChoosesWalkOrSprint) {
  build({0, 0, 0}, [](eng::Scene& s) { buildTouchCanvas(s, ""); }, ControllerType::Mobile);
  struct Case {
    glm::vec2 tilt;
    bool sprints;
  };
  for (Case c : {Case{{0.8f, 0.0f}, true}, Case{{0.0f, -0.8f}, true}, Case{{0.7f, 0.7f}, false}}) {
    SCOPED_TRACE(std::to_string(c.tilt.x) + "," + std::to_string(c.tilt.y));
    eng::Ui::pointerDown(0, kCentre);
    eng::Ui::pointerMove(0, kCentre + c.tilt * 50.0f);
    step(60);
    EXPECT_NEAR(loco->targetSpeed, c.sprints ? hero->SprintSpeed : hero->Speed, 0.01f);
    eng::Ui::pointerUp(0, kCentre);
    step(30);
  }
}
