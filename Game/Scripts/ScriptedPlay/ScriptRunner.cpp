/*
 * Carries out a parsed script on the running game. run() hands the commands to runList, which has
 * execute() do them in order; a `repeat` comes back to runList with its body. Input goes to the
 * engine's devices, and frame() is the one place that steps the host, so waits, input and tracked
 * names all advance through it. Failures of a command travel as a RunResult with code 1, which
 * `try` can absorb; an interruption or failed frame check is thrown and ends the run in
 * runCommands. Kept names, tracks and pressed fingers outlast a command.
 */
#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"
#include "Game/Scripts/ScriptedPlay/StateQuery.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"

namespace ScriptedPlay {

std::function<bool(const std::string&)> ScriptRunner::tapHandler;
std::function<bool(const std::string&)> ScriptRunner::clickHandler;
std::function<void(const std::string&)> ScriptRunner::schemeHandler;

namespace {

// Thrown from frame() so that every nested wait ends at once. runList does not catch it, so `try`
// cannot swallow it.
struct Interrupted {};
struct FrameFailure {
  std::string message;
};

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
  for (int i = 0; i < int(eng::GamepadButton::Count); ++i) {
    auto b = eng::GamepadButton(i);
    if (lower(eng::Gamepad::controlName(b)) == lower(name)) return b;
  }
  return std::nullopt;
}

RunResult failure(const Command& c, const std::string& m) { return {1, "line " + std::to_string(c.line) + ": " + m}; }

// The point a {…} word holds (three numbers), for `place … at {…}` and `aim at {…}`.
std::optional<glm::vec3> pointOf(const Value& v) {
  if (!v || !v->is_array() || v->size() != 3) return std::nullopt;
  for (const Json& c : *v)
    if (!c.is_number()) return std::nullopt;
  return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

// The verbs whose first word names a widget of the scene.
bool namesWidget(const std::string& verb) {
  return verb == "tap" || verb == "click" || verb == "press" || verb == "release" || verb == "drag" || verb == "select";
}

eng::Object* findObject(const std::string& name) {
  eng::Object* o = eng::World::current().find(name);
  return o && !o->isDestroying() ? o : nullptr;
}

}  // namespace

void WriteStore(const StoreValue& v) {
  auto& store = eng::Store::global();
  if (v.type == "int") store.setInt(v.key, v.intValue);
  else if (v.type == "float") store.setFloat(v.key, v.floatValue);
  else if (v.type == "string") store.setString(v.key, v.value);
  else store.deleteKey(v.key);
}

ScriptRunner::ScriptRunner(const Script& script, ScriptHost& host, std::ostream& out)
    : script_(script), host_(&host), out_(out) {}

// Finds misspelt widget names without running anything. It looks at top-level lines with a
// written-out name; names in {…} and in `repeat` bodies are resolved only when they run.
std::optional<std::string> ScriptRunner::validateNames() const {
  std::set<std::string> names;
  for (auto& o : eng::App::current().world().objects()) names.insert(o->name());
  // Up to the first load: later scenes have other objects.
  for (const auto& c : script_.commands) {
    if (c.verb == "load" || c.verb == "relaunch") break;
    if (namesWidget(c.verb) && !c.words.empty() && !c.words[0].expr && !names.count(c.words[0].text))
      return "line " + std::to_string(c.line) + ": unknown object name '" + c.words[0].text + "'";
  }
  return std::nullopt;
}

Json ScriptRunner::state(bool advance) const { return StateReport::build(advance); }

Json ScriptRunner::stateFor(std::initializer_list<const Expr*> exprs) const {
  std::set<std::string, std::less<>> roots;
  for (const Expr* e : exprs)
    if (e) AddPathRoots(*e, roots);
  return StateReport::buildFor(roots);
}

// An expression is evaluated on every call, so a line inside `repeat` can give a new number each
// time. Its range is checked only now; a written-out number passed that check in the parser.
// ExpressionError ends up in runList.
double ScriptRunner::value(const Number& n) const {
  if (!n.expr) return n.value;
  Value v = Evaluate(*n.expr, stateFor({n.expr.get()}), names_);
  if (!v || !v->is_number()) throw ExpressionError{n.what + " {…} is " + Describe(v) + ", not a number"};
  double d = v->get<double>();
  if (auto bad = CheckNumber(d, n, v->dump())) throw ExpressionError{*bad};
  return d;
}

std::string ScriptRunner::text(const Word& w) const {
  if (!w.expr) return w.text;
  Value v = Evaluate(*w.expr, stateFor({w.expr.get()}), names_);
  if (!v) throw ExpressionError{"{" + w.text + "} is absent"};
  // A string is used without quotes, anything else as its JSON text, so the number 5 becomes `5`.
  return v->is_string() ? v->get<std::string>() : v->dump();
}

CheckResult ScriptRunner::check(const Condition& c) const {
  ExprPtr path = c.lhs ? nullptr : PathExpression(c.path);
  return Check(stateFor({c.lhs.get(), path.get(), c.rhs.get()}), c, names_);
}

// The order matters: an interruption stops things before the state is read, the frame check sees
// the observed frame, and tracked names are refreshed last. Commands that need the game to react
// must call this.
void ScriptRunner::frame() {
  host_->stepFrame();
  if (host_->interrupted()) throw Interrupted{};
  StateReport::observeFrame();
  if (frameCheck_)
    if (auto bad = frameCheck_()) throw FrameFailure{*bad};
  if (tracks_.empty()) return;
  std::set<std::string, std::less<>> roots;
  for (const auto& track : tracks_) AddPathRoots(*track.second, roots);
  Json s = StateReport::buildFor(roots);
  // All tracks read the same report. An absent value leaves the name as it was, so a track
  // remembers the last value seen, for instance of an object that has gone. Tracks update in
  // order, so a later one sees the names set just before it.
  for (const auto& [name, expr] : tracks_)
    if (Value v = Evaluate(*expr, s, names_)) names_[name] = *v;
}

// Steps until game time has moved on by `seconds`; 0 steps no frame. The budget is about twenty
// times the frames needed plus 600: 2 s at 1/60 s gives 120 * 20 + 600 = 3000 frames before the
// wait is given up.
bool ScriptRunner::stepGameSeconds(double seconds, const Command& c, RunResult& fail) {
  double until = eng::Time::state().time + seconds;
  // Game time stops while the game is frozen; give up after plenty of real frames.
  double budget = seconds / script_.start.frameTime * 20 + 600;
  // The 1e-9 absorbs rounding in the summed clock, which could otherwise cost one frame too many.
  for (double i = 0; eng::Time::state().time + 1e-9 < until; ++i) {
    if (i > budget) {
      fail = failure(c, "game time did not advance (is the game frozen?) while waiting " + std::to_string(seconds) + " s");
      return false;
    }
    frame();
  }
  return true;
}

// `done` is tested before the first frame and again after each one, so a condition that already
// holds costs no frame. The limit is in unscaled time, which keeps it working while game time is
// frozen.
bool ScriptRunner::stepUntil(const std::function<bool()>& done, double realSeconds, const Command& c, RunResult& fail,
                             const std::string& what) {
  double until = eng::Time::state().unscaledTime + realSeconds;
  while (!done()) {
    if (eng::Time::state().unscaledTime >= until) {
      fail = failure(c, "timed out after " + std::to_string(realSeconds) + " s " + what);
      return false;
    }
    frame();
  }
  return true;
}

// `press` leaves a finger down and files its touch id in pressed_ under the widget's name, for a
// later `release` to lift; `drag` puts its finger down and lifts it in one command. `drag` and
// `select` read the widget's value back and fail when it did not arrive.
RunResult ScriptRunner::widget(const Command& c) {
  std::string name = text(c.words[0]);
  auto& touches = eng::Input::touchscreen();
  if (c.verb == "release") {
    auto it = pressed_.find(name);
    if (it == pressed_.end()) return failure(c, "'" + name + "' is not pressed (press it first)");
    // Lifted where it went down, even if the widget has gone meanwhile.
    touches.touchUp(it->second, touches.touch(it->second) ? touches.touch(it->second)->position : glm::vec2(0.0f));
    pressed_.erase(it);
    frame();
    return {};
  }
  eng::Object* o = findObject(name);
  auto* rt = o ? o->getComponent<eng::RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) return failure(c, "no widget named '" + name + "' is shown");
  auto freeId = [&] {
    int id = 100;  // clear of the ids scripts use for their own touches
    while (touches.touch(id) || eng::Ui::isPointerDown(id)) ++id;
    return id;
  };
  if (c.verb == "press") {
    if (pressed_.count(name)) return failure(c, "'" + name + "' is already pressed");
    int id = freeId();
    touches.touchDown(id, rt->screenCenter());
    pressed_[name] = id;
    frame();
  } else if (c.verb == "drag") {
    auto* slider = o->getComponent<eng::Slider>();
    if (!slider) return failure(c, "'" + name + "' is not a slider");
    double want = value(c.numbers[0]);
    float lo = slider->minValue(), hi = slider->maxValue();
    if (want < std::min(lo, hi) || want > std::max(lo, hi))
      return failure(c, "'" + name + "' goes from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not to " + std::to_string(want));
    // A finger pressed on the slider and moved along it to the place of the value.
    eng::Rect r = rt->screenRect();
    // Place along the slider from 0 to 1, with a guard against dividing by an empty range. On a 0
    // .. 100 slider, 25 gives 0.25, which a RightToLeft slider turns into 0.75 of the width.
    float t = hi == lo ? 0.0f : float((want - lo) / (hi - lo));
    auto dir = slider->direction();
    if (dir == eng::Slider::Direction::RightToLeft || dir == eng::Slider::Direction::TopToBottom) t = 1.0f - t;
    bool vertical = dir == eng::Slider::Direction::BottomToTop || dir == eng::Slider::Direction::TopToBottom;
    glm::vec2 to = vertical ? glm::vec2{r.x + r.width * 0.5f, r.y + r.height * t} : glm::vec2{r.x + r.width * t, r.y + r.height * 0.5f};
    glm::vec2 from = rt->screenCenter();
    int id = freeId();
    touches.touchDown(id, from);
    frame();
    // Four moves with a frame after each, at 25, 50, 75 and 100 percent of the way, so the UI sees
    // a drag and not a jump.
    for (int i = 1; i <= 4; ++i) {
      touches.touchMove(id, from + (to - from) * (float(i) / 4.0f));
      frame();
    }
    // The handle's travel can be shorter than the widget (padding, a grabbed handle): move the
    // finger on by what is still missing, as a player would.
    glm::vec2 axis = vertical ? glm::vec2{0, r.height} : glm::vec2{r.width, 0};
    if (dir == eng::Slider::Direction::RightToLeft || dir == eng::Slider::Direction::TopToBottom) axis = -axis;
    // Each round turns the missing value into a distance: at 45 on a 0 .. 100 slider 200 pixels
    // wide, 50 is 0.05 of the range away, so the finger moves 10 more pixels. Eight rounds at
    // most, since the value may never come within 1e-6.
    for (int i = 0; i < 8 && hi != lo && std::abs(slider->value() - want) > 1e-6; ++i) {
      to += axis * float((want - slider->value()) / (hi - lo));
      touches.touchMove(id, to);
      frame();
    }
    touches.touchUp(id, to);
    frame();
    // One pixel's worth of value is the accepted error: 0 .. 100 over 200 pixels allows 0.5. The
    // 1.0f keeps a widget of no size from dividing by zero.
    double step = std::abs(hi - lo) / std::max(1.0f, vertical ? r.height : r.width);
    if (std::abs(slider->value() - want) > step + 1e-4)
      return failure(c, "dragged '" + name + "' to " + std::to_string(slider->value()) + ", not " + std::to_string(want));
  } else if (c.verb == "select") {
    auto* drop = o->getComponent<eng::Dropdown>();
    if (!drop) return failure(c, "'" + name + "' is not a drop-down");
    int k = int(value(c.numbers[0]));
    if (k >= int(drop->options.size()))
      return failure(c, "'" + name + "' has " + std::to_string(drop->options.size()) + " options, no option " + std::to_string(k));
    if (!eng::Ui::tap(name)) return failure(c, "'" + name + "' did not take the tap");
    frame();
    // The first tap opens the list, so its items can be tapped after it; option 2 is the item
    // `NAME_Item_2`.
    std::string item = name + "_Item_" + std::to_string(k);
    if (!eng::Ui::tap(item)) return failure(c, "the open list of '" + name + "' shows no '" + item + "'");
    frame();
    if (drop->value() != k) return failure(c, "'" + name + "' holds option " + std::to_string(drop->value()) + ", not " + std::to_string(k));
  }
  return {};
}

