// Pointer routing: topmost widget, hidden widgets, drags that stay with the pressed widget, several
// pointers at once, the mouse and touches read from the input devices, taps and clicks by name.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace eng;
using uitest::Recorder;

namespace {

// A component on a widget that has nothing to do with pointers (an animation, a hint).
struct Passive : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// Which classes take presses is read from the class itself, the same on every compiler.
struct PrivateDragHook : Component {
private:
  void OnDrag(const PointerEvent&) override {}
};
struct ButtonSubclass : Button {};

// What a behaviour's Update sees of a widget's presses.
struct UpdateWatcher : Component {
  Recorder* watched = nullptr;
  std::string seen;
  void Update() override { seen = watched->trace(); }
};
static_assert(!overridesPointerHooks<Passive>());
static_assert(!overridesPointerHooks<Image>());
static_assert(!overridesPointerHooks<Text>());
static_assert(overridesPointerHooks<Recorder>());
static_assert(overridesPointerHooks<PrivateDragHook>());
static_assert(overridesPointerHooks<ButtonSubclass>());

class PointerTest : public uitest::UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    build([this](Object& c) {
      // A (0..400) and B (200..600) overlap between 200 and 400; B comes later, so it is on top.
      a = box(c, "A", {0, 0}, {400, 400})->object().addComponent<Recorder>();
      b = box(c, "B", {200, 0}, {400, 400})->object().addComponent<Recorder>();
      // A plain panel catches presses without anyone handling them.
      box(c, "Blocker", {1000, 0}, {200, 200});
    });
  }
  Recorder* a = nullptr;
  Recorder* b = nullptr;
};

TEST_F(PointerTest, TopmostRaycastTargetWinsAndHiddenOrTransparentToPressesIsSkipped) {
  Ui::pointerDown(0, {300, 100});
  Ui::pointerUp(0, {300, 100});
  EXPECT_EQ(b->trace(), "d0 u0+");
  EXPECT_EQ(a->trace(), "");

  b->object().setActive(false);
  Ui::pointerDown(0, {300, 100});
  Ui::pointerUp(0, {300, 100});
  EXPECT_EQ(a->trace(), "d0 u0+");

  b->object().setActive(true);
  b->getComponent<Image>()->raycastTarget = false;
  Ui::pointerDown(0, {300, 100});
  Ui::pointerUp(0, {300, 100});
  EXPECT_EQ(a->trace(), "d0 u0+ d0 u0+");
  EXPECT_EQ(b->trace(), "d0 u0+");

  // Over nothing, and over a panel without handlers: nobody is told, but only the panel counts as UI.
  Ui::pointerDown(1, {1500, 900});
  EXPECT_FALSE(Ui::pressStartedOnUi(1));
  Ui::pointerUp(1, {1500, 900});
  Ui::pointerDown(2, {1100, 100});
  EXPECT_TRUE(Ui::pressStartedOnUi(2));
  EXPECT_TRUE(Ui::isPointerOverUi(2));
  Ui::pointerMove(2, {1500, 900});
  EXPECT_TRUE(Ui::pressStartedOnUi(2));
  EXPECT_FALSE(Ui::isPointerOverUi(2));
  Ui::pointerUp(2, {1500, 900});
  EXPECT_FALSE(Ui::isPointerDown(2));
}

TEST_F(PointerTest, DragsAndUpStayWithThePressedWidgetForEachPointer) {
  Ui::pointerDown(0, {100, 100});  // A
  Ui::pointerDown(1, {500, 100});  // B
  Ui::pointerMove(0, {550, 120});  // finger 0 slides onto B: still A's
  Ui::pointerMove(1, {520, 90});
  Ui::pointerMove(0, {550, 120});  // no movement, no drag
  Ui::pointerUp(1, {520, 90});     // over B: a click
  Ui::pointerUp(0, {560, 120});    // over B, pressed on A: no click, the last stretch is a drag

  EXPECT_EQ(a->trace(), "d0 m0 m0 u0");
  EXPECT_EQ(b->trace(), "d1 m1 u1+");
  ASSERT_EQ(a->events.size(), 4u);
  EXPECT_EQ(a->events[1].delta, glm::vec2(450, 20));
  EXPECT_EQ(a->events[2].delta, glm::vec2(10, 0));
  EXPECT_EQ(a->events[3].position, glm::vec2(560, 120));
  EXPECT_TRUE(Ui::pointersDown().empty());
}

