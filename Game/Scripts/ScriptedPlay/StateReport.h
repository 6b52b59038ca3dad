#pragma once
// The game's state as JSON, for scripted play, tests and bug reports. Each system adds its own
// section; a system that is not in the scene has no section. Event lists hold what happened
// since the previous report.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace ScriptedPlay {

using Json = nlohmann::json;

class StateReport {
public:
  using Section = std::function<void(Json& state)>;

  // Sections are called in the order they were added. `keys` are the top-level keys a section
  // writes or adds to; by default the part of its name before any '.' ("vehicles.air": vehicles).
  static void addSection(std::string name, Section section, std::vector<std::string> keys = {});
  static void removeSection(const std::string& name);
  // Called after every frame of a script run, for sections that must see short-lived things
  // (a bullet alive for two frames) that may be gone by the next report.
  static void addFrameObserver(std::string name, std::function<void()> observer);
  static void observeFrame();

  // The whole state. `advanceEvents` moves the "since the last report" cursors (a report does;
  // a condition check of a wait or an expectation does not).
  static Json build(bool advanceEvents);
  // Only the named sections, for checks made every frame (never moves the event cursors).
  static Json buildOnly(const std::vector<std::string>& names);
  // Only the sections that write any of these top-level keys, in their usual order: the parts
  // of the state a condition reads, at a fraction of a whole report's cost in a busy scene.
  static Json buildFor(const std::set<std::string, std::less<>>& keys);
  // Engine-level sections (scene, store, disk, log); installed once.
  static void installEngineSections();

  // Helpers for sections.
  static Json vec(const glm::vec3& v);
  // Whether the report being built moves the event cursors (sections clear their event lists).
  static bool advancing();
};

}  // namespace ScriptedPlay