// An {…} target that holds a point is used as world coordinates: the offset is added unturned and
// the object keeps its rotation. With an object as target, the offset turns with its heading and
// the placed object takes that heading. `facing` overrides either rotation. All names are resolved
// before the transform is written, so a failure moves nothing.
RunResult ScriptRunner::place(const Command& c) {
  std::string name = text(c.words[0]);
  eng::Object* o = findObject(name);
  if (!o) return failure(c, "no object named '" + name + "' to place");
  glm::vec3 offset{value(c.numbers[0]), value(c.numbers[1]), value(c.numbers[2])};
  glm::vec3 at;
  glm::quat rotation = o->transform().rotation();
  const Word& target = c.words[1];
  std::optional<glm::vec3> point;
  if (target.expr) point = pointOf(Evaluate(*target.expr, stateFor({target.expr.get()}), names_));
  if (point) {
    at = *point + offset;
  } else {
    std::string targetName = text(target);
    eng::Object* t = findObject(targetName);
    if (!t) return failure(c, "no object named '" + targetName + "' to place '" + name + "' at");
    // The offset is in the target's own axes, turned by its heading only (a spinning pickup
    // or a car on a slope still puts 0 0 2 level, two metres in front of it).
    glm::vec3 forward = t->transform().rotation() * glm::vec3(0, 0, 1);
    // Yaw is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees and turns the
    // offset 0 0 2 into (2, 0, 0).
    glm::quat heading = glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
    at = t->transform().position() + heading * offset;
    rotation = heading;
  }
  if (c.words.size() > 2) {
    std::string faceName = text(c.words[2]);
    eng::Object* f = findObject(faceName);
    if (!f) return failure(c, "no object named '" + faceName + "' to face");
    glm::vec3 d = f->transform().position() - at;
    // Dropping the height keeps the object upright. When the other object is straight above or
    // below, no direction is left and the rotation chosen above stands.
    d.y = 0;
    if (glm::length(d) > 1e-4f) rotation = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
  }
  // Writing the transform moves the physics body with it (a teleport).
  o->transform().setPositionAndRotation(at, rotation);
  return {};
}