TEST_F(PointerTest, AHiddenOrRemovedPressedWidgetHearsNothingMore) {
  Ui::pointerDown(0, {100, 100});
  a->object().setActive(false);
  Ui::pointerMove(0, {120, 100});
  Ui::pointerUp(0, {120, 100});
  EXPECT_EQ(a->trace(), "d0");

  Ui::pointerDown(1, {500, 100});
  b->object().destroy();
  frame();  // removed at the end of the frame
  Ui::pointerMove(1, {510, 100});
  Ui::pointerUp(1, {510, 100});
  EXPECT_FALSE(Ui::isPointerDown(1));

  // A second down for a pointer that is still down ends the first press as canceled.
  a->object().setActive(true);
  Ui::pointerDown(3, {100, 100});
  Ui::pointerDown(3, {150, 100});
  Ui::pointerCancel(3);
  EXPECT_EQ(a->trace(), "d0 d3 u3! d3 u3!");
}

TEST_F(PointerTest, PressesGoUpToTheNearestObjectThatHandlesThem) {
  Object* childObj = nullptr;
  Object* canvasObj = &canvas->object();
  // A handler with a child image that carries an unrelated component, and a label without raycasts.
  Image* parent = box(*canvasObj, "Handler", {0, 600}, {300, 300});
  auto* rec = parent->object().addComponent<Recorder>();
  Image* child = box(parent->object(), "Icon", {10, 10}, {100, 100});
  childObj = &child->object();
  auto* passive = childObj->addComponent<Passive>();
  Text* label = UiFactory::text(childObj, "Label", "x");
  (void)label;

  Ui::pointerDown(0, {50, 650});  // on the icon (and its label)
  Ui::pointerUp(0, {50, 650});
  EXPECT_EQ(rec->trace(), "d0 u0+");
  EXPECT_EQ(Ui::receiverAt({50, 650}), &parent->object());

  // A disabled handler does not take presses: they pass on to the next one up (none here).
  rec->setEnabled(false);
  EXPECT_EQ(Ui::receiverAt({50, 650}), nullptr);
  EXPECT_TRUE(Ui::isPointerOverUi(glm::vec2(50, 650)));
  (void)passive;
}

TEST_F(PointerTest, MouseLeftButtonAndTouchesAreReadFromTheDevices) {
  Mouse& mouse = Input::mouse();
  Touchscreen& touch = Input::touchscreen();

  mouse.moveTo({100, 100});
  mouse.setButton(MouseButton::Left, true);
  touch.touchDown(4, {500, 100});
  frame();  // the app latches the devices, then the UI routes them, before any Update
  EXPECT_EQ(a->trace(), "d-1");
  EXPECT_EQ(b->trace(), "d4");

  mouse.moveTo({130, 100});
  touch.touchMove(4, {510, 110});
  touch.touchDown(5, {550, 300});  // a second finger taps within one frame
  touch.touchUp(5, {550, 300});
  frame();
  EXPECT_EQ(a->trace(), "d-1 m-1");
  EXPECT_EQ(b->trace(), "d4 m4 d5 u5+");

  mouse.setButton(MouseButton::Left, false);
  touch.touchCancel(4);
  frame();
  EXPECT_EQ(a->trace(), "d-1 m-1 u-1+");
  EXPECT_EQ(b->trace(), "d4 m4 d5 u5+ u4!");

  // A click shorter than a frame still presses and releases.
  mouse.setButton(MouseButton::Left, true);
  mouse.setButton(MouseButton::Left, false);
  frame();
  EXPECT_EQ(a->trace(), "d-1 m-1 u-1+ d-1 u-1+");

  // A touch the device forgets (input reset) is canceled.
  touch.touchDown(6, {100, 100});
  frame();
  Input::reset();
  frame();
  EXPECT_EQ(a->trace(), "d-1 m-1 u-1+ d-1 u-1+ d6 u6!");
}

