/*
 * Checks the test city twice over: first as data, then by play. The first test compares names,
 * tags, layers, sizes and gaps with the values that scripted runs count on. The other two start
 * the hero at a named marker, hold "w" and watch what the place does to him, so a fixture that is
 * moved or resized shows up as a changed outcome. Each case opens the scene again, so damage or
 * position from one case does not reach the next.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

using namespace scenetest;
using namespace VeltramSystem;

namespace {

// The object must exist, as it is used unchecked. One without a collider gives default-made bounds
// instead of a null dereference.
eng::Bounds boundsOf(eng::Object* o) {
  auto* c = o->getComponent<eng::Collider>();
  return c ? c->bounds() : eng::Bounds{};
}

}  // namespace

struct TestCityTest : CityFixture {};

TEST_F(TestCityTest, FixturesCarryTheirNamesTagsAndLayers) {
  open("TestCity");
  step(2);
  struct Case {
    const char* name;
    const char* tag;
    bool trigger;
    bool ground;  // on the hero's ground layers
  };
  const Case cases[] = {
      {"Ground", "Ground", false, true},          {"Road_Straight", "Ground", false, true},
      {"Slope_Back", "Ground", false, true},      {"Runway", "Ground", false, true},
      {"Block_Ground", "Ground", false, true},    {"Ledge_Kill", "Untagged", false, true},
      {"Ledge_Safe", "Untagged", false, true},    {"LowCeiling", "Untagged", false, false},
      {"Wall_Behind", "Untagged", false, true},   {"Wall_Untagged", "Untagged", false, true},
      {"Obstacle_Runway", "Untagged", false, true}, {"Wall_Air", "Untagged", false, true},
      {"Water_Pool", "Water", true, false},       {"Water_A", "Water", true, false},
      {"Water_B", "Water", true, false},          {"Water_Lake", "Water", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Object* o = find(c.name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag(), c.tag);
    auto* col = o->getComponent<eng::Collider>();
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->isTrigger(), c.trigger);
    // The ground flag is compared for solid fixtures only; for the water triggers its value in the
    // table has no effect.
    if (!c.trigger) {
      // Shifts the bit for the object's layer down to the lowest place and masks off the rest.
      // With layer 3 and a mask of binary 1000 the result is 1; on a layer outside the mask it is
      // 0.
      EXPECT_EQ((Layers::GroundMask >> o->layer()) & 1u, c.ground ? 1u : 0u);
    }
  }
  for (const char* marker : {"HeroStart", "Spot_Blast", "Ledge_Kill_Start", "Ledge_Safe_Start", "LowCeiling_Start",
                             "Wall_Behind_Start", "Water_Pool_Start", "Water_AB_Start", "Spot_Car_Test", "Spot_Plane_Test",
                             "Spot_Heli_Test", "Spot_Boat_Test"})
    EXPECT_NE(find(marker), nullptr) << marker;

  // The hero stands on the ground at y = 0, facing +Z.
  EXPECT_NEAR(heroPos().y, 0.0f, 0.02f);
  EXPECT_NEAR(hero->transform().forward().z, 1.0f, 1e-3f);
  // Casts from 1 m above the feet, so the ray starts clear of the floor and must meet Ground
  // before any other object on the ground layers.
  auto hit = eng::Physics::raycast(heroPos() + glm::vec3(0, 1, 0), {0, -1, 0}, 5.0f, Layers::GroundMask);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Ground");
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);

  // Sizes and placements the scripts rely on.
  auto size = [&](const char* n) { return boundsOf(find(n)).size(); };
  EXPECT_NEAR(size("Water_Pool").x, 10.0f, 0.01f);
  EXPECT_NEAR(size("Water_Pool").y, 3.0f, 0.01f);
  EXPECT_NEAR(size("Water_Pool").z, 10.0f, 0.01f);
  EXPECT_NEAR(size("Water_Lake").x, 100.0f, 0.01f);
  EXPECT_NEAR(size("Water_Lake").z, 100.0f, 0.01f);
  eng::Bounds a = boundsOf(find("Water_A")), b = boundsOf(find("Water_B"));
  // The overlap along z is the smaller far end minus the larger near end. Ranges of 0 to 10 and 8
  // to 18 give 10 - 8 = 2; ranges that do not meet give a negative number.
  EXPECT_NEAR(std::min(a.max.z, b.max.z) - std::max(a.min.z, b.min.z), 2.0f, 0.01f);
  EXPECT_GE(size("Road_Straight").z, 300.0f);
  EXPECT_NEAR(size("Runway").z, 600.0f, 0.01f);
  EXPECT_NEAR(size("Block_Ground").x, 10.0f, 0.01f);
  EXPECT_NEAR(size("Block_Ground").y, 10.0f, 0.01f);
  // The forward vector has length 1, so its y is the sine of the slope: about 0.259 for 15
  // degrees. The absolute value accepts a slope facing up or down.
  float slope = std::asin(find("Slope_Back")->transform().forward().y);
  EXPECT_NEAR(std::abs(glm::degrees(slope)), 15.0f, 0.01f);
  glm::vec3 start = find("Wall_Behind_Start")->transform().position();
  // Measured from the wall's +Z face to the marker: a face at z = 7 and a marker at z = 10 leave
  // the 3 m of run-up.
  EXPECT_NEAR(start.z - boundsOf(find("Wall_Behind")).max.z, 3.0f, 0.01f);
  // The ceiling clears the standing hero's capsule by 5 cm.
  auto* capsule = hero->getComponent<eng::CharacterController>();
  // The capsule's centre is an offset from the hero's origin, so the top is the origin plus that
  // offset plus half the height. With a centre of 0.9 and a height of 1.8 the top is at 1.8, and
  // the ceiling would have to start at 1.85.
  float capsuleTop = heroPos().y + capsule->center().y + capsule->height() * 0.5f;
  EXPECT_NEAR(boundsOf(find("LowCeiling")).min.y - capsuleTop, 0.05f, 0.005f);
}

TEST_F(TestCityTest, LedgeKillKillsAndLedgeSafeSparesTheHeroWalkingOff) {
  struct Case {
    const char* start;
    bool dies;
    float lowSpeed, highSpeed;  // the landing speed's expected band
  };
  // The two speed bands do not touch (12.99 against 13.2), so one landing speed can never satisfy
  // both cases.
  for (Case c : {Case{"Ledge_Kill_Start", true, 13.2f, 13.7f}, Case{"Ledge_Safe_Start", false, 12.6f, 12.99f}}) {
    SCOPED_TRACE(c.start);
    openAt("TestCity", c.start);
    step(10);
    float top = heroPos().y;
    ASSERT_GT(top, 5.0f);  // seeded on the platform, not moved below it
    keyDown("w");
    float landing = 0.0f;
    bool fell = false;
    // Stops on the first frame he is no longer falling after having dropped, or after 300 frames,
    // 5 s. Without the fell flag the loop would end at once, since he is not falling while he
    // still walks on the platform.
    for (int i = 0; i < 300 && !(fell && !hero->isFalling); ++i) {
      step();
      fell = fell || heroPos().y < top - 1.0f;
      // Keeps the highest speed of the whole run, sideways motion included, so the impact speed is
      // not lost if the velocity has already dropped when the loop ends.
      landing = std::max(landing, glm::length(hero->previousVelocity));
    }
    keyUp("w");
    EXPECT_TRUE(fell);
    EXPECT_NEAR(heroPos().y, 0.0f, 0.05f);
    EXPECT_EQ(hero->Health == 0, c.dies) << "landed at " << landing << " m/s";
    EXPECT_GE(landing, c.lowSpeed);
    EXPECT_LE(landing, c.highSpeed);
  }
}

TEST_F(TestCityTest, WaterFixturesMakeTheHeroSwim) {
  struct Case {
    const char* start;
    const char* water;
  };
  for (Case c : {Case{"Water_Pool_Start", "Water_Pool"}, Case{"Water_AB_Start", "Water_A"}, Case{"Water_Lake_DockEnd", "Water_Lake"}}) {
    SCOPED_TRACE(c.start);
    openAt("TestCity", c.start);
    step(2);
    // He must start out dry, or the wait below would succeed without his having walked in.
    EXPECT_FALSE(loco->isSwimming);
    keyDown("w");
    bool swam = stepUntil([&] { return loco->isSwimming; }, 8.0f);
    keyUp("w");
    ASSERT_TRUE(swam);
    // Water_A and Water_B overlap, so this also shows that walking in from the marker touches
    // Water_A first.
    EXPECT_EQ(loco->waterInTouch.get(), find(c.water));
    EXPECT_GT(hero->Health, 0);
  }
}
