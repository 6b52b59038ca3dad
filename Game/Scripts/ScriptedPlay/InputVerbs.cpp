// The input commands: keys, mouse, wheel, gamepad, touches and the widgets named by object.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "Game/Scripts/ScriptedPlay/RunnerParts.h"
#include "Game/Scripts/ScriptedPlay/ScriptWords.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

namespace ScriptedPlay {

namespace {

// Any other word gives the left button. ParseMouse lets only left, right and middle through, so in
// runMouse the fallback stands for "left".
eng::MouseButton mouseButton(const std::string& s) {
  if (s == "right") return eng::MouseButton::Right;
  if (s == "middle") return eng::MouseButton::Middle;
  return eng::MouseButton::Left;
}

std::optional<eng::GamepadButton> gamepadButton(const std::string& name) {
  auto lower = [](std::string_view v) {
    std::string s(v);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
  };
  // Compares each button's control name without regard to case, so the spelling in a script need
  // not match the engine's capitals. The loop relies on the enum running from 0 up to Count
  // without gaps.
  for (int i = 0; i < int(eng::GamepadButton::Count); ++i) {
    auto b = eng::GamepadButton(i);
    if (lower(eng::Gamepad::controlName(b)) == lower(name)) return b;
  }
  return std::nullopt;
}

// A key going down reaches the field being edited too, as the window host forwards it
// (backspace, Enter, Escape).
void keyDown(const std::string& name) {
  eng::Input::keyboard().setKey(name, true);
  eng::Ui::keyDown(eng::Keyboard::keyIdFromName(name));
}

}  // namespace

// Only the hold time is stored here. runKey takes the action and the key from c.args, where they
// sit one place lower than in the words: word 1 is args[0].
void ParseKey(Command& c, const Words& w) {
  const std::string& how = ReadWord(w, 1, "key action (down, up, tap, hold)");
  OneOf(how, {"down", "up", "tap", "hold"}, "key action");
  const std::string& key = ReadWord(w, 2, "key name");
  if (!eng::Keyboard::isControlName(key)) throw LineError{"unknown key '" + key + "'"};
  if (how == "hold") {
    // The seconds are read for hold alone; the other actions reject a fourth word through NoMore.
    c.numbers = {ReadNumber(w, 3, "hold seconds", 0, 1e7)};
    NoMore(w, 4);
  } else {
    NoMore(w, 3);
  }
}

RunResult ScriptRunner::runKey(const Command& c) {
  const std::string& how = c.args[0];
  const std::string& key = c.args[1];
  auto& kb = eng::Input::keyboard();
  if (how == "down") keyDown(key);
  else if (how == "up") kb.setKey(key, false);
  else if (how == "tap") {
    keyDown(key);
    // The frame between press and release lets the game run once with the key down; without it
    // both changes would fall between the same two frames.
    frame();
    kb.setKey(key, false);
  } else if (how == "hold") {
    keyDown(key);
    RunResult fail;
    // Time passes with the key held. If the stepping cannot finish, it has put the reason in fail,
    // which becomes this command's result.
    if (!stepGameSeconds(value(c.numbers[0]), c, fail)) return fail;
    kb.setKey(key, false);
  }
  return {};
}

void ParseMouse(Command& c, const Words& w) {
  const std::string& how = ReadWord(w, 1, "mouse action (move, to, down, up, click)");
  OneOf(how, {"move", "to", "down", "up", "click"}, "mouse action");
  if (how == "move" || how == "to") {
    // The same two numbers mean different things in runMouse: for move they are added as motion,
    // for to they are the position itself.
    c.numbers = {ReadNumber(w, 2, "x"), ReadNumber(w, 3, "y")};
    NoMore(w, 4);
  } else {
    OneOf(ReadWord(w, 2, "mouse button"), {"left", "right", "middle"}, "mouse button");
    NoMore(w, 3);
  }
}

RunResult ScriptRunner::runMouse(const Command& c) {
  const auto& a = c.args;
  auto& m = eng::Input::mouse();
  if (a[0] == "move") m.addMotion({float(value(c.numbers[0])), float(value(c.numbers[1]))});
  else if (a[0] == "to") m.moveTo({float(value(c.numbers[0])), float(value(c.numbers[1]))});
  else if (a[0] == "down") m.setButton(mouseButton(a[1]), true);
  else if (a[0] == "up") m.setButton(mouseButton(a[1]), false);
  else if (a[0] == "click") {
    m.setButton(mouseButton(a[1]), true);
    // As with a key tap, one frame has to see the button down before it goes up.
    frame();
    m.setButton(mouseButton(a[1]), false);
  }
  return {};
}

void ParseWheel(Command& c, const Words& w) {
  c.numbers = {ReadNumber(w, 1, "wheel notches")};
  NoMore(w, 2);
}

RunResult ScriptRunner::runWheel(const Command& c) {
  eng::Input::mouse().addScroll({0.0f, float(value(c.numbers[0]))});
  return {};
}

void ParseGamepad(Command& c, const Words& w) {
  const std::string& what = ReadWord(w, 1, "gamepad control (stick, button, trigger)");
  OneOf(what, {"stick", "button", "trigger"}, "gamepad control");
  if (what == "stick") {
    OneOf(ReadWord(w, 2, "stick"), {"left", "right"}, "stick");
    c.numbers = {ReadNumber(w, 3, "x"), ReadNumber(w, 4, "y")};
    NoMore(w, 5);
  } else if (what == "trigger") {
    OneOf(ReadWord(w, 2, "trigger"), {"left", "right"}, "trigger");
    c.numbers = {ReadNumber(w, 3, "trigger value")};
    NoMore(w, 4);
  } else {
    const std::string& name = ReadWord(w, 2, "gamepad button");
    // Checked as a control path while parsing, so a misspelt button is reported as a line error
    // and not in the middle of a run.
    if (!eng::Input::isControlPath("<Gamepad>/" + name)) throw LineError{"unknown gamepad button '" + name + "'"};
    OneOf(ReadWord(w, 3, "button action (down, up, tap)"), {"down", "up", "tap"}, "button action");
    NoMore(w, 4);
  }
}

RunResult ScriptRunner::runGamepad(const Command& c) {
  const auto& a = c.args;
  auto& g = eng::Input::gamepad();
  // Connects the pad before any control is set, so a script needs no separate step for it. Nothing
  // here disconnects it again, so the pad stays present after the command.
  g.setConnected(true);
  if (a[0] == "stick")
    g.setStick(a[1] == "right" ? eng::GamepadStick::Right : eng::GamepadStick::Left,
               {float(value(c.numbers[0])), float(value(c.numbers[1]))});
  else if (a[0] == "trigger")
    g.setTrigger(a[1] == "right" ? eng::GamepadTrigger::Right : eng::GamepadTrigger::Left, float(value(c.numbers[0])));
  else if (auto b = gamepadButton(a[1])) {
    // A tap needs a frame between its two changes; down and up only set the state and leave the
    // stepping to others.
    if (a[2] == "tap") {
      g.setButton(*b, true);
      frame();
      g.setButton(*b, false);
    } else {
      g.setButton(*b, a[2] == "down");
    }
  }
  return {};
}

void ParseTouch(Command& c, const Words& w) {
  OneOf(ReadWord(w, 1, "touch action (down, move, up)"), {"down", "move", "up"}, "touch action");
  // The bounds given for the id match the int that runTouch casts it to.
  c.numbers = {ReadNumber(w, 2, "touch id", 0, INT_MAX, true), ReadNumber(w, 3, "x"), ReadNumber(w, 4, "y")};
  NoMore(w, 5);
}

RunResult ScriptRunner::runTouch(const Command& c) {
  auto& t = eng::Input::touchscreen();
  int id = int(value(c.numbers[0]));
  glm::vec2 p{float(value(c.numbers[1])), float(value(c.numbers[2]))};
  if (c.args[0] == "down") t.touchDown(id, p);
  else if (c.args[0] == "move") t.touchMove(id, p);
  else t.touchUp(id, p);
  return {};
}

void ParseWidget(Command& c, const Words& w) {
  c.words = {ReadValueWord(w, 1, "object name")};
  NoMore(w, 2);
}

void ParseDrag(Command& c, const Words& w) {
  c.words = {ReadValueWord(w, 1, "slider name")};
  if (!w.plain(2, "to")) throw LineError{"expected 'drag NAME to VALUE'"};
  // The slider's own limits are known only when the command runs, so any finite value passes here
  // and runDrag checks it against the live widget.
  c.numbers = {ReadNumber(w, 3, "slider value", -DBL_MAX, DBL_MAX)};
  NoMore(w, 4);
}

void ParseSelect(Command& c, const Words& w) {
  c.words = {ReadValueWord(w, 1, "drop-down name")};
  // The lower bound matters: runSelect tests the index only against the number of options, not for
  // being negative.
  c.numbers = {ReadNumber(w, 2, "option index", 0, 1e6, true)};
  NoMore(w, 3);
}

void ParseType(Command& c, const Words& w) {
  c.words = {ReadValueWord(w, 1, "text to type")};
  NoMore(w, 2);
}

// Returns the object and leaves fail alone, or returns null with the reason in fail, so callers
// can pass fail straight on. The unknownName test must stay first, because the object looked up
// after it is used at once.
eng::Object* ScriptRunner::shownWidget(const Command& c, const std::string& name, RunResult& fail) const {
  if (auto bad = unknownName(c, name)) {
    fail = *bad;
    return nullptr;
  }
  eng::Object* o = FindLiveObject(name);
  // Being active itself is not enough: activeInHierarchy also rules out a widget whose parent
  // panel is hidden.
  if (!o->getComponent<eng::RectTransform>() || !o->activeInHierarchy()) {
    fail = Failure(c, "no widget named '" + name + "' is shown");
    return nullptr;
  }
  return o;
}

// Finds the lowest id from 100 up that neither the touchscreen nor the UI holds. With 100 kept
// down by a press, a drag gets 101, so the two fingers do not disturb each other.
int ScriptRunner::freeTouchId() const {
  auto& touches = eng::Input::touchscreen();
  int id = 100;  // clear of the ids scripts use for their own touches
  while (touches.touch(id) || eng::Ui::isPointerDown(id)) ++id;
  return id;
}

RunResult ScriptRunner::runTap(const Command& c) {
  std::string name = text(c.words[0]);
  if (auto bad = unknownName(c, name)) return *bad;
  // The tap is handed to the UI by name, without a finger on the touchscreen and without stepping
  // a frame; runPress does both.
  if (!eng::Ui::tap(name)) return Failure(c, "'" + name + "' is not a shown widget that can take a tap");
  return {};
}

RunResult ScriptRunner::runClick(const Command& c) {
  std::string name = text(c.words[0]);
  if (auto bad = unknownName(c, name)) return *bad;
  if (!eng::Ui::click(name)) return Failure(c, "'" + name + "' is not a shown widget that can take a click");
  return {};
}

RunResult ScriptRunner::runPress(const Command& c) {
  std::string name = text(c.words[0]);
  RunResult fail;
  eng::Object* o = shownWidget(c, name, fail);
  if (!o) return fail;
  // A second press would overwrite the stored id, and runRelease could then no longer find the
  // first finger to lift it.
  if (pressed_.count(name)) return Failure(c, "'" + name + "' is already pressed");
  int id = freeTouchId();
  eng::Input::touchscreen().touchDown(id, o->getComponent<eng::RectTransform>()->screenCenter());
  // The finger outlives this command. The map from name to id is the link by which a later release
  // finds it.
  pressed_[name] = id;
  frame();
  return {};
}

RunResult ScriptRunner::runRelease(const Command& c) {
  std::string name = text(c.words[0]);
  auto& touches = eng::Input::touchscreen();
  // Found by the name given to press, with no look at the object itself, so shownWidget is not
  // asked here.
  auto it = pressed_.find(name);
  if (it == pressed_.end()) return Failure(c, "'" + name + "' is not pressed (press it first)");
  // Lifted where it went down, even if the widget has gone meanwhile.
  touches.touchUp(it->second, touches.touch(it->second) ? touches.touch(it->second)->position : glm::vec2(0.0f));
  // Forgetting the name allows the same widget to be pressed again.
  pressed_.erase(it);
  frame();
  return {};
}

// Sets a slider with a simulated finger: work out where the value lies on the widget, move there
// in steps, correct by the error that is left, then lift and check the result. The slider's value
// is never written directly, so the drag passes through the UI's own handling.
RunResult ScriptRunner::runDrag(const Command& c) {
  std::string name = text(c.words[0]);
  RunResult fail;
  eng::Object* o = shownWidget(c, name, fail);
  if (!o) return fail;
  auto* rt = o->getComponent<eng::RectTransform>();
  auto* slider = o->getComponent<eng::Slider>();
  if (!slider) return Failure(c, "'" + name + "' is not a slider");
  double want = value(c.numbers[0]);
  float lo = slider->minValue(), hi = slider->maxValue();
  // Takes the smaller and larger limit explicitly, so a slider whose minimum is above its maximum
  // is still checked properly.
  if (want < std::min(lo, hi) || want > std::max(lo, hi))
    return Failure(c, "'" + name + "' goes from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not to " + std::to_string(want));
  // A finger pressed on the slider and moved along it to the place of the value.
  eng::Rect r = rt->screenRect();
  // The value's share of the range: on a slider from 0 to 10, a wanted 2.5 gives 0.25. Equal
  // limits would divide by zero, so they give 0.
  float t = hi == lo ? 0.0f : float((want - lo) / (hi - lo));
  auto dir = slider->direction();
  bool reversed = dir == eng::Slider::Direction::RightToLeft || dir == eng::Slider::Direction::TopToBottom;
  // Reversed directions measure from the other end, so the 0.25 becomes 0.75.
  if (reversed) t = 1.0f - t;
  bool vertical = dir == eng::Slider::Direction::BottomToTop || dir == eng::Slider::Direction::TopToBottom;
  // The share runs along the slider's direction and the other coordinate stays at the middle. A
  // horizontal rect at x 100 with width 200 and a share of 0.75 puts the finger at x 250.
  glm::vec2 to = vertical ? glm::vec2{r.x + r.width * 0.5f, r.y + r.height * t} : glm::vec2{r.x + r.width * t, r.y + r.height * 0.5f};
  glm::vec2 from = rt->screenCenter();
  auto& touches = eng::Input::touchscreen();
  int id = freeTouchId();
  touches.touchDown(id, from);
  frame();
  // Four equal moves with a frame after each, so the UI sees a drag passing through 25, 50, 75 and
  // 100 percent of the way and not a single jump.
  for (int i = 1; i <= 4; ++i) {
    touches.touchMove(id, from + (to - from) * (float(i) / 4.0f));
    frame();
  }
  // The handle's travel can be shorter than the widget (padding, a grabbed handle): move the
  // finger on by what is still missing, as a player would.
  glm::vec2 axis = vertical ? glm::vec2{0, r.height} : glm::vec2{r.width, 0};
  // Makes the axis point to where the value grows, so a positive error below moves the finger the
  // right way in every direction.
  if (reversed) axis = -axis;
  // Ends as soon as the value matches, or after 8 tries for a slider that cannot reach it. The
  // test for equal limits also guards the division inside.
  for (int i = 0; i < 8 && hi != lo && std::abs(slider->value() - want) > 1e-6; ++i) {
    // Turns the missing value into distance: with a range of 10, a width of 200, a value of 2.3
    // and 2.5 wanted, the finger goes 4 further. The steps add up in to, which may leave the
    // widget's rect.
    to += axis * float((want - slider->value()) / (hi - lo));
    touches.touchMove(id, to);
    frame();
  }
  touches.touchUp(id, to);
  frame();
  // The value that one unit of the widget's length stands for, since a finger cannot be expected
  // to do better: 10 over 200 gives 0.05. The floor of 1 keeps a very thin or empty rect from
  // blowing this up.
  double step = std::abs(hi - lo) / std::max(1.0f, vertical ? r.height : r.width);
  if (std::abs(slider->value() - want) > step + 1e-4)
    return Failure(c, "dragged '" + name + "' to " + std::to_string(slider->value()) + ", not " + std::to_string(want));
  return {};
}

// Chooses an option as a player does, by opening the list and tapping the entry, then reads the
// value back to see that it took.
RunResult ScriptRunner::runSelect(const Command& c) {
  std::string name = text(c.words[0]);
  RunResult fail;
  eng::Object* o = shownWidget(c, name, fail);
  if (!o) return fail;
  auto* drop = o->getComponent<eng::Dropdown>();
  if (!drop) return Failure(c, "'" + name + "' is not a drop-down");
  int k = int(value(c.numbers[0]));
  // Options count from 0, so a list of three accepts 0 to 2.
  if (k >= int(drop->options.size()))
    return Failure(c, "'" + name + "' has " + std::to_string(drop->options.size()) + " options, no option " + std::to_string(k));
  if (!eng::Ui::tap(name)) return Failure(c, "'" + name + "' did not take the tap");
  // The entry tapped next belongs to the open list, so the tap that opens it gets a frame to take
  // effect.
  frame();
  // The entries are found by object name: option 2 of "Quality" is "Quality_Item_2".
  std::string item = name + "_Item_" + std::to_string(k);
  if (!eng::Ui::tap(item)) return Failure(c, "the open list of '" + name + "' shows no '" + item + "'");
  frame();
  if (drop->value() != k) return Failure(c, "'" + name + "' holds option " + std::to_string(drop->value()) + ", not " + std::to_string(k));
  return {};
}

RunResult ScriptRunner::runType(const Command& c) {
  if (!eng::Ui::focused()) return Failure(c, "no input field is being edited (tap one first)");
  // Runs of text arrive as the host's text input does; each \b is the backspace key.
  std::string typed = text(c.words[0]);
  size_t start = 0;
  // Runs one place past the end so that the last run of text is sent too. For ab, a backspace and
  // c, the field gets "ab", the Backspace key, then "c".
  for (size_t i = 0; i <= typed.size(); ++i) {
    if (i < typed.size() && typed[i] != '\b') continue;
    if (i > start) eng::Ui::textInput(std::string_view(typed).substr(start, i - start));
    // At the end position there is no character, so no backspace is sent for it.
    if (i < typed.size()) eng::Ui::keyDown(eng::Key::Backspace);
    start = i + 1;
  }
  // Sent after any text, even an empty one, so typing nothing still confirms the field.
  eng::Ui::keyDown(eng::Key::Enter);
  frame();
  return {};
}

RunResult ScriptRunner::runClear(const Command& c) {
  std::string name = text(c.words[0]);
  RunResult fail;
  eng::Object* o = shownWidget(c, name, fail);
  if (!o) return fail;
  auto* field = o->getComponent<eng::InputField>();
  if (!field) return Failure(c, "'" + name + "' is not an input field");
  // As a player empties it: a tap to edit it, then backspace until nothing is left. The field
  // stays in edit, so a `type` can follow.
  if (!field->isFocused() && !eng::Ui::tap(name)) return Failure(c, "'" + name + "' did not take the tap");
  // The UI may accept the tap without the field going into edit, and the backspaces below would
  // then not reach it.
  if (!field->isFocused()) return Failure(c, "'" + name + "' did not start editing (is it interactable?)");
  // The length at the start limits the number of backspaces, so a field that ignores them ends the
  // loop instead of hanging the run; the check after the frame then reports what is left.
  for (size_t guard = field->text().size(); !field->text().empty() && guard > 0; --guard) eng::Ui::keyDown(eng::Key::Backspace);
  frame();
  if (!field->text().empty()) return Failure(c, "'" + name + "' still holds \"" + field->text() + "\"");
  return {};
}

}  // namespace ScriptedPlay
