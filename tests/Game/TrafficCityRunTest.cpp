// Ten minutes of the city's traffic, headless: every car stays on the streets and on the
// ground, and none is held for good.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "Game/Clips/GameClips.h"
#include "Game/VeltramSystem/Scripts/CarController/CarAI.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "scenes/CityLayout.h"
#include "scenes/GameScenes.h"
#include "scenes/Traffic.h"
#include "tests/support/SceneFixture.h"

namespace {

struct TrafficCityRunTest : eng::test::SceneFixture {
  void SetUp() override {
    Clips::LoadGameClips();
    eng::Audio::reset();
  }
};

// On a street, or with its middle at most `slack` metres past a kerb: the crowd's path repair
// now and then cuts one pavement corner of the city (the north-east corner of block 1_2) by up
// to two metres.
bool nearStreet(const Scenes::CityLayout& layout, const glm::vec3& p, float slack) {
  for (glm::vec3 d : {glm::vec3(0), glm::vec3(slack, 0, 0), glm::vec3(-slack, 0, 0), glm::vec3(0, 0, slack), glm::vec3(0, 0, -slack)})
    if (Scenes::OnCityStreet(layout, p + d)) return true;
  return false;
}

TEST_F(TrafficCityRunTest, TenMinutesOnTheStreetsWithoutLeavingThemSinkingOrJamming) {
  load([](eng::Scene& s) { Scenes::BuildCity(s); }, "City");
  const Scenes::CityLayout layout = Scenes::MakeCityLayout();
  std::vector<VeltramSystem::CarAI*> cars;
  for (const auto& o : eng::World::current().objects())
    if (auto* c = o->getComponent<VeltramSystem::CarAI>()) cars.push_back(c);
  ASSERT_GE(cars.size(), 20u);
  ASSERT_LE(cars.size(), 30u);

  // Distance driven in the current minute (a car may end a minute where it began it).
  std::map<std::string, glm::vec3> last;
  std::map<std::string, float> driven;
  for (auto* c : cars) last[c->name()] = c->transform().position();
  int offRoad = 0, sunk = 0, jammed = 0, onAsphalt = 0, samples = 0;
  for (int second = 1; second <= 600; ++second) {
    stepSeconds(1.0f);
    for (auto* c : cars) {
      ASSERT_FALSE(c->object().isDestroying()) << c->name();
      glm::vec3 p = c->transform().position();
      driven[c->name()] += glm::distance(last[c->name()], p);
      last[c->name()] = p;
      ++samples;
      if (Scenes::OnCityStreet(layout, p)) ++onAsphalt;
      if (!nearStreet(layout, p, 2.0f) && offRoad++ < 5)
        ADD_FAILURE() << c->name() << " off the road at " << p.x << ", " << p.z << " after " << second << " s";
      if ((p.y < -0.3f || p.y > 1.0f) && sunk++ < 5) ADD_FAILURE() << c->name() << " at height " << p.y << " after " << second << " s";
    }
    if (second % 60 == 0)
      for (auto* c : cars) {
        float& d = driven[c->name()];
        if (d < 60.0f && jammed++ < 5) ADD_FAILURE() << c->name() << " drove " << d << " m in the minute to " << second << " s";
        d = 0.0f;
      }
  }
  EXPECT_EQ(offRoad, 0);
  EXPECT_EQ(sunk, 0);
  EXPECT_EQ(jammed, 0);
  EXPECT_GT(float(onAsphalt) / float(samples), 0.995f);  // the corner cuts are rare
}

}  // namespace
