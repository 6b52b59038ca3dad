/*
 * Gives the animation tests a small running game: a component whose operations animation events
 * call by name, and a fixture that owns an app with one empty scene. A test passes a controller to
 * makeAnimator, which puts the listener and the animator on the same object. It then steps the
 * game with frames and checks the animator's state or the calls the listener recorded.
 */
#pragma once
// A scene with one animated object and a listener that records the operations events send.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace animtest {

struct Listener : eng::Component {
  std::vector<std::string> calls;
  std::vector<float> callTimes;  // game time of each call
  bool disableAnimatorOnHit = false;
  bool destroyOnHit = false;
  std::vector<std::string>* sink = nullptr;  // outlives the listener when its object is removed
  void record(const std::string& what) {
    calls.push_back(what);
    if (sink) sink->push_back(what);
    callTimes.push_back(eng::Time::time());
  }
  void Hit() {
    record("Hit");
    // The call is recorded before either switch acts, so the hit that stops the animator is still
    // counted. The object must carry an animator, since the result is used without a null check.
    if (disableAnimatorOnHit) object().getComponent<eng::Animator>()->setEnabled(false);
    if (destroyOnHit) object().destroy();
  }
  void Begin() { record("Begin"); }
  void Enter() { record("Enter"); }
  void Exit() { record("Exit"); }
  void Tagged(int v) { record("Tagged" + std::to_string(v)); }
  int count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c == what;
    return n;
  }
};

// These strings are the names that clips and states pass to event(), onEnter() and onExit(). Being
// inline, the registrar is one object however many test files include this header.
inline const eng::OperationRegistrar<Listener> kListenerOps{{"Hit", &Listener::Hit},
                                                             {"Begin", &Listener::Begin},
                                                             {"Enter", &Listener::Enter},
                                                             {"Exit", &Listener::Exit},
                                                             {"Tagged", &Listener::Tagged}};

class AnimFixture : public ::testing::Test {
protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    app = std::make_unique<eng::App>();
    app->scenes().add("Test", [this](eng::Scene& s) { scene = &s; });
    app->scenes().loadNow("Test");
  }
  void TearDown() override { app.reset(); }

  // An object with a listener and an animator using `controller`.
  eng::Animator* makeAnimator(std::shared_ptr<eng::AnimatorController> controller, const std::string& name = "Char") {
    eng::Object* o = scene->createObject(name);
    // Overwritten by each call: a test with two animators must keep the first pointer itself.
    listener = o->addComponent<Listener>();
    return o->addComponent<eng::Animator>(std::move(controller));
  }
  void frames(int n, double seconds) {
    // The length is real time per frame; the time scale is applied to it later.
    for (int i = 0; i < n; ++i) app->frame(seconds);
  }

  std::unique_ptr<eng::App> app;
  eng::Scene* scene = nullptr;
  Listener* listener = nullptr;
};

}  // namespace animtest
