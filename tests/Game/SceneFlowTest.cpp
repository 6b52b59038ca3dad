// The build list, the splash, loaders and the menu sound service across scene changes.
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/AnimationEventDispatcher.h"
#include "Game/Scripts/Loading.h"
#include "Game/Scripts/SmoothLook.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "MenuFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace gametest {
namespace {

struct SceneFlowTest : MenuFixture {};

// Positions count from zero and the splash holds 0, so the City is looked up at 3.
TEST_F(SceneFlowTest, BuildListHasTheSplashFirstTheMainMenuNextAndTheCityThird) {
  EXPECT_EQ(app.scenes().nameAt(0), "Boot");
  EXPECT_EQ(app.scenes().nameAt(1), "MainMenu");
  EXPECT_EQ(app.scenes().nameAt(3), "City");
  // Only presence is checked here, which leaves the positions of the remaining scenes free to
  // change.
  for (const char* name : {"MainMenu", "Modes", "Levels", "Garage", "Boot", "Menu", "Profile", "City", "TestCity"})
    EXPECT_GE(app.scenes().indexOf(name), 0) << name;
  EXPECT_EQ(Scenes::FirstScene(), "Boot");
}

// Goes through the splash three times with the stored name as the only difference: no name and an
// empty name both lead to the profile, "Ann" leads to the main menu.
TEST_F(SceneFlowTest, SplashFillsThenOpensTheProfileOnAFreshStoreAndTheMainMenuAfterwards) {
  open("Boot");
  EXPECT_EQ(requests("ShowAdaptiveBannerTop"), 1);
  EXPECT_EQ(requests("ShowBannerTop"), 1);
  auto* bar = find("bar")->getComponent<eng::Image>();
  // A bar half full after 1.5 s, filling steadily, needs about 3 s in all. The scene must not
  // change before that.
  stepSeconds(1.5f);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
  EXPECT_EQ(sceneName(), "Boot");
  ASSERT_TRUE(reach("Profile", 3));
  EXPECT_TRUE(SoundManager::Instance->musicSource()->isPlaying());

  // The wizard left before its end (it wrote an empty name as it opened): the profile again.
  step(2);
  // The key now exists with an empty value, so the splash has to judge the name itself. A test for
  // the key alone would send this launch to the main menu.
  ASSERT_TRUE(store().hasKey(SaveKeys::Name));
  open("Boot");
  ASSERT_TRUE(reach("Profile", 4));

  store().setString(SaveKeys::Name, "Ann");
  open("Boot");
  ASSERT_TRUE(reach("MainMenu", 4));
  // A few more frames show that the menu stays open and no second load follows.
  step(3);
  EXPECT_EQ(sceneName(), "MainMenu");
}

// The name is stored so that the profile does not take the menu's place. After the direct load a
// single step is made, so the change has to come from that first frame.
TEST_F(SceneFlowTest, ASplashOfZeroSecondsOpensPositionOneOnTheFirstFrame) {
  Scenes::LaunchSettings::current().variant = "Splash_Zero";
  store().setString(SaveKeys::Name, "Ann");
  ASSERT_TRUE(app.scenes().loadNow("Boot"));
  step();
  EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(SceneFlowTest, TheFirstSoundManagerSurvivesLoadsAndLaterOnesStayUnpublished) {
  store().setString(SaveKeys::Name, "Ann");
  open("Boot");
  SoundManager* first = SoundManager::Instance;
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(store().getFloat(SaveKeys::Music), 0.5f);
  open("TestCity");  // the city brings a sound manager of its own
  // The city's own manager is alive beside the first, hence the count of 2, but it must not
  // replace the published one. Leaving for Levels destroys it with its scene and the count falls
  // back to 1.
  EXPECT_EQ(SoundManager::Instance, first);
  EXPECT_EQ(SoundManager::aliveCount(), 2);
  open("Levels");
  EXPECT_EQ(SoundManager::Instance, first);
  EXPECT_EQ(SoundManager::aliveCount(), 1);
  tap("LevelButton_0");
  // After three scene changes the surviving manager must still be the one that answers a button in
  // the newest scene.
  EXPECT_EQ(first->clickSource()->clip()->name, "menu_click");
}

TEST_F(SceneFlowTest, TheHudButtonsLeaveTheCityForTheMenus) {
  store().setString(SaveKeys::Name, "Ann");
  open("TestCity");
  eng::Time::setTimeScale(0.0f);  // as the pause menu leaves it
  VeltramSystem::GameCanvas_Controller::instance->Click_BacktoMenu();
  ASSERT_TRUE(reach("MainMenu", 1));
  step();
  // The time scale is global and outlives the scene, so a value left at 0 would carry the pause
  // into the menu.
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  open("TestCity");
  VeltramSystem::GameCanvas_Controller::instance->Click_Next();
  EXPECT_TRUE(reach("Levels", 1));
}

TEST_F(SceneFlowTest, ALoaderShowsProgressAndReleasesTheLoadAtNinetyPercent) {
  open("Levels");
  eng::Object* panel = eng::World::current().find("Backdrop")->parent()->find("loadingGarage");
  ASSERT_NE(panel, nullptr);
  auto* bar = panel->find("fillBar_Track/fillBar")->getComponent<eng::Image>();
  // Activating the panel is all it takes to start the load; no button is pressed.
  panel->setActive(true);
  float highest = 0;
  // The bar is read before each step and only while Levels is open, because it goes away with that
  // scene. The frame limit ends the loop if the load never finishes, and the scene check below
  // then fails.
  while (sceneName() == "Levels" && eng::Time::frameCount() < 600) {
    highest = std::max(highest, bar->fillAmount());
    step();
  }
  EXPECT_EQ(sceneName(), "Garage");
  EXPECT_LE(highest, 0.9f);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

TEST_F(SceneFlowTest, KeysAndTheGamepadReachTheMenusWithoutAPointer) {
  store().setString(SaveKeys::Name, "Ann");
  open("Levels");
  // The first move picks the top-left button (Back, to the garage's loader).
  tapKey("downArrow");
  tapKey("enter");
  EXPECT_TRUE(shown("loadingGarage"));
  // Down from Back reaches the one playable level (locked ones are skipped); south presses it.
  open("Levels");
  eng::Input::gamepad().setConnected(true);
  // Each round holds the button for one frame and releases it for the next, so the game sees three
  // separate presses and not one long one. As on the keyboard, the first only makes a selection.
  for (int i = 0; i < 3; ++i) {
    eng::Input::gamepad().setButton(eng::GamepadButton::DpadDown, true);
    step();
    eng::Input::gamepad().setButton(eng::GamepadButton::DpadDown, false);
    step();
  }
  eng::Input::gamepad().setButton(eng::GamepadButton::South, true);
  step();
  eng::Input::gamepad().setButton(eng::GamepadButton::South, false);
  step();
  EXPECT_TRUE(shown("weatherPanel"));
  tapKey("escape");  // back: the weather closes
  EXPECT_FALSE(shown("weatherPanel"));
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

TEST_F(SceneFlowTest, AnimationStatesRaiseTheDispatchersEventsAndAViewFollowsItsTarget) {
  int started = 0, ended = 0;
  eng::Object* target = nullptr;
  eng::Object* view = nullptr;
  load([&](eng::Scene& s) {
    eng::Object* o = s.createObject("Pulse");
    auto* d = o->addComponent<AnimationEventDispatcher>();
    d->OnAnimationStart.add([&] { ++started; });
    d->OnAnimationEnd.add([&] { ++ended; });
    o->addComponent<AnimationStateListener>();
    // Pulse lasts 0.5 s and leaves at exit time 1.0, one full length. The 2 s stepped below
    // therefore cover one entry and one exit, and a trigger that was not used up would start the
    // state again and raise the counts.
    auto controller = std::make_shared<eng::AnimatorController>("Pulse");
    auto& base = controller->layer(0);
    base.addState("Idle", 1.0f, true);
    // The calls are named by strings, so renaming a handler would still compile and show up only
    // in the counts below.
    base.addState("Pulse", 0.5f).onEnter("OnStateEnter").onExit("OnStateExit");
    base.addTransition("Idle", "Pulse").whenTrigger("go");
    base.addTransition("Pulse", "Idle").afterExitTime(1.0f);
    o->addComponent<eng::Animator>()->setController(controller);
    target = s.createObject("Target");
    view = s.createObject("View");
    // The target stands at the origin, so this position is also the offset to keep. With the
    // target at x = 10 the view should settle at x = 10 and z = -4.
    view->transform().setPosition({0, 2, -4});
    view->transform().setEulerAngles({15, 0, 0});
    view->addComponent<SmoothLook>()->gangster = target;
  });
  step();
  find("Pulse")->getComponent<eng::Animator>()->setTrigger("go");
  stepSeconds(2.0f);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  target->transform().setPosition({10, 0, 0});
  // The view eases towards its place, so it gets 3 s and a small tolerance. Its pitch of 15
  // degrees must survive, since following changes the position and not the angle.
  stepSeconds(3.0f);
  EXPECT_NEAR(view->transform().position().x, 10.0f, 0.05f);
  EXPECT_NEAR(view->transform().position().z, -4.0f, 0.05f);
  EXPECT_NEAR(view->transform().eulerAngles().x, 15.0f, 0.01f);
}

}  // namespace
}  // namespace gametest