RunResult ScriptRunner::execute(const Command& c) {
  RunResult fail;
  // A time already past becomes a wait of 0, so the command runs at once. At game time 7.5, `at
  // 10` waits 2.5 s. A negative field means no prefix was written.
  if (c.at >= 0 && !stepGameSeconds(std::max(0.0, c.at - eng::Time::state().time), c, fail)) return fail;
  if (c.after >= 0 && !stepGameSeconds(c.after, c, fail)) return fail;

  const auto& a = c.args;
  auto& kb = eng::Input::keyboard();
  if (c.verb == "key") {
    const std::string& how = a[0];
    const std::string& key = a[1];
    if (how == "down") kb.setKey(key, true);
    else if (how == "up") kb.setKey(key, false);
    else if (how == "tap") {
      // The key must stay down over one frame for the game to see it; the release reaches the game
      // with the next frame that some later command steps.
      kb.setKey(key, true);
      frame();
      kb.setKey(key, false);
    } else if (how == "hold") {
      kb.setKey(key, true);
      if (!stepGameSeconds(value(c.numbers[0]), c, fail)) return fail;
      kb.setKey(key, false);
    }
  } else if (c.verb == "mouse") {
    auto& m = eng::Input::mouse();
    if (a[0] == "move") m.addMotion({float(value(c.numbers[0])), float(value(c.numbers[1]))});
    else if (a[0] == "to") m.moveTo({float(value(c.numbers[0])), float(value(c.numbers[1]))});
    else if (a[0] == "down") m.setButton(mouseButton(a[1]), true);
    else if (a[0] == "up") m.setButton(mouseButton(a[1]), false);
    else if (a[0] == "click") {
      m.setButton(mouseButton(a[1]), true);
      frame();
      m.setButton(mouseButton(a[1]), false);
    }
  } else if (c.verb == "wheel") {
    eng::Input::mouse().addScroll({0.0f, float(value(c.numbers[0]))});
  } else if (c.verb == "gamepad") {
    auto& g = eng::Input::gamepad();
    g.setConnected(true);
    if (a[0] == "stick")
      g.setStick(a[1] == "right" ? eng::GamepadStick::Right : eng::GamepadStick::Left,
                 {float(value(c.numbers[0])), float(value(c.numbers[1]))});
    else if (a[0] == "trigger")
      g.setTrigger(a[1] == "right" ? eng::GamepadTrigger::Right : eng::GamepadTrigger::Left, float(value(c.numbers[0])));
    else if (auto b = gamepadButton(a[1])) {
      if (a[2] == "tap") {
        g.setButton(*b, true);
        frame();
        g.setButton(*b, false);
      } else {
        g.setButton(*b, a[2] == "down");
      }
    }
  } else if (c.verb == "touch") {
    auto& t = eng::Input::touchscreen();
    int id = int(value(c.numbers[0]));
    glm::vec2 p{float(value(c.numbers[1])), float(value(c.numbers[2]))};
    if (a[0] == "down") t.touchDown(id, p);
    else if (a[0] == "move") t.touchMove(id, p);
    else t.touchUp(id, p);
  } else if (c.verb == "tap" || c.verb == "click") {
    std::string name = text(c.words[0]);
    auto& handler = c.verb == "tap" ? tapHandler : clickHandler;
    if (!handler) return failure(c, "no UI in this scene to " + c.verb + " '" + name + "'");
    if (!handler(name)) return failure(c, "'" + name + "' is not a shown widget that can take a " + c.verb);
  } else if (c.verb == "press" || c.verb == "release" || c.verb == "drag" || c.verb == "select") {
    return widget(c);
  } else if (c.verb == "type") {
    eng::InputField* field = eng::Ui::focused();
    if (!field) return failure(c, "no input field is being edited (tap one first)");
    eng::Ui::textInput(text(c.words[0]));
    eng::Ui::keyDown(eng::Key::Enter);
    frame();
  } else if (c.verb == "wait") {
    if (a[0] == "game" && !stepGameSeconds(value(c.numbers[0]), c, fail)) return fail;
    if (a[0] == "real") {
      double until = eng::Time::state().unscaledTime + value(c.numbers[0]);
      while (eng::Time::state().unscaledTime + 1e-9 < until) frame();
    }
    if (a[0] == "frames") {
      auto n = (long long)value(c.numbers[0]);
      for (long long i = 0; i < n; ++i) frame();
    }
    if (a[0] == "steps") {
      // Physics steps, counted by the fixed clock (a frame may hold none or several).
      const auto& t = eng::Time::state();
      // Half a step is taken off to keep rounding from mattering. With 0.02 s steps and a fixed
      // clock at 1.00, `wait steps 3` aims at 1.05: step two ends at 1.04, step three at 1.06.
      double until = t.fixedTime + value(c.numbers[0]) * t.fixedDeltaTime - t.fixedDeltaTime * 0.5;
      if (!stepUntil([&] { return t.fixedTime >= until; }, 1e7, c, fail, "")) return fail;
    }
    if (a[0] == "until") {
      CheckResult r;
      if (!stepUntil([&] { return (r = check(c.condition)).ok; }, c.timeout, c, fail,
                     "waiting until " + c.condition.text))
        return {1, fail.message + "; the state held " + r.actual};
    }
  } else if (c.verb == "expect") {
    if (a[0] == "now") {
      CheckResult r = check(c.condition);
      if (!r.ok) return failure(c, "expected " + c.condition.text + ", but the state held " + r.actual);
    } else if (a[0] == "throughout") {
      double seconds = value(c.numbers[0]);
      double start = eng::Time::state().time, until = start + seconds;
      double budget = seconds / script_.start.frameTime * 20 + 600;
      // Checks before the first frame and once more after the last, so 0 seconds still makes one
      // check. The frame budget is that of stepGameSeconds.
      for (double i = 0;; ++i) {
        CheckResult r = check(c.condition);
        if (!r.ok)
          return failure(c, "expected " + c.condition.text + " throughout " + std::to_string(seconds) + " s, but after " +
                                std::to_string(eng::Time::state().time - start) + " s the state held " + r.actual);
        if (eng::Time::state().time + 1e-9 >= until) break;
        if (i > budget) return failure(c, "game time did not advance (is the game frozen?) during 'throughout'");
        frame();
      }
    } else {
      double until = eng::Time::state().unscaledTime + c.timeout;
      for (;;) {
        // The end condition is tested first, so when it comes true in the same frame as the other
        // one breaks, the command succeeds.
        if (check(c.until).ok) break;
        CheckResult r = check(c.condition);
        if (!r.ok)
          return failure(c, "expected " + c.condition.text + " until " + c.until.text + ", but the state held " + r.actual +
                                " first");
        if (eng::Time::state().unscaledTime >= until)
          return failure(c, "timed out after " + std::to_string(c.timeout) + " s waiting until " + c.until.text);
        frame();
      }
    }
  } else if (c.verb == "let") {
    Value v = Evaluate(*c.words[0].expr, stateFor({c.words[0].expr.get()}), names_);
    if (!v) return failure(c, "'" + c.words[0].text + "' is absent; nothing to keep as " + a[0]);
    names_[a[0]] = *v;
  } else if (c.verb == "track") {
    tracks_.emplace_back(a[0], c.words[0].expr);
    // Evaluated once now so that the name can be used before the next frame(), which refreshes it
    // from then on. An absent value is no failure here, unlike in `let`.
    if (Value v = Evaluate(*c.words[0].expr, stateFor({c.words[0].expr.get()}), names_)) names_[a[0]] = *v;
  } else if (c.verb == "repeat") {
    auto n = (long long)value(c.numbers[0]);
    bool until = !a.empty();
    // The condition is tested before each pass, so the body may not run at all.
    for (long long i = 0; i < n && !(until && check(c.condition).ok); ++i) {
      RunResult r = runList(c.body);
      // `quit` has exit code 0, so its message has to be tested as well to leave the nested
      // blocks.
      if (r.exitCode != 0 || r.message == "quit") return r;
    }
    if (until) {
      CheckResult r = check(c.condition);
      if (!r.ok)
        return failure(c, "still not " + c.condition.text + " after " + std::to_string(n) + " repeats; the state held " + r.actual);
    }
  } else if (c.verb == "place") {
    return place(c);
  } else if (c.verb == "aim") {
    // A point ({EXPR} holding x, y, z) or an object, whose position is read again each frame.
    const Word& w = c.words[0];
    std::optional<glm::vec3> at;
    if (w.expr) at = pointOf(Evaluate(*w.expr, stateFor({w.expr.get()}), names_));
    std::string name = at ? std::string() : text(w);
    eng::Object* target = at ? nullptr : findObject(name);
    if (!at && !target) return failure(c, "no object named '" + name + "' to aim at");
    auto* cam = VeltramSystem::AdvancedTPSCamera::Instance;
    if (!cam) return failure(c, "no player camera in this scene to aim");
    // The camera's yaw and pitch (pitch down is positive); the hero's aim follows the camera. The
    // camera orbits the hero, so turning it moves it: settle over a few frames.
    for (int i = 0; i < 30; ++i) {
      glm::vec3 d = (at ? *at : target->transform().position()) - cam->transform().position();
      float flat = std::sqrt(d.x * d.x + d.z * d.z);
      if (glm::length(d) < 1e-3f) break;
      // 0.9995 is the cosine of about 1.8 degrees, close enough to stop turning.
      if (glm::dot(glm::normalize(d), cam->transform().forward()) > 0.9995f) break;
      cam->h = glm::degrees(std::atan2(d.x, d.z));
      // A target 10 below and 10 away has atan2(-10, 10) = -45 degrees, hence a pitch of 45. The
      // clamp can keep the camera short of the target; after 30 frames the command ends without a
      // failure.
      cam->v = std::clamp(-glm::degrees(std::atan2(d.y, flat)), cam->minVerticalAngle, cam->maxVerticalAngle);
      frame();
    }
  } else if (c.verb == "load") {
    auto& scenes = eng::App::current().scenes();
    bool ok = c.words.empty() ? scenes.load(int(value(c.numbers[0]))) : scenes.load(text(c.words[0]));
    if (!ok) return failure(c, "no such scene in the build list");
  } else if (c.verb == "store") {
    WriteStore(c.store[0]);
  } else if (c.verb == "scheme") {
    if (!schemeHandler) return failure(c, "this run cannot change the control scheme");
    schemeHandler(a[0]);
  } else if (c.verb == "timescale") {
    eng::Time::setTimeScale(float(value(c.numbers[0])));
  } else if (isServiceCommand({c.verb})) {
    std::vector<std::string> words{c.verb};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::string why;
    if (!applyServiceCommand(words, why)) return failure(c, why);
  } else if (c.verb == "relaunch") {
    if (!relaunch_) return failure(c, "this run cannot relaunch the game");
    // The fingers belong to the game about to end, so they are lifted and forgotten before it is
    // replaced. From then on frame() must step the new host. Kept names and tracks carry over.
    for (const auto& [name, id] : pressed_) eng::Input::touchscreen().touchUp(id, {0, 0});
    pressed_.clear();
    ScriptHost* next = relaunch_(c.store);
    if (!next) return failure(c, "the game did not start again");
    host_ = next;
  } else if (c.verb == "report") {
    std::ofstream f(a[0]);
    if (!f) return failure(c, "cannot write the report '" + a[0] + "'");
    f << state(true).dump(2) << "\n";
  } else if (c.verb == "screenshot") {
    if (!host_->screenshot(a[0])) out_ << "line " << c.line << ": no picture to take headless without GL; skipped\n";
  } else if (c.verb == "print") {
    std::string line;
    // text() throws on an absent value before anything is written, so a failing line prints
    // nothing.
    for (const auto& w : c.words) line += (line.empty() ? "" : " ") + text(w);
    out_ << line << std::endl;  // at once, for whoever watches a long run
  } else if (c.verb == "quit") {
    return {0, "quit"};
  }
  return {};
}

