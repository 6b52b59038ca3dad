/*
 * Checks the keyboard in two parts: the mapping between keys and their names, and the edges seen
 * when keys change between frames. The name tests need no device state and call static functions.
 * The edge tests feed setKey(), which stays invisible until Input::update() turns all that was fed
 * since the last update into one held state and a pressed and a released edge.
 */
#include <set>
#include <string>
#include <vector>

#include "InputFixture.h"

using eng::Input;
using eng::Key;
using eng::Keyboard;

namespace {

// The name is what a caller may write, the control is the one spelling the key gives back, and the
// display is the text for people.
struct NameCase {
  const char* name;
  Key key;
  const char* control;
  const char* display;
};

TEST(KeyboardNames, LookupIsCaseInsensitiveAndRoundTrips) {
  const NameCase cases[] = {
      {"e", Key::E, "e", "E"},
      {"E", Key::E, "e", "E"},
      {"z", Key::Z, "z", "Z"},
      {"1", Key::Digit1, "1", "1"},
      {"digit1", Key::Digit1, "1", "1"},
      {"Digit0", Key::Digit0, "0", "0"},
      {"space", Key::Space, "space", "Space"},
      {"Escape", Key::Escape, "escape", "Escape"},
      {"leftShift", Key::LeftShift, "leftShift", "Left Shift"},
      {"LEFTSHIFT", Key::LeftShift, "leftShift", "Left Shift"},
      {"rightCtrl", Key::RightCtrl, "rightCtrl", "Right Ctrl"},
      {"upArrow", Key::UpArrow, "upArrow", "Up Arrow"},
      {"f12", Key::F12, "f12", "F12"},
      {"backquote", Key::Backquote, "backquote", "`"},
      {"backslash", Key::Backslash, "backslash", "\\"},
      {"pageDown", Key::PageDown, "pageDown", "Page Down"},
      {"delete", Key::Delete, "delete", "Delete"},
      {"numpad7", Key::Numpad7, "numpad7", "Numpad 7"},
      {"numpadEnter", Key::NumpadEnter, "numpadEnter", "Numpad Enter"},
  };
  // Several names may lead to one key, but the way back gives a single spelling: digit1 finds
  // Digit1, whose control name is 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Keyboard::isControlName(c.name));
    EXPECT_EQ(Keyboard::keyIdFromName(c.name), c.key);
    EXPECT_EQ(Keyboard::controlName(c.key), c.control);
    EXPECT_EQ(Keyboard::displayName(c.key), c.display);
  }
}

TEST(KeyboardNames, UnknownNamesAreNoKey) {
  // Names must match whole apart from case. Spaces are not trimmed, and a full binding path is not
  // a key name.
  for (const char* name : {"", " e", "e ", "shift", "LeftShiftt", "f13", "numpad10", "<Keyboard>/e", "digit"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Keyboard::isControlName(name));
    EXPECT_EQ(Keyboard::keyIdFromName(name), Key::None);
  }
  EXPECT_EQ(Keyboard::controlName(Key::None), "");
  EXPECT_EQ(Keyboard::displayName(static_cast<Key>(9999)), "");
}

TEST(KeyboardNames, EveryKeyHasUniqueNamesThatRoundTrip) {
  auto names = Keyboard::controlNames();
  // Key::None is counted in kKeyCount but has no name to list, hence one less.
  ASSERT_EQ(names.size(), size_t(eng::kKeyCount - 1));
  std::set<std::string> unique(names.begin(), names.end());
  // A set drops duplicates, so equal sizes mean that no two keys share a control name.
  EXPECT_EQ(unique.size(), names.size());
  for (const auto& n : names) {
    Key k = Keyboard::keyIdFromName(n);
    ASSERT_NE(k, Key::None) << n;
    EXPECT_EQ(Keyboard::controlName(k), n);
    EXPECT_FALSE(Keyboard::displayName(k).empty()) << n;
    // The capitalised form scene settings use must lead back to the same key.
    EXPECT_EQ(Keyboard::keyIdFromName(Keyboard::codeName(k)), k) << n;
  }
  EXPECT_EQ(Keyboard::codeName(Key::LeftShift), "LeftShift");
  EXPECT_EQ(Keyboard::codeName(Key::E), "E");
  auto withAliases = Keyboard::controlNames(true);
  // Aliases come on top of the one name per key, and each has to be accepted on lookup.
  EXPECT_EQ(withAliases.size(), names.size() + 10);
  for (const auto& n : withAliases) EXPECT_TRUE(Keyboard::isControlName(n)) << n;
}

// Events fed between frames, as (key down?) in order; "|" in the script is an update().
struct EdgeCase {
  const char* what;
  std::vector<int> script;  // 1 down, 0 up, -1 update
  bool held, pressed, released;
};

class KeyboardEdges : public InputTest {};

TEST_F(KeyboardEdges, TransitionsBetweenFramesAreAllSeen) {
  const EdgeCase cases[] = {
      {"press", {1, -1}, true, true, false},
      {"held next frame", {1, -1, -1}, true, false, false},
      {"release", {1, -1, 0, -1}, false, false, true},
      {"tap within one frame", {1, 0, -1}, false, true, true},
      {"tap is gone next frame", {1, 0, -1, -1}, false, false, false},
      {"release and press again while held", {1, -1, 0, 1, -1}, true, true, true},
      {"auto-repeat is no new press", {1, -1, 1, 1, -1}, true, false, false},
      {"double tap in one frame", {1, 0, 1, 0, -1}, false, true, true},
      {"release of a key never down", {0, -1}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each script starts with the key up and no edges left over.
    Input::reset();
    // For {1, -1, 0, 1, -1} the key is held after the first update, then goes up and down before
    // the second. It ends held, with both edges set.
    for (int step : c.script) {
      if (step < 0) Input::update();
      else Input::keyboard().setKey(Key::Space, step == 1);
    }
    const auto& kb = Input::keyboard();
    EXPECT_EQ(kb.isPressed(Key::Space), c.held);
    EXPECT_EQ(kb.wasPressedThisFrame(Key::Space), c.pressed);
    EXPECT_EQ(kb.wasReleasedThisFrame(Key::Space), c.released);
  }
}

TEST_F(KeyboardEdges, FeedingMidFrameShowsOnlyFromNextUpdate) {
  auto& kb = Input::keyboard();
  Input::update();
  // Feeding by name ignores case and returns whether the name is known.
  EXPECT_TRUE(kb.setKey("W", true));
  EXPECT_FALSE(kb.isPressed("w"));
  Input::update();
  EXPECT_TRUE(kb.isPressed("w"));
  EXPECT_TRUE(kb.wasPressedThisFrame(Key::W));
  EXPECT_FALSE(kb.setKey("nokey", true));
  EXPECT_FALSE(kb.isPressed("nokey"));
  kb.setKey(static_cast<Key>(5000), true);  // out of range: ignored
  // Letting go of all keys waits for the update like any other feed, and then gives W a normal
  // release edge.
  kb.releaseAll();
  Input::update();
  EXPECT_TRUE(kb.wasReleasedThisFrame(Key::W));
}

}  // namespace