// A press read from the devices reaches its widget before the frame's Update, in the game and
// in tests alike, since both run only App::frame.
TEST_F(PointerTest, DevicePressesReachWidgetsBeforeUpdate) {
  auto* watcher = app.scenes().active()->createObject("Watcher")->addComponent<UpdateWatcher>();
  watcher->watched = a;
  Input::mouse().moveTo({100, 100});
  Input::mouse().setButton(MouseButton::Left, true);
  frame();
  EXPECT_EQ(watcher->seen, "d-1");
  Input::mouse().setButton(MouseButton::Left, false);
  frame();
  EXPECT_EQ(watcher->seen, "d-1 u-1+");
}

TEST_F(PointerTest, TapByNameIsATouchAndClickByNameFiresTheButton) {
  Object* c = &canvas->object();
  Button* ok = UiFactory::button(c, "Click_Ok", "OK");
  ok->getComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {200, 80});
  auto* rec = ok->object().addComponent<Recorder>();
  int clicks = 0;
  ok->onClick.add([&] { ++clicks; });

  EXPECT_TRUE(Ui::tap("Click_Ok"));
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(rec->events.size(), 2u);
  EXPECT_GE(rec->events[0].pointer, 0);  // a touch, never the mouse button
  EXPECT_EQ(rec->events[0].position, glm::vec2(960, 540));

  EXPECT_TRUE(Ui::click("Click_Ok"));
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Ui::tap("Text"));  // the label: the press goes to its button
  EXPECT_EQ(clicks, 3);

  ok->setInteractable(false);
  EXPECT_FALSE(Ui::click("Click_Ok"));
  EXPECT_TRUE(Ui::tap("Click_Ok"));  // the press lands, the button ignores it
  EXPECT_EQ(clicks, 3);
  ok->setInteractable(true);

  // Covered by a later panel: the tap lands on the cover and says so.
  auto* cover = box(*c, "Cover", {0, 0}, {1920, 1080});
  EXPECT_FALSE(Ui::tap("Click_Ok"));
  EXPECT_TRUE(Log::contains("covered by Cover"));
  cover->object().setActive(false);

  ok->object().setActive(false);
  EXPECT_FALSE(Ui::tap("Click_Ok"));
  EXPECT_FALSE(Ui::click("Click_Ok"));
  EXPECT_FALSE(Ui::tap("NoSuchThing"));
  EXPECT_EQ(clicks, 3);
}

}  // namespace

namespace {

// Pointer state belongs to the app: the next app (often made at the same address) starts clean.
TEST(UiAppTest, ANewAppForgetsThePointersAndInputFramesOfTheLastOne) {
  Log::setEcho(false);
  for (int round = 0; round < 2; ++round) {
    auto app = std::make_unique<App>();
    Input::reset();
    Recorder* rec = nullptr;
    app->scenes().add("S", [&](Scene& s) {
      Canvas* c = UiFactory::canvas(s, "Canvas");
      rec = uitest::UiTest::box(c->object(), "Pad", {0, 0}, {400, 400})->object().addComponent<Recorder>();
    });
    app->scenes().loadNow("S");
    Input::touchscreen().touchDown(0, {100, 100});
    Input::update();
    Ui::update();
    EXPECT_EQ(rec->trace(), "d0") << "round " << round;  // the finger stays down as the app goes
  }
}

}  // namespace
