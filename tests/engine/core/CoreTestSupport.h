/*
 * Gives the core tests a shared text journal and a component that writes "id:hook" to it whenever
 * the engine calls one of its hooks, so a test can check order with positions and frequency with
 * countOf(). The journal outlives a test, so it must be cleared before entries are counted.
 */
#pragma once
// Small fixtures shared by the core tests: a component that records its hooks.
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace coretest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

struct Recorder : eng::Component {
  std::string id;
  int field = 0;          // set by builders after addComponent
  int fieldSeenInAwake = -1;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  void note(const std::string& h) { journal().push_back(id + ":" + h); }
  // The field is copied before noting, which shows whether values set after addComponent arrived
  // before waking.
  void Awake() override { fieldSeenInAwake = field; note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
};

inline int countOf(const std::string& entry) {
  int n = 0;
  for (auto& e : journal()) n += e == entry;
  return n;
}

inline void step(eng::App& app, int frames = 1) {
  for (int i = 0; i < frames; ++i) app.frame(1.0 / 60.0);
}

}  // namespace coretest
