#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/SpawnLog.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

using namespace ScriptedPlay;

namespace {
struct SpawnLogTest : ::testing::Test {
  eng::App app;
  SpawnLog log;
  void SetUp() override {
    eng::Log::setEcho(false);
    for (const char* name : {"Street", "Garage"})
      app.scenes().add(name, [](eng::Scene& s) { s.createObject("Lamp"); });
    app.scenes().loadNow("Street");
  }
  eng::Scene& scene() { return *app.scenes().active(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : log.section()) out.push_back(e["name"]);
    return out;
  }
};
}  // namespace

TEST_F(SpawnLogTest, ListsEachSpawnOnceWithoutItsPartsOrTheScenesOwnObjects) {
  log.observe();  // the start: Lamp is the scene's
  scene().createObject("StartedByAComponent");
  log.observe();  // the frame after a load: what starting components make is the scene's too
  eng::Object* wreck = scene().createObject("Wreck");
  wreck->transform().setPosition({3, 0, 4});
  scene().createObject("Wheel", wreck);
  log.observe();
  scene().createObject("Loot_Cash");
  log.observe();
  log.observe();  // nothing new: nothing twice
  EXPECT_EQ(names(), (std::vector<std::string>{"Wreck", "Loot_Cash"}));
  EXPECT_EQ(log.section()[0]["position"], Json::array({3.0, 0.0, 4.0}));
  // A report starts the list over; a load's objects are not spawns.
  log.clear();
  app.scenes().loadNow("Garage");
  log.observe();
  log.observe();
  EXPECT_TRUE(log.section().empty());
  scene().createObject("Blood");
  log.observe();
  EXPECT_EQ(names(), (std::vector<std::string>{"Blood"}));
}
