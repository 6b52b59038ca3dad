// The first game's tutorial: one button at a time by touch, the keys by keyboard, the finished
// game, and a later game that skips it.
#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/ButtonPulse.h"
#include "Game/Scripts/Tutorial.h"
#include "Game/Scripts/VehicleCameraSettings.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "engine/input/Input.h"
#include "engine/input/Mouse.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "scenes/LaunchSettings.h"
#include "tests/scenes/CityFixture.h"

namespace scenetest {
namespace {

using VeltramSystem::ControllerType;
using VeltramSystem::GameCanvas_Controller;

struct TutorialTest : CityFixture {
  // The scheme is reached through a static call and outlives the fixture, so a touch test left as
  // it is would start the next test in Mobile.
  void TearDown() override { Scenes::LaunchSettings::current().scheme = ControllerType::KeyboardMouse; }
  // Gives null both when there is no tutorial and when it is already being destroyed, so the tests
  // can read null as "over" without waiting for the object to go.
  Tutorial* tutorial() {
    eng::Object* o = find("Tutorial");
    return o && !o->isDestroying() ? o->getComponent<Tutorial>() : nullptr;
  }
  // Below the HUD, hidden ones too (the big map's close button is hidden until the map opens).
  eng::Object* widget(const char* name) { return find("GameCanvas")->findBelow(name); }
  eng::Button* button(const char* name) { return widget(name)->getComponent<eng::Button>(); }
  // The hint is taken to be the widget's first child, so the order of a button's children matters
  // here.
  bool hint(const char* name) { return widget(name)->child(0)->activeSelf(); }
  bool pulsing(const char* name) { return widget(name)->getComponent<ButtonPulse>()->enabled(); }
  // Counts the buttons that can be pressed: during the touch tutorial the answer is 1, and once
  // all are unlocked it equals the size of the tour.
  int pressable(const std::vector<const char*>& names) {
    int n = 0;
    for (const char* b : names) n += button(b)->interactable();
    return n;
  }
  // Fires the event itself rather than a pointer press, so the tests check interactable() before
  // clicking. The frame after it lets the tutorial react.
  void click(const char* name) {
    button(name)->onClick.invoke();
    step(1);
  }
  // Each state is held for one frame, as tapKey does, so that both the press and the release are
  // seen.
  void clickMouse(eng::MouseButton b) {
    eng::Input::mouse().setButton(b, true);
    step(1);
    eng::Input::mouse().setButton(b, false);
    step(1);
  }
  // Listed in the order the tutorial unlocks them; the touch test walks through it in that order.
  const std::vector<const char*> tour = {"Button_Jump", "Button_AirJump",  "Button_Aim",  "Button_CameraAngle",
                                         "ButtonMap",   "Click_Show_Map", "Button_Pause"};
};

TEST_F(TutorialTest, ByTouchOneButtonAtATimeThenEverythingUnlocksAndTheKeyIsKept) {
  Scenes::LaunchSettings::current().scheme = ControllerType::Mobile;
  open("TestCity", "Tutorial");
  step(2);
  ASSERT_NE(tutorial(), nullptr);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store().getInt(SaveKeys::Tutorial, -1), 0);  // written as 0 when absent
  EXPECT_EQ(pressable(tour), 1);
  EXPECT_TRUE(button("Button_Jump")->interactable());
  EXPECT_TRUE(hint("Button_Jump"));
  EXPECT_TRUE(pulsing("Button_Jump"));

  click("Button_Jump");
  EXPECT_EQ(pressable(tour), 1);
  EXPECT_TRUE(button("Button_AirJump")->interactable());
  EXPECT_TRUE(hint("Button_AirJump"));
  EXPECT_FALSE(hint("Button_Jump"));
  EXPECT_FALSE(button("ButtonMap")->interactable());