// Errors raised by an expression are caught per command, so `try` covers them like any other
// failure. Inside a `repeat`, each body command has its own `try`.
RunResult ScriptRunner::runList(const std::vector<Command>& commands) {
  for (const auto& c : commands) {
    RunResult r;
    try {
      r = execute(c);
    } catch (const ExpressionError& e) {
      r = failure(c, e.message);
    }
    if (c.tolerant && r.exitCode == 1) {
      out_ << r.message << " (try: going on)" << std::endl;
      continue;
    }
    if (r.exitCode != 0 || r.message == "quit") return r;
  }
  return {};
}

// Turns the two exceptions of frame() into results. `quit` stays in the message so that the caller
// can end the run.
RunResult ScriptRunner::runCommands(const std::vector<Command>& commands) {
  try {
    RunResult r = runList(commands);
    return {r.exitCode, r.exitCode ? r.message : r.message == "quit" ? "quit" : ""};
  } catch (const Interrupted&) {
    return {kInterrupted, "stopped by a signal; the store was flushed as on a normal quit"};
  } catch (const FrameFailure& f) {
    return {1, "frame " + std::to_string(eng::Time::frameCount()) + ": " + f.message};
  }
}

// For a whole script `quit` is a normal end, so its message is cleared.
RunResult ScriptRunner::run() {
  RunResult r = runCommands(script_.commands);
  if (r.message == "quit") r.message.clear();
  return r;
}

}  // namespace ScriptedPlay
