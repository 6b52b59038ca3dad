#pragma once
// A headless scene fixture: an app with a temporary store, a quiet log and a seeded random,
// a scene built from code, fixed-time frames and scripted input.
//
//   struct DoorTest : eng::test::SceneFixture {};
//   TEST_F(DoorTest, Opens) {
//     load([](eng::Scene& s) { ... });
//     tapKey("e");
//     stepSeconds(1.5f);
//     EXPECT_TRUE(...);
//   }
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TempFolder.h"
#include "engine/store/Store.h"

namespace eng::test {

class SceneFixture : public ::testing::Test {
protected:
  SceneFixture();
  ~SceneFixture() override;

  // Registers `builder` under `name` and loads it at once.
  Scene& load(std::function<void(Scene&)> builder, const std::string& name = "Test");
  Scene& scene() { return *app.scenes().active(); }

  // One frame of the app, as a host runs it.
  void step(int frames = 1);
  void stepSeconds(float gameOrRealSeconds);
  // Steps until `done` holds or `maxSeconds` of frames have passed; returns whether it held.
  bool stepUntil(const std::function<bool()>& done, float maxSeconds);

  // Scripted input (takes effect on the next step).
  void keyDown(std::string_view key);
  void keyUp(std::string_view key);
  void tapKey(std::string_view key);  // down for one frame, then up for one frame
  void holdKey(std::string_view key, float seconds);
  void moveMouse(glm::vec2 delta);

  Object* find(std::string_view name) const;
  Store& store() { return Store::global(); }
  const std::string& storePath() const { return storePath_; }
  // Closes and reopens the store file (what a restart of the program would read).
  void reopenStore();

  App app;
  double frameTime = 1.0 / 60.0;

private:
  TempFolder dir_{"veltram-test"};
  std::string storePath_;
};

}  // namespace eng::test
