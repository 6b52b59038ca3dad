/*
 * Exercises input actions from binding path to value. A test binds an action to control paths or
 * composites, enables it, feeds the devices and calls Input::update(); the action then answers
 * from that update until the next one. The order matters, since an edge such as
 * wasPressedThisFrame() lasts for a single update, and an action made after an update has nothing
 * to report before the next. Mistaken paths are checked through the warnings they leave in the
 * log. A last test checks the list of control paths by itself.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "InputFixture.h"
#include "engine/input/InputAction.h"

using eng::GamepadButton;
using eng::GamepadStick;
using eng::GamepadTrigger;
using eng::Input;
using eng::InputAction;
using eng::Key;
using eng::MouseButton;

namespace {

class InputActionTest : public InputTest {
protected:
  static void key(Key k, bool down) { Input::keyboard().setKey(k, down); }
  static void expectVec(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
  }
};

// A binding path with the feed that should set it off.
struct PathCase {
  const char* path;
  std::function<void()> actuate;
};

TEST_F(InputActionTest, BindingPathsResolveCaseInsensitivelyAndFire) {
  // An unconnected gamepad reads as zero, so the gamepad cases connect it first; the reset at the
  // start of each case unplugs it again.
  auto gamepad = [] { Input::gamepad().setConnected(true); };
  const PathCase cases[] = {
      {"<Keyboard>/e", [] { key(Key::E, true); }},
      {"<keyboard>/E", [] { key(Key::E, true); }},
      {"<KEYBOARD>/LeftShift", [] { key(Key::LeftShift, true); }},
      {"<Keyboard>/1", [] { key(Key::Digit1, true); }},
      {"<Keyboard>/digit2", [] { key(Key::Digit2, true); }},
      {"<Keyboard>/escape", [] { key(Key::Escape, true); }},
      {"<Keyboard>/numpadEnter", [] { key(Key::NumpadEnter, true); }},
      {"<Mouse>/leftButton", [] { Input::mouse().setButton(MouseButton::Left, true); }},
      {"<mouse>/RIGHTBUTTON", [] { Input::mouse().setButton(MouseButton::Right, true); }},
      {"<Mouse>/delta", [] { Input::mouse().addMotion({10, 0}); }},
      {"<Mouse>/delta/y", [] { Input::mouse().addMotion({0, -4}); }},
      {"<Mouse>/scroll", [] { Input::mouse().addScroll({0, 1}); }},
      {"<Mouse>/scroll/y", [] { Input::mouse().addScroll({0, -1}); }},
      {"<Gamepad>/buttonSouth", [&] { gamepad(); Input::gamepad().setButton(GamepadButton::South, true); }},
      {"<gamepad>/leftstick", [&] { gamepad(); Input::gamepad().setStick(GamepadStick::Left, {0, 1}); }},
      {"<Gamepad>/rightStick/x", [&] { gamepad(); Input::gamepad().setStick(GamepadStick::Right, {-1, 0}); }},
      {"<Gamepad>/dpad/up", [&] { gamepad(); Input::gamepad().setButton(GamepadButton::DpadUp, true); }},
      {"<Gamepad>/rightTrigger", [&] { gamepad(); Input::gamepad().setTrigger(GamepadTrigger::Right, 0.8f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Clears what the case before held down, or the action would be pressed before its own control
    // moves.
    Input::reset();
    InputAction a("test");
    a.addBinding(c.path);
    a.enable();
    EXPECT_EQ(a.workingBindingCount(), 1);
    // An update with nothing fed shows the action at rest, so the press below is a true edge.
    Input::update();
    EXPECT_FALSE(a.isPressed());
    c.actuate();
    Input::update();
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(a.wasPressedThisFrame());
    // Buttons and single axes can be read as a vector too. Taking the length lets negative feeds
    // such as a delta of -4 pass the same check.
    EXPECT_GT(glm::length(a.readVec2()), 0.5f);
  }
  EXPECT_EQ(warningsContaining("Input:"), 0u);
}

TEST_F(InputActionTest, UnknownPathsAreLoggedOnceAndNeverFire) {
  const char* bad[] = {"<Keyboard>/shift", "<Keyboard>/", "<Keyboard>", "Keyboard/e", "<Mouse>/wheel",
                       "<Joystick>/trigger", "", "<Keyboard>/e ", "<Gamepad>/dpad/upp", "<Keyboard>/<Keyboard>/e"};
  InputAction first("first");
  InputAction second("second");
  // Both actions get each path, so a count of one below shows that the warning is given once for
  // all actions, not once for each.
  for (const char* path : bad) {
    first.addBinding(path);
    second.addBinding(path);  // same path again: no second line
  }
  first.enable();
  second.enable();
  EXPECT_EQ(first.workingBindingCount(), 0);
  for (const char* path : bad) {
    if (*path) {
      EXPECT_EQ(warningsContaining("'" + std::string(path) + "'"), 1u) << path;
    }
  }
  EXPECT_EQ(warningsContaining("''"), 1u);
  // Path case does not matter for the once-only rule either.
  InputAction third("third");
  third.addBinding("<Keyboard>/Shift");
  // The search respects case, so a fresh warning with this spelling would be found. None appears,
  // because the lower-case spelling was already reported.
  EXPECT_EQ(warningsContaining("<Keyboard>/Shift"), 0u);

  // Presses every key from index 1 up, so a bad path that had been matched to some key would show
  // itself here.
  for (int k = 1; k < eng::kKeyCount; ++k) key(static_cast<Key>(k), true);
  Input::mouse().setButton(MouseButton::Left, true);
  Input::mouse().addScroll({3, 3});
  Input::update();
  EXPECT_FALSE(first.isPressed());
  EXPECT_FALSE(first.wasPressedThisFrame());
  EXPECT_EQ(first.readVec2(), glm::vec2(0.0f));
}

TEST_F(InputActionTest, TwoDVectorCompositeNormalises) {
  struct Case {
    std::vector<Key> held;
    glm::vec2 want;
  };
  const float d = 0.70710678f;
  // Opposite keys cancel first and the rest is brought to length 1: W and D give (1, 1), scaled to
  // (d, d), while W, S and D leave (1, 0).
  const Case cases[] = {
      {{}, {0, 0}},
      {{Key::W}, {0, 1}},
      {{Key::S}, {0, -1}},
      {{Key::A}, {-1, 0}},
      {{Key::D}, {1, 0}},
      {{Key::W, Key::D}, {d, d}},
      {{Key::S, Key::A}, {-d, -d}},
      {{Key::W, Key::S}, {0, 0}},
      {{Key::A, Key::D}, {0, 0}},
      {{Key::W, Key::S, Key::D}, {1, 0}},
      {{Key::W, Key::A, Key::S, Key::D}, {0, 0}},
  };
  InputAction move("move", InputAction::Type::Value);
  move.addBinding("<Gamepad>/leftStick");
  move.addCompositeBinding("2DVector")
      .with("Up", "<Keyboard>/w")
      .with("down", "<Keyboard>/s")
      .with("LEFT", "<Keyboard>/a")
      .with("Right", "<Keyboard>/d");
  move.enable();
  // A composite counts as one binding, however many parts it has. The stick counts as well, though
  // no gamepad is connected in this test.
  EXPECT_EQ(move.workingBindingCount(), 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held.size() << " keys, want " << c.want.x << "," << c.want.y);
    // Keys stay down from one case to the next unless they are let go here.
    Input::keyboard().releaseAll();
    for (Key k : c.held) key(k, true);
    Input::update();
    expectVec(move.readVec2(), c.want);
    expectVec(move.readValue<glm::vec2>(), c.want);
    // Read as a float, a two-axis value gives its length, so the direction is lost: S alone reads
    // 1, not -1.
    EXPECT_NEAR(move.readFloat(), glm::length(c.want), 1e-4f);
  }
}

TEST_F(InputActionTest, LargestMagnitudeWinsBetweenStickAndKeys) {
  InputAction move("move", InputAction::Type::Value);
  move.addBinding("<Gamepad>/leftStick");
  move.addCompositeBinding("2DVector").with("Up", "<Keyboard>/w").with("Down", "<Keyboard>/s");
  move.enable();
  Input::gamepad().setConnected(true);
  Input::gamepad().setStick(GamepadStick::Left, {0.525f, 0});  // 0.5 after the dead zone
  Input::update();
  expectVec(move.readVec2(), {0.5f, 0});
  key(Key::S, true);
  Input::update();
  // The keys have length 1 against 0.5 for the stick and replace it. Adding the two would have
  // given (0.5, -1).
  expectVec(move.readVec2(), {0, -1});
  Input::gamepad().setStick(GamepadStick::Left, {0, 0});
  key(Key::S, false);
  Input::update();
  expectVec(move.readVec2(), {0, 0});
}

TEST_F(InputActionTest, ButtonWithSeveralBindingsFollowsTheGroup) {
  InputAction fire("fire");
  fire.addBinding("<Mouse>/leftButton").addBinding("<Keyboard>/space");
  fire.enable();

  Input::mouse().setButton(MouseButton::Left, true);
  Input::update();
  EXPECT_TRUE(fire.wasPressedThisFrame());

  // Space goes down and up while the button stays held: the action never let go.
  key(Key::Space, true);
  Input::update();
  EXPECT_FALSE(fire.wasPressedThisFrame());
  key(Key::Space, false);
  Input::update();
  EXPECT_TRUE(fire.isPressed());
  EXPECT_FALSE(fire.wasPressedThisFrame());
  EXPECT_FALSE(fire.wasReleasedThisFrame());

  // Space goes down an update before the mouse button comes up, so at least one binding is held
  // throughout and the action sees no release.
  key(Key::Space, true);
  Input::update();
  Input::mouse().setButton(MouseButton::Left, false);
  Input::update();
  EXPECT_TRUE(fire.isPressed());
  EXPECT_FALSE(fire.wasReleasedThisFrame());

  key(Key::Space, false);
  Input::update();
  EXPECT_FALSE(fire.isPressed());
  EXPECT_TRUE(fire.wasReleasedThisFrame());
}

TEST_F(InputActionTest, TapWithinOneFrameReachesTheAction) {
  InputAction jump("jump");
  jump.addBinding("<Keyboard>/space");
  jump.enable();
  Input::update();
  key(Key::Space, true);
  key(Key::Space, false);
  Input::update();
  // The key is up again by the time of the update, yet both edges are kept, so a tap shorter than
  // a frame is not lost.
  EXPECT_TRUE(jump.wasPressedThisFrame());
  EXPECT_TRUE(jump.wasReleasedThisFrame());
  EXPECT_FALSE(jump.isPressed());
  Input::update();
  EXPECT_FALSE(jump.wasPressedThisFrame());
  EXPECT_FALSE(jump.wasReleasedThisFrame());
}

TEST_F(InputActionTest, SameAnswerAllFrameAndFromNextFrameWhenCreatedLate) {
  key(Key::E, true);
  Input::update();
  // Created after this frame's update, while E is already down.
  InputAction interact("interact");
  interact.addBinding("<Keyboard>/e");
  interact.enable();
  // The action has not been through an update yet, so it reads as up although the key is down.
  EXPECT_FALSE(interact.isPressed());
  key(Key::E, false);  // fed mid-frame: no effect until the next update
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(interact.isPressed());
    EXPECT_FALSE(interact.wasReleasedThisFrame());
  }
  Input::update();
  for (int i = 0; i < 3; ++i) {
    // The key was down at the last update and is up at this one, so the release is reported even
    // though this action never showed the press.
    EXPECT_TRUE(interact.wasReleasedThisFrame());
    EXPECT_FALSE(interact.wasPressedThisFrame());
  }

  // Created while a key has been held for frames: held, but no press.
  key(Key::H, true);
  Input::update();
  // A second update lets the press edge pass before the action exists.
  Input::update();
  InputAction horn("horn");
  horn.addBinding("<Keyboard>/h");
  horn.enable();
  Input::update();
  EXPECT_TRUE(horn.isPressed());
  EXPECT_FALSE(horn.wasPressedThisFrame());
}

TEST_F(InputActionTest, DisabledActionsReadNothing) {
  InputAction look("look", InputAction::Type::Value);
  look.addBinding("<Mouse>/delta");
  InputAction never("never");
  never.addBinding("<Keyboard>/q");
  Input::mouse().addMotion({3, 4});
  key(Key::Q, true);
  Input::update();
  EXPECT_FALSE(look.enabled());
  EXPECT_EQ(look.readVec2(), glm::vec2(0.0f));
  EXPECT_FALSE(never.isPressed());

  look.enable();
  // Enabling takes effect without another update here, because the action already existed when the
  // motion was taken in.
  EXPECT_EQ(look.readVec2(), glm::vec2(3, 4));
  // The length of (3, 4) is 5.
  EXPECT_FLOAT_EQ(look.readValue<float>(), 5.0f);
  look.disable();
  EXPECT_EQ(look.readVec2(), glm::vec2(0.0f));
  EXPECT_FALSE(look.isPressed());
}

TEST_F(InputActionTest, ScalarAndTriggerValues) {
  InputAction zoom("zoom", InputAction::Type::Value);
  zoom.addBinding("<Mouse>/scroll/y");
  InputAction throttle("throttle", InputAction::Type::Value);
  throttle.addBinding("<Gamepad>/leftTrigger");
  zoom.enable();
  throttle.enable();
  Input::gamepad().setConnected(true);
  Input::gamepad().setTrigger(GamepadTrigger::Left, 0.3f);
  Input::mouse().addScroll({0, -2});
  Input::update();
  // A single axis keeps its sign when read as a float, unlike a two-axis value, and lands in x
  // when read as a vector.
  EXPECT_FLOAT_EQ(zoom.readFloat(), -2.0f);
  EXPECT_EQ(zoom.readVec2(), glm::vec2(-2, 0));
  EXPECT_FLOAT_EQ(throttle.readFloat(), 0.3f);
  // A light pull gives a value without counting as a press.
  EXPECT_FALSE(throttle.isPressed());
  Input::update();
  // Scroll belongs to the update that took it in. With nothing new fed, the value falls back to
  // zero.
  EXPECT_FLOAT_EQ(zoom.readFloat(), 0.0f);
}

TEST_F(InputActionTest, CompositeMistakesAreLoggedAndTheRestStillWorks) {
  InputAction a("steer", InputAction::Type::Value);
  // An unknown composite type still returns something that with() can be called on, so the chain
  // runs on and only the warning tells of it.
  a.addCompositeBinding("3DVector").with("Up", "<Keyboard>/w");
  a.addCompositeBinding("2DVector")
      .with("Forward", "<Keyboard>/w")
      .with("Up", "<Keyboard>/nokey")
      .with("Left", "<Keyboard>/a");
  a.addCompositeBinding("1DAxis").with("Negative", "<Keyboard>/q").with("Positive", "<Keyboard>/e");
  a.enable();
  EXPECT_EQ(warningsContaining("'3DVector'"), 1u);
  EXPECT_EQ(warningsContaining("'Forward'"), 1u);
  EXPECT_EQ(warningsContaining("'<Keyboard>/nokey'"), 1u);
  // The 2DVector works with Left alone, and the 1DAxis is whole. The 3DVector does not count.
  EXPECT_EQ(a.workingBindingCount(), 2);

  key(Key::W, true);
  Input::update();
  // W was named only by the unknown composite and the unknown part, so it moves nothing.
  EXPECT_EQ(a.readVec2(), glm::vec2(0.0f));
  key(Key::A, true);
  Input::update();
  expectVec(a.readVec2(), {-1, 0});
  key(Key::A, false);
  key(Key::Q, true);
  Input::update();
  // The Negative part of the axis pulls the value to -1.
  EXPECT_FLOAT_EQ(a.readFloat(), -1.0f);
}

TEST_F(InputActionTest, MovedAndDestroyedActions) {
  std::vector<InputAction> actions;
  // Names run from 0 to 19 but the digits repeat after ten, so actions 3 and 13 share the key 3.
  for (int i = 0; i < 20; ++i) {  // growth moves the actions around
    actions.emplace_back("a" + std::to_string(i));
    actions.back().addBinding("<Keyboard>/" + std::to_string(i % 10));
    actions.back().enable();
  }
  {
    InputAction temporary("temporary");
    temporary.addBinding("<Keyboard>/1");
  }  // destroyed before the next update: must not be evaluated
  // The binding and the enabled state must go along with the move, since moved is not enabled
  // again before it is read.
  InputAction moved = std::move(actions[3]);
  key(Key::Digit3, true);
  Input::update();
  EXPECT_TRUE(moved.wasPressedThisFrame());
  EXPECT_TRUE(actions[13].wasPressedThisFrame());
  EXPECT_FALSE(actions[3].isPressed());  // moved-from reads nothing
  EXPECT_EQ(actions[3].name(), "");
  actions[3].addBinding("<Keyboard>/3");  // and can be reused
  // The reused action needs its own enable(). Key 3 is still down from above, so the next update
  // finds it held.
  actions[3].enable();
  Input::update();
  EXPECT_TRUE(actions[3].isPressed());

  InputAction empty;
  Input::update();
  EXPECT_FALSE(empty.isPressed());
  EXPECT_EQ(empty.readVec2(), glm::vec2(0.0f));
}

TEST_F(InputActionTest, ResetForgetsActionState) {
  InputAction sprint("sprint");
  sprint.addBinding("<Keyboard>/leftShift");
  sprint.enable();
  key(Key::LeftShift, true);
  Input::update();
  ASSERT_TRUE(sprint.isPressed());
  // The reset clears the action's reading at once, without an update, but leaves its binding and
  // enabled state alone.
  Input::reset();
  EXPECT_FALSE(sprint.isPressed());
  EXPECT_TRUE(sprint.enabled());
  // The devices were reset too, so the key has to be fed again, and it counts as a new press.
  key(Key::LeftShift, true);
  Input::update();
  EXPECT_TRUE(sprint.wasPressedThisFrame());
}

TEST(ControlPaths, EveryListedPathResolves) {
  const auto& paths = Input::controlPaths();
  // Whatever the list offers must be accepted as a path; the loop below checks the other way, that
  // well-used paths are listed.
  for (const auto& p : paths) EXPECT_TRUE(Input::isControlPath(p)) << p;
  for (const char* want : {"<Keyboard>/e", "<Keyboard>/leftShift", "<Keyboard>/1", "<Mouse>/leftButton",
                           "<Mouse>/rightButton", "<Mouse>/delta", "<Mouse>/scroll", "<Mouse>/scroll/y",
                           "<Mouse>/position", "<Gamepad>/leftStick", "<Gamepad>/rightStick",
                           "<Gamepad>/buttonSouth", "<Gamepad>/dpad/up", "<Gamepad>/leftTrigger",
                           "<Gamepad>/select", "<Gamepad>/rightStickPress"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), want), paths.end()) << want;
  // Passing true adds the alias spellings, which must work in a path as well.
  for (const auto& name : eng::Keyboard::controlNames(true))
    EXPECT_TRUE(Input::isControlPath("<Keyboard>/" + name)) << name;
  EXPECT_FALSE(Input::isControlPath("<Keyboard>/shift"));
}

}  // namespace
