/*
 * Builds a JSON snapshot of the running game from a process-wide list of section callbacks, each
 * writing its own top-level keys into one shared object. A full build runs them in registration
 * order; the narrower builds pick sections by name or by the keys they write. The finished object
 * has its text made valid before it is returned. A flag that only a full build can raise tells the
 * callbacks whether to consume their events or just read them. The engine's own scene, store,
 * sounds and log sections are registered here too.
 */
#include "Game/Scripts/ScriptedPlay/StateReport.h"

#include <algorithm>
#include <vector>

#include "Game/Scripts/ScriptedPlay/ValidUtf8.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Quality.h"
#include "engine/render/Screen.h"
#include "engine/store/Store.h"

namespace ScriptedPlay {
namespace {
// buildOnly and removal match on `name`, buildFor on `keys`, so a section whose `keys` list is
// incomplete can be left out of a condition check.
struct Entry {
  std::string name;
  StateReport::Section section;
  std::vector<std::string> keys;
};
// Created on first use, so a section can be registered even from another file's static
// initialiser, before this file's globals are set up.
std::vector<Entry>& sections() {
  static std::vector<Entry> s;
  return s;
}
std::vector<std::pair<std::string, std::function<void()>>>& observers() {
  static std::vector<std::pair<std::string, std::function<void()>>> o;
  return o;
}
bool g_advance = false;
// Index of the first log line that no advancing report has delivered yet.
size_t g_logCursor = 0;

const char* cursorLockName(eng::CursorLock lock) {
  switch (lock) {
    case eng::CursorLock::Locked: return "Locked";
    case eng::CursorLock::Confined: return "Confined";
    default: return "None";
  }
}

Json storeValue(const eng::StoreValue& v) {
  switch (v.type) {
    case eng::StoreValueType::Int: return {{"type", "int"}, {"value", v.i}};
    case eng::StoreValueType::Float: return {{"type", "float"}, {"value", v.f}};
    case eng::StoreValueType::String: return {{"type", "string"}, {"value", v.s}};
    default: return nullptr;
  }
}
}  // namespace

bool StateReport::advancing() { return g_advance; }

Json StateReport::vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Adding under a name already in use replaces the old section and moves it to the end of the call
// order. The default key must be taken before `name` is moved from: "vehicles.air" gives
// "vehicles", and a name without a dot is its own key.
void StateReport::addSection(std::string name, Section section, std::vector<std::string> keys) {
  removeSection(name);
  if (keys.empty()) keys.push_back(name.substr(0, name.find('.')));
  sections().push_back({std::move(name), std::move(section), std::move(keys)});
}

void StateReport::removeSection(const std::string& name) {
  std::erase_if(sections(), [&](const Entry& e) { return e.name == name; });
}

void StateReport::addFrameObserver(std::string name, std::function<void()> observer) {
  std::erase_if(observers(), [&](const auto& o) { return o.first == name; });
  observers().emplace_back(std::move(name), std::move(observer));
}

void StateReport::observeFrame() {
  for (auto& [name, observer] : observers()) observer();
}

Json StateReport::build(bool advanceEvents) {
  g_advance = advanceEvents;
  Json state = Json::object();
  // The loop walks the live list, so a section must not add or remove sections while it runs.
  for (auto& e : sections()) e.section(state);
  // Lowered again because buildOnly and buildFor never set the flag and rely on finding it false.
  g_advance = false;
  MakeTextValid(state);
  return state;
}

Json StateReport::buildOnly(const std::vector<std::string>& names) {
  Json state = Json::object();
  for (auto& e : sections())
    if (std::find(names.begin(), names.end(), e.name) != names.end()) e.section(state);
  MakeTextValid(state);
  return state;
}

// A matching section runs whole, so the result may hold more than was asked for: the key "disk"
// runs the store section, which writes "store" as well.
Json StateReport::buildFor(const std::set<std::string, std::less<>>& keys) {
  Json state = Json::object();
  for (auto& e : sections())
    if (std::any_of(e.keys.begin(), e.keys.end(), [&](const std::string& k) { return keys.count(k) > 0; }))
      e.section(state);
  MakeTextValid(state);
  return state;
}

void StateReport::installEngineSections() {
  addSection("scene", [](Json& state) {
    auto& app = eng::App::current();
    eng::Scene* s = app.scenes().active();
    Json scene = {
        {"name", s ? s->name() : ""},
        {"buildIndex", s ? s->buildIndex() : -1},
        {"frame", eng::Time::frameCount()},
        {"gameTime", eng::Time::time()},
        {"realTime", eng::Time::unscaledTime()},
        {"frameTime", eng::Time::unscaledDeltaTime()},
        {"fixedStep", eng::Time::fixedDeltaTime()},
        {"timeScale", eng::Time::timeScale()},
        {"cursor", {{"visible", eng::Input::cursorVisible()}, {"lock", cursorLockName(eng::Input::cursorLock())}}},
        {"qualityLevel", app.qualityLevel},
        {"qualityNames", eng::Quality::names()},
        {"screen", Json::array({eng::Screen::width(), eng::Screen::height()})},
    };
    // Starts as an array so that an empty history is reported as [] and not as null.
    Json loads = Json::array();
    for (const auto& name : app.scenes().history()) loads.push_back({{"name", name}, {"buildIndex", app.scenes().indexOf(name)}});
    scene["loads"] = std::move(loads);
    Json objects = Json::object();
    size_t n = 0;
    for (auto& o : app.world().objects()) {
      // Objects are keyed by name, so of several with the same name only the first in world order
      // is listed. Skipped objects do not count toward the limit, which lets 4000 entries through
      // and stops at the next.
      if (o->isDestroying() || o->name().empty() || objects.contains(o->name())) continue;
      if (++n > 4000) break;  // keeps a report of a big city readable
      objects[o->name()] = {{"active", o->activeInHierarchy()},
                            {"tag", o->tag()},
                            {"position", vec(o->transform().position())}};
    }
    scene["objects"] = std::move(objects);
    state["scene"] = std::move(scene);
  });
  addSection("store", [](Json& state) {
    auto& store = eng::Store::global();
    Json live = Json::object(), disk = Json::object();
    for (const auto& key : store.keys()) {
      switch (store.typeOf(key)) {
        case eng::StoreValueType::Int: live[key] = {{"type", "int"}, {"value", store.getInt(key)}}; break;
        case eng::StoreValueType::Float: live[key] = {{"type", "float"}, {"value", store.getFloat(key)}}; break;
        case eng::StoreValueType::String: live[key] = {{"type", "string"}, {"value", store.getString(key)}}; break;
        default: break;
      }
      // The saved copy is looked up per live key, so `disk` can differ from `store` until a flush
      // but lists no key that the store itself does not return.
      if (auto d = store.readDisk(key)) disk[key] = storeValue(*d);
    }
    state["store"] = std::move(live);
    state["disk"] = std::move(disk);
  }, {"store", "disk"});
  addSection("sounds", [](Json& state) {
    Json started = Json::array(), stopped = Json::array(), playing = Json::array();
    for (const auto& e : eng::Audio::events()) {
      // `source`: the object that played it (AudioManager, SoundManager, a car); `label`: the name
      // its source goes by there (the music channel "menu", the field "audioSource").
      Json entry = {{"clip", e.clip}, {"source", e.object}, {"label", e.source}, {"frame", e.frame}, {"time", e.time}};
      if (e.kind == eng::AudioEvent::Kind::Play || e.kind == eng::AudioEvent::Kind::OneShot) {
        entry["oneShot"] = e.kind == eng::AudioEvent::Kind::OneShot;
        entry["loop"] = e.loop;
        entry["volume"] = e.volume;
        entry["pitch"] = e.pitch;
        started.push_back(entry);
      } else if (e.kind == eng::AudioEvent::Kind::Stop) {
        entry["reason"] = e.reason;
        stopped.push_back(entry);
      }
    }
    for (const auto& p : eng::Audio::playing())
      playing.push_back({{"clip", p.clip}, {"source", p.object}, {"label", p.source}, {"loop", p.loop},
                         {"pitch", p.pitch}, {"volume", p.volume}, {"oneShot", p.oneShot}});
    // Cleared only after both event lists are copied; a condition check leaves the events for the
    // next report. `playing` is the current state and does not depend on them.
    if (g_advance) eng::Audio::clearEvents();
    state["sounds"] = {{"started", started}, {"stopped", stopped}, {"playing", playing}};
  });
  addSection("log", [](Json& state) {
    const auto& lines = eng::Log::lines();
    Json log = Json::array();
    // The capture list is trimmed from the front when very long; start over then.
    if (g_logCursor > lines.size()) g_logCursor = 0;
    for (size_t i = g_logCursor; i < lines.size(); ++i)
      log.push_back({{"level", eng::toString(lines[i].level)}, {"text", lines[i].text}, {"frame", lines[i].frame}});
    if (g_advance) g_logCursor = lines.size();
    state["log"] = std::move(log);
  });
}

}  // namespace ScriptedPlay