  // Each pass asserts that the click before it unlocked this button. Button_Pause is left out
  // because its click ends the tutorial.
  for (const char* b : {"Button_AirJump", "Button_Aim", "Button_CameraAngle", "ButtonMap", "Click_Show_Map"}) {
    ASSERT_TRUE(button(b)->interactable()) << b;
    click(b);
  }
  EXPECT_TRUE(button("Button_Pause")->interactable());
  click("Button_Pause");

  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(store().getInt(SaveKeys::Tutorial), 1);
  EXPECT_EQ(pressable(tour), int(tour.size()));
  for (const char* b : tour) EXPECT_FALSE(hint(b)) << b;
  EXPECT_TRUE(GameCanvas_Controller::instance->CharacterPanel->activeSelf());
  EXPECT_NE(hero->object().child(0)->getComponent<VehicleCameraSettings>(), nullptr);  // kept this game
}

// Each step's bubble stands on the screen beside its button, never over the button or its caption,
// on a phone under a banner-sized strip and in a small window.
TEST_F(TutorialTest, EveryHintStaysOnTheScreenBesideItsButton) {
  Scenes::LaunchSettings::current().scheme = ControllerType::Mobile;
  open("TestCity", "Tutorial");
  eng::Reservation strip{{0, 0, 0, 163}, {}};
  int reserver = eng::SafeArea::addReserver([&strip] { return strip; });
  for (glm::ivec2 size : {glm::ivec2(2340, 1080), glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
    eng::Screen::setSize(size.x, size.y);
    for (const char* b : tour) {
      eng::Object* bubble = widget(b)->child(0);
      for (eng::Object* o = widget(b); o; o = o->parent()) o->setActive(true);  // the big map too
      bubble->setActive(true);
      step(1);
      eng::Rect r = bubble->getComponent<eng::RectTransform>()->screenRect();
      eng::Rect area = eng::SafeArea::rect();
      std::string at = std::string(b) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
      EXPECT_GE(r.x, area.x - 0.5f) << at;
      EXPECT_GE(r.y, area.y - 0.5f) << at;
      EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << at;
      EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << at;
      EXPECT_FALSE(eng::overlaps(r, widget(b)->getComponent<eng::RectTransform>()->screenRect())) << at;
      eng::Object* caption = widget(b)->find("Text");
      if (!caption->getComponent<eng::Text>()->text().empty()) {
        EXPECT_FALSE(eng::overlaps(r, caption->getComponent<eng::RectTransform>()->screenRect())) << at;
      }
      bubble->setActive(false);
    }
  }
  eng::SafeArea::removeReserver(reserver);
  eng::Screen::reset();
}

// Nor does a bubble lie over the touch buttons around its own or their captions where a side is
// free of them: the jump's went over the super jump's caption just above it on a phone. (The aim
// button is boxed in by its neighbours, so its bubble is left out.)
TEST_F(TutorialTest, AHintKeepsOffTheNeighbouringTouchButtons) {
  Scenes::LaunchSettings::current().scheme = ControllerType::Mobile;
  open("TestCity", "Tutorial");
  const std::vector<const char*> panel = {"Button_Jump", "Button_AirJump", "Button_Aim", "Button_CameraAngle"};
  auto drawn = [this](const char* name) {
    std::vector<eng::Rect> rects = {widget(name)->getComponent<eng::RectTransform>()->screenRect()};
    eng::Object* caption = widget(name)->find("Text");
    if (!caption->getComponent<eng::Text>()->text().empty()) rects.push_back(caption->getComponent<eng::RectTransform>()->screenRect());
    return rects;
  };
  for (glm::ivec2 size : {glm::ivec2(2340, 1080), glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
    eng::Screen::setSize(size.x, size.y);
    for (const char* b : {"Button_Jump", "Button_AirJump", "Button_CameraAngle"}) {
      eng::Object* bubble = widget(b)->child(0);
      bubble->setActive(true);
      step(1);
      eng::Rect r = bubble->getComponent<eng::RectTransform>()->screenRect();
      for (const char* other : panel) {
        if (std::string(other) == b) continue;
        for (const eng::Rect& n : drawn(other)) {
          EXPECT_FALSE(eng::overlaps(r, n)) << b << "'s hint over " << other << " at " << size.x << "x" << size.y;
        }
      }
      bubble->setActive(false);
    }
  }
  eng::Screen::reset();
}

TEST_F(TutorialTest, ByKeyboardTheKeysAndMouseButtonsTakeTheStepsAndTheTouchPanelStaysHidden) {
  open("TestCity", "Tutorial");
  step(2);
  ASSERT_NE(tutorial(), nullptr);
  EXPECT_TRUE(find("Panel_TutorialHint")->activeSelf());
  stepSeconds(2.0f);  // the touch buttons are hidden with the keyboard: the step waits for its key
  EXPECT_EQ(tutorial()->currentStep, Tutorial::kFirstStep);
  tapKey("space");
  step(1);  // super jump has no key: passed over
  // The step numbers match the place in the tour of the last step done: 1 is Button_AirJump, 3
  // Button_CameraAngle, 4 ButtonMap and 5 Click_Show_Map.
  EXPECT_EQ(tutorial()->currentStep, 1);
  clickMouse(eng::MouseButton::Right);
  step(1);  // nor has the camera angle
  EXPECT_EQ(tutorial()->currentStep, 3);
  tapKey("m");
  EXPECT_EQ(tutorial()->currentStep, 4);
  tapKey("m");
  EXPECT_EQ(tutorial()->currentStep, 5);
  tapKey("escape");
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(store().getInt(SaveKeys::Tutorial), 1);
  EXPECT_FALSE(GameCanvas_Controller::instance->CharacterPanel->activeSelf());
}

TEST_F(TutorialTest, ALaterGameSkipsItWithNothingLocked) {
  Scenes::LaunchSettings::current().scheme = ControllerType::Mobile;
  // Stored before the scene opens, so the tutorial finds it when it starts. The fixture gives each
  // test an empty store, so nothing carries over from the tests above.
  store().setInt(SaveKeys::Tutorial, 1);
  open("TestCity", "Tutorial");
  step(2);
  EXPECT_EQ(tutorial(), nullptr);
  EXPECT_EQ(pressable(tour), int(tour.size()));
  for (const char* b : tour) {
    EXPECT_FALSE(hint(b)) << b;
    EXPECT_FALSE(pulsing(b)) << b;
  }
  EXPECT_TRUE(GameCanvas_Controller::instance->CharacterPanel->activeSelf());
  // Unlike the first game, which still has this component after the tutorial ends, a later game
  // never gets it.
  EXPECT_EQ(hero->object().child(0)->getComponent<VehicleCameraSettings>(), nullptr);
  EXPECT_TRUE(loco->enabled());
}

}  // namespace
}  // namespace scenetest
