/*
 * Turns key names into Key values and back, and holds one button state per key. Both directions
 * rest on a single table laid out in enum order: an index into it gives a key's texts, and a map
 * built from it finds the key for a name. Key events reach the stored states through setKey and
 * releaseAll, and latch passes the frame step on to them. Key::None and out-of-range values are
 * ignored, or answered with empty text and a released state.
 */
#include "engine/input/Keyboard.h"

#include <unordered_map>

#include "engine/input/Names.h"

namespace eng {
namespace {

struct KeyName {
  const char* control;
  const char* display;
};

// In the order of Key, starting after None.
constexpr KeyName kKeyNames[] = {
    {"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"}, {"g", "G"},
    {"h", "H"}, {"i", "I"}, {"j", "J"}, {"k", "K"}, {"l", "L"}, {"m", "M"}, {"n", "N"},
    {"o", "O"}, {"p", "P"}, {"q", "Q"}, {"r", "R"}, {"s", "S"}, {"t", "T"}, {"u", "U"},
    {"v", "V"}, {"w", "W"}, {"x", "X"}, {"y", "Y"}, {"z", "Z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
    {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"},
    {"space", "Space"}, {"enter", "Enter"}, {"escape", "Escape"}, {"tab", "Tab"},
    {"backspace", "Backspace"},
    {"leftShift", "Left Shift"}, {"rightShift", "Right Shift"},
    {"leftCtrl", "Left Ctrl"}, {"rightCtrl", "Right Ctrl"},
    {"leftAlt", "Left Alt"}, {"rightAlt", "Right Alt"},
    {"upArrow", "Up Arrow"}, {"downArrow", "Down Arrow"},
    {"leftArrow", "Left Arrow"}, {"rightArrow", "Right Arrow"},
    {"f1", "F1"}, {"f2", "F2"}, {"f3", "F3"}, {"f4", "F4"}, {"f5", "F5"}, {"f6", "F6"},
    {"f7", "F7"}, {"f8", "F8"}, {"f9", "F9"}, {"f10", "F10"}, {"f11", "F11"}, {"f12", "F12"},
    {"minus", "-"}, {"equals", "="}, {"comma", ","}, {"period", "."}, {"slash", "/"},
    {"semicolon", ";"}, {"quote", "'"}, {"backquote", "`"},
    {"leftBracket", "["}, {"rightBracket", "]"}, {"backslash", "\\"},
    {"home", "Home"}, {"end", "End"}, {"pageUp", "Page Up"}, {"pageDown", "Page Down"},
    {"insert", "Insert"}, {"delete", "Delete"}, {"capsLock", "Caps Lock"},
    {"numpad0", "Numpad 0"}, {"numpad1", "Numpad 1"}, {"numpad2", "Numpad 2"},
    {"numpad3", "Numpad 3"}, {"numpad4", "Numpad 4"}, {"numpad5", "Numpad 5"},
    {"numpad6", "Numpad 6"}, {"numpad7", "Numpad 7"}, {"numpad8", "Numpad 8"},
    {"numpad9", "Numpad 9"},
    {"numpadEnter", "Numpad Enter"}, {"numpadPlus", "Numpad +"}, {"numpadMinus", "Numpad -"},
    {"numpadMultiply", "Numpad *"}, {"numpadDivide", "Numpad /"}, {"numpadPeriod", "Numpad ."},
};
// Catches a missing or extra row, but not two swapped rows: a new key must take the same place
// here as in the enum.
static_assert(std::size(kKeyNames) == kKeyCount - 1, "one name per key");

// Guards the array accesses below: None is 0 and would give row -1 in the name table, and Count is
// one past the last state.
bool validKey(Key key) { return key > Key::None && key < Key::Count; }
int index(Key key) { return static_cast<int>(key); }

// Built on first use, then shared. Names are stored in lower case ("leftShift" as "leftshift"), so
// a query must be lowercased too.
const std::unordered_map<std::string, Key>& lookup() {
  static const auto table = [] {
    std::unordered_map<std::string, Key> t;
    for (int i = 1; i < kKeyCount; ++i) t.emplace(toLowerAscii(kKeyNames[i - 1].control), Key(i));
    // Relies on the ten digit keys being consecutive in the enum: "digit7" becomes Digit0 + 7, the
    // same key as "7".
    for (int d = 0; d <= 9; ++d) t.emplace("digit" + std::to_string(d), Key(index(Key::Digit0) + d));
    return t;
  }();
  return table;
}

// state() returns a reference, so invalid keys need an object that outlives the call.
const ButtonState kReleased{};

}  // namespace

Key Keyboard::keyIdFromName(std::string_view name) {
  const auto& t = lookup();
  auto it = t.find(toLowerAscii(name));
  return it == t.end() ? Key::None : it->second;
}

bool Keyboard::isControlName(std::string_view name) { return keyIdFromName(name) != Key::None; }

std::string_view Keyboard::controlName(Key key) {
  return validKey(key) ? kKeyNames[index(key) - 1].control : "";
}

std::string_view Keyboard::displayName(Key key) {
  return validKey(key) ? kKeyNames[index(key) - 1].display : "";
}

std::string Keyboard::codeName(Key key) {
  std::string name(controlName(key));
  // "leftShift" becomes "LeftShift"; "1" and the empty name of an invalid key stay as they are.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

std::vector<std::string> Keyboard::controlNames(bool withAliases) {
  std::vector<std::string> names;
  for (int i = 1; i < kKeyCount; ++i) names.emplace_back(kKeyNames[i - 1].control);
  if (withAliases)
    for (int d = 0; d <= 9; ++d) names.push_back("digit" + std::to_string(d));
  return names;
}

void Keyboard::setKey(Key key, bool down) {
  if (validKey(key)) keys_[index(key)].set(down);
}

bool Keyboard::setKey(std::string_view name, bool down) {
  Key key = keyIdFromName(name);
  // An unknown name arrives here as Key::None, which the other overload ignores.
  setKey(key, down);
  return key != Key::None;
}

void Keyboard::releaseAll() {
  for (auto& k : keys_) k.set(false);
}

const ButtonState& Keyboard::state(Key key) const {
  return validKey(key) ? keys_[index(key)] : kReleased;
}

void Keyboard::latch() {
  for (auto& k : keys_) k.latch();
}

void Keyboard::clear() {
  for (auto& k : keys_) k.clear();
}

}  // namespace eng
