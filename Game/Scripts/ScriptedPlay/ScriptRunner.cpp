#include "Game/Scripts/ScriptedPlay/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <set>

#include "Game/Scripts/ScriptedPlay/StateQuery.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ScriptedPlay {

std::function<bool(const std::string&)> ScriptRunner::tapHandler;
std::function<bool(const std::string&)> ScriptRunner::clickHandler;

namespace {

double num(const std::string& s) { return std::stod(s); }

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

std::string describe(const Condition& c) {
  if (c.op == "truthy") return c.path;
  if (c.op == "exists" || c.op == "absent") return c.path + " " + c.op;
  return c.path + " " + c.op + " " + (c.valueIsString ? "\"" + c.value + "\"" : c.value);
}

RunResult failure(const Command& c, const std::string& m) { return {1, "line " + std::to_string(c.line) + ": " + m}; }

}  // namespace

ScriptRunner::ScriptRunner(const Script& script, ScriptHost& host, std::ostream& out)
    : script_(script), host_(host), out_(out) {}

std::optional<std::string> ScriptRunner::validateNames() const {
  std::set<std::string> names;
  for (auto& o : eng::App::current().world().objects()) names.insert(o->name());
  for (const auto& c : script_.commands)
    if ((c.verb == "tap" || c.verb == "click") && !c.args.empty() && !names.count(c.args[0]))
      return "line " + std::to_string(c.line) + ": unknown object name '" + c.args[0] + "'";
  return std::nullopt;
}

bool ScriptRunner::stepGameSeconds(double seconds, const Command& c, RunResult& fail) {
  double until = eng::Time::state().time + seconds;
  // Game time stops while the game is frozen; give up after plenty of real frames.
  double budget = seconds / script_.start.frameTime * 20 + 600;
  for (double i = 0; eng::Time::state().time + 1e-9 < until; ++i) {
    if (i > budget) {
      fail = failure(c, "game time did not advance (is the game frozen?) while waiting " + std::to_string(seconds) + " s");
      return false;
    }
    host_.stepFrame();
  }
  return true;
}

bool ScriptRunner::stepRealSeconds(double seconds) {
  double until = eng::Time::state().unscaledTime + seconds;
  while (eng::Time::state().unscaledTime + 1e-9 < until) host_.stepFrame();
  return true;
}

RunResult ScriptRunner::execute(const Command& c) {
  RunResult fail;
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
      kb.setKey(key, true);
      host_.stepFrame();
      kb.setKey(key, false);
    } else if (how == "hold") {
      kb.setKey(key, true);
      if (!stepGameSeconds(c.number, c, fail)) return fail;
      kb.setKey(key, false);
    }
  } else if (c.verb == "mouse") {
    auto& m = eng::Input::mouse();
    if (a[0] == "move") m.addMotion({float(num(a[1])), float(num(a[2]))});
    else if (a[0] == "to") m.moveTo({float(num(a[1])), float(num(a[2]))});
    else if (a[0] == "down") m.setButton(mouseButton(a[1]), true);
    else if (a[0] == "up") m.setButton(mouseButton(a[1]), false);
    else if (a[0] == "click") {
      m.setButton(mouseButton(a[1]), true);
      host_.stepFrame();
      m.setButton(mouseButton(a[1]), false);
    }
  } else if (c.verb == "wheel") {
    eng::Input::mouse().addScroll({0.0f, float(c.number)});
  } else if (c.verb == "gamepad") {
    auto& g = eng::Input::gamepad();
    g.setConnected(true);
    if (a[0] == "stick")
      g.setStick(a[1] == "right" ? eng::GamepadStick::Right : eng::GamepadStick::Left, {float(num(a[2])), float(num(a[3]))});
    else if (a[0] == "trigger")
      g.setTrigger(a[1] == "right" ? eng::GamepadTrigger::Right : eng::GamepadTrigger::Left, float(num(a[2])));
    else if (auto b = gamepadButton(a[1])) {
      if (a[2] == "tap") {
        g.setButton(*b, true);
        host_.stepFrame();
        g.setButton(*b, false);
      } else {
        g.setButton(*b, a[2] == "down");
      }
    }
  } else if (c.verb == "touch") {
    auto& t = eng::Input::touchscreen();
    int id = int(num(a[1]));
    glm::vec2 p{float(num(a[2])), float(num(a[3]))};
    if (a[0] == "down") t.touchDown(id, p);
    else if (a[0] == "move") t.touchMove(id, p);
    else t.touchUp(id, p);
  } else if (c.verb == "tap" || c.verb == "click") {
    auto& handler = c.verb == "tap" ? tapHandler : clickHandler;
    if (!handler) return failure(c, "no UI in this scene to " + c.verb + " '" + a[0] + "'");
    if (!handler(a[0])) return failure(c, "'" + a[0] + "' is not a shown widget that can take a " + c.verb);
  } else if (c.verb == "wait") {
    if (a[0] == "game" && !stepGameSeconds(c.number, c, fail)) return fail;
    if (a[0] == "real") stepRealSeconds(c.number);
    if (a[0] == "frames")
      for (int i = 0; i < int(c.number); ++i) host_.stepFrame();
    if (a[0] == "until") {
      double until = eng::Time::state().unscaledTime + c.timeout;
      for (;;) {
        CheckResult r = Check(StateReport::build(false), c.condition);
        if (r.ok) break;
        if (eng::Time::state().unscaledTime >= until)
          return failure(c, "timed out after " + std::to_string(c.timeout) + " s waiting until " + describe(c.condition) +
                                "; the state held " + r.actual);
        host_.stepFrame();
      }
    }
  } else if (c.verb == "expect") {
    CheckResult r = Check(StateReport::build(false), c.condition);
    if (!r.ok) return failure(c, "expected " + describe(c.condition) + ", but the state held " + r.actual);
  } else if (c.verb == "report") {
    std::ofstream f(a[0]);
    if (!f) return failure(c, "cannot write the report '" + a[0] + "'");
    f << StateReport::build(true).dump(2) << "\n";
  } else if (c.verb == "screenshot") {
    if (!host_.screenshot(a[0])) out_ << "line " << c.line << ": no picture to take headless without GL; skipped\n";
  } else if (c.verb == "print") {
    std::string text;
    for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
    out_ << text << "\n";
  } else if (c.verb == "quit") {
    return {0, "quit"};
  }
  return {};
}

RunResult ScriptRunner::run() {
  for (const auto& c : script_.commands) {
    RunResult r = execute(c);
    if (r.exitCode != 0 || r.message == "quit") return {r.exitCode, r.exitCode ? r.message : ""};
  }
  return {};
}

}  // namespace ScriptedPlay
