// The commands that act on the game itself: placing, aiming, loads, the store, the control
// scheme, the time scale and the simulated services.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Game/Scripts/ScriptedPlay/RunnerParts.h"
#include "Game/Scripts/ScriptedPlay/ScriptParser.h"
#include "Game/Scripts/ScriptedPlay/ScriptWords.h"
#include "Game/Scripts/ScriptedPlay/ServiceCommands.h"
#include "Game/VeltramSystem/Scripts/AdvancedTPSCamera.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace ScriptedPlay {

std::optional<glm::vec3> PointOf(const Value& v) {
  if (!v || !v->is_array() || v->size() != 3) return std::nullopt;
  for (const Json& c : *v)
    if (!c.is_number()) return std::nullopt;
  return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
}

void ParsePlace(Command& c, const Words& w) {
  // place OBJ at TARGET|{POINT} [offset DX DY DZ] [facing OBJ2]
  c.words = {ReadValueWord(w, 1, "object to place")};
  if (!w.plain(2, "at")) throw LineError{"expected 'place OBJECT at TARGET'"};
  c.words.push_back(ReadValueWord(w, 3, "target"));
  c.numbers = {Number{}, Number{}, Number{}};
  size_t i = 4;
  if (w.plain(i, "offset")) {
    c.numbers = {ReadNumber(w, i + 1, "offset x"), ReadNumber(w, i + 2, "offset y"), ReadNumber(w, i + 3, "offset z")};
    i += 4;
  }
  if (w.plain(i, "facing")) {
    c.words.push_back(ReadValueWord(w, i + 1, "object to face"));
    i += 2;
  }
  NoMore(w, i);
}

RunResult ScriptRunner::runPlace(const Command& c) {
  std::string name = text(c.words[0]);
  eng::Object* o = FindLiveObject(name);
  if (!o) return Failure(c, "no object named '" + name + "' to place");
  glm::vec3 offset{value(c.numbers[0]), value(c.numbers[1]), value(c.numbers[2])};
  glm::vec3 at;
  glm::quat rotation = o->transform().rotation();
  const Word& target = c.words[1];
  std::optional<glm::vec3> point;
  if (target.expr) point = PointOf(Evaluate(*target.expr, stateFor({target.expr.get()}), names_));
  if (point) {
    at = *point + offset;
  } else {
    std::string targetName = text(target);
    eng::Object* t = FindLiveObject(targetName);
    if (!t) return Failure(c, "no object named '" + targetName + "' to place '" + name + "' at");
    // The offset is in the target's own axes, turned by its heading only (a spinning pickup
    // or a car on a slope still puts 0 0 2 level, two metres in front of it).
    glm::vec3 forward = t->transform().rotation() * glm::vec3(0, 0, 1);
    glm::quat heading = glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
    at = t->transform().position() + heading * offset;
    rotation = heading;
  }
  if (c.words.size() > 2) {
    std::string faceName = text(c.words[2]);
    eng::Object* f = FindLiveObject(faceName);
    if (!f) return Failure(c, "no object named '" + faceName + "' to face");
    glm::vec3 d = f->transform().position() - at;
    d.y = 0;
    if (glm::length(d) > 1e-4f) rotation = glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
  }
  // Writing the transform moves the physics body with it (a teleport).
  o->transform().setPositionAndRotation(at, rotation);
  return {};
}

void ParseAim(Command& c, const Words& w) {
  // aim at OBJ|{POINT}
  if (!w.plain(1, "at")) throw LineError{"expected 'aim at OBJECT'"};
  c.words = {ReadValueWord(w, 2, "object to aim at")};
  NoMore(w, 3);
}

