/*
 * Gives each test a fresh app, store and input state, then drives them by hand: a test loads a
 * scene, sets input, steps frames and checks what it finds. Stepping calls the app's frame with a
 * fixed time, so results don't depend on the wall clock. Log, random, input and store are
 * process-wide, so the constructor resets them.
 */
#include "tests/support/SceneFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace eng::test {

SceneFixture::SceneFixture() {
  Log::setEcho(std::getenv("VELTRAM_TEST_LOG") != nullptr);
  Log::clear();
  Random::seed(1234);
  Input::reset();
  storePath_ = dir_.file("store.db");
  // Opening replaces the cache with the fresh file's (empty) contents.
  Store::global().close();
  Store::global().open(storePath_);
}

SceneFixture::~SceneFixture() {
  // Members are destroyed after this body, so the store is closed while its folder object still
  // exists.
  Store::global().close();
  Input::reset();
}

Scene& SceneFixture::load(std::function<void(Scene&)> builder, const std::string& name) {
  app.scenes().add(name, std::move(builder));
  app.scenes().loadNow(name);
  return scene();
}

void SceneFixture::step(int frames) {
  for (int i = 0; i < frames; ++i) app.frame(frameTime);
}

void SceneFixture::stepSeconds(float seconds) {
  // Rounds to the nearest frame: at 1/60 s, 1.5 s gives 90 frames, and 0.001 s gives 0, which the
  // next line raises to 1.
  int frames = int(seconds / frameTime + 0.5);
  step(frames < 1 ? 1 : frames);
}

bool SceneFixture::stepUntil(const std::function<bool()>& done, float maxSeconds) {
  int frames = int(maxSeconds / frameTime + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    step();
  }
  // Checks once more, since the last step may have made it true.
  return done();
}

void SceneFixture::keyDown(std::string_view key) { Input::keyboard().setKey(key, true); }
void SceneFixture::keyUp(std::string_view key) { Input::keyboard().setKey(key, false); }

void SceneFixture::tapKey(std::string_view key) {
  keyDown(key);
  step();
  keyUp(key);
  step();
}

void SceneFixture::holdKey(std::string_view key, float seconds) {
  keyDown(key);
  stepSeconds(seconds);
  keyUp(key);
}

void SceneFixture::moveMouse(glm::vec2 delta) { Input::mouse().addMotion(delta); }

Object* SceneFixture::find(std::string_view name) const { return World::current().find(name); }

void SceneFixture::reopenStore() {
  Store::global().close();
  Store::global().open(storePath_);
}

}  // namespace eng::test