RunResult ScriptRunner::runAim(const Command& c) {
  // A point ({EXPR} holding x, y, z) or an object, whose position is read again each frame.
  const Word& w = c.words[0];
  std::optional<glm::vec3> at;
  if (w.expr) at = PointOf(Evaluate(*w.expr, stateFor({w.expr.get()}), names_));
  std::string name = at ? std::string() : text(w);
  eng::Object* target = at ? nullptr : FindLiveObject(name);
  if (!at && !target) return Failure(c, "no object named '" + name + "' to aim at");
  auto* cam = VeltramSystem::AdvancedTPSCamera::Instance;
  if (!cam) return Failure(c, "no player camera in this scene to aim");
  // The camera's yaw and pitch (pitch down is positive); the hero's aim follows the camera. The
  // camera orbits the hero, so turning it moves it: settle over a few frames.
  for (int i = 0; i < 30; ++i) {
    glm::vec3 d = (at ? *at : target->transform().position()) - cam->transform().position();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (glm::length(d) < 1e-3f) break;
    if (glm::dot(glm::normalize(d), cam->transform().forward()) > 0.9995f) break;
    cam->h = glm::degrees(std::atan2(d.x, d.z));
    cam->v = std::clamp(-glm::degrees(std::atan2(d.y, flat)), cam->minVerticalAngle, cam->maxVerticalAngle);
    frame();
  }
  return {};
}

void ParseLoad(Command& c, const Words& w) {
  if (w.plain(1, "build")) {
    c.numbers = {ReadNumber(w, 2, "build index", 0, 1e6, true)};
    NoMore(w, 3);
  } else {
    c.words = {ReadValueWord(w, 1, "scene name")};
    NoMore(w, 2);
  }
}

RunResult ScriptRunner::runLoad(const Command& c) {
  auto& scenes = eng::App::current().scenes();
  bool ok = c.words.empty() ? scenes.load(int(value(c.numbers[0]))) : scenes.load(text(c.words[0]));
  if (!ok) return Failure(c, "no such scene in the build list");
  RunResult fail;
  if (!settleLoad(c, fail)) return fail;
  return {};
}

StoreValue ReadStoreValue(const Words& w) {
  StoreValue s;
  s.type = ReadWord(w, 1, "value type (int, float, string, delete)");
  OneOf(s.type, {"int", "float", "string", "delete"}, "value type");
  s.key = ReadWord(w, 2, "key");
  if (s.type == "delete") {
    NoMore(w, 3);
    return s;
  }
  s.value = ReadWord(w, 3, "value");
  NoMore(w, 4);
  if (s.type == "string") return s;
  auto d = w.kind[3] == WordKind::Plain ? ParseNumber(s.value) : std::nullopt;
  if (!d) throw LineError{"bad number '" + s.value + "'"};
  if (s.type == "int") {
    if (*d != std::floor(*d) || *d < INT_MIN || *d > INT_MAX)
      throw LineError{"bad int '" + s.value + "' (a whole number in -2147483648 .. 2147483647)"};
    s.intValue = int(*d);
  } else {
    if (std::abs(*d) > FLT_MAX) throw LineError{"float '" + s.value + "' is too large for a float"};
    s.floatValue = float(*d);
    if (*d != 0 && s.floatValue == 0) throw LineError{"float '" + s.value + "' is too small for a float (it would be 0)"};
  }
  return s;
}

void ParseStore(Command& c, const Words& w) { c.store = {ReadStoreValue(w)}; }

RunResult ScriptRunner::runStore(const Command& c) {
  WriteStore(c.store[0]);
  return {};
}

void ParseScheme(Command&, const Words& w) {
  OneOf(ReadWord(w, 1, "control scheme"), {"keyboard", "touch"}, "control scheme");
  NoMore(w, 2);
}

RunResult ScriptRunner::runScheme(const Command& c) {
  if (!schemeHandler_) return Failure(c, "this run cannot change the control scheme");
  schemeHandler_(c.args[0]);
  return {};
}

void ParseTimescale(Command& c, const Words& w) {
  c.numbers = {ReadNumber(w, 1, "time scale", 0, 100)};
  NoMore(w, 2);
}

RunResult ScriptRunner::runTimescale(const Command& c) {
  eng::Time::setTimeScale(float(value(c.numbers[0])));
  return {};
}

void ParseService(Command&, const Words& w) {
  // A simulated service changed mid-run: checked now, applied when the line runs.
  std::string why;
  if (!checkServiceCommand(w.w, why)) throw LineError{why};
}

RunResult ScriptRunner::runService(const Command& c) {
  std::vector<std::string> words{c.verb};
  words.insert(words.end(), c.args.begin(), c.args.end());
  std::string why;
  if (!applyServiceCommand(words, why)) return Failure(c, why);
  return {};
}

}  // namespace ScriptedPlay
