/*
 * Opens the built city and checks what a player meets there: firm ground, water, lamps, a
 * fountain, a navigation mesh, two ledges and a stair to a roof. Where a scene test needs
 * positions it makes its own plan with MakeCityLayout, so its numbers match the scene only while
 * the city is built from the default settings. The last test opens no scene: it compares plans
 * with each other and checks that buildings, stairs and the hero's start keep clear of one
 * another.
 */
#include <gtest/gtest.h>

#include "CityFixture.h"
#include "Game/VeltramSystem/Scripts/Layers.h"
#include "Game/VeltramSystem/Scripts/Managers/StreetLamps.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CityLayout.h"
#include "scenes/CityScene.h"

using namespace scenetest;
using namespace VeltramSystem;

struct CityTest : CityFixture {};

TEST_F(CityTest, HeroStartsOnGroundWithWaterLampsAndANavMesh) {
  open("City");
  ASSERT_NE(hero, nullptr);
  glm::vec3 start = heroPos();
  // The ray starts 1 above the hero's position and is 3 long, so it finds ground down to 2 below
  // him; the next checks then demand it within 0.05 of his feet.
  auto hit = eng::Physics::raycast(start + glm::vec3(0, 1, 0), {0, -1, 0}, 3.0f, Layers::GroundMask);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, start.y, 0.05f);
  step(30);
  EXPECT_TRUE(loco->Grounded);
  EXPECT_NEAR(glm::length(heroPos() - start), 0.0f, 0.05f);  // standing, not sinking or sliding
  EXPECT_EQ(hero->Health, 100);

  auto waters = eng::World::current().findAllWithTag("Water");
  ASSERT_FALSE(waters.empty());
  for (eng::Object* w : waters) {
    auto* c = w->getComponent<eng::Collider>();
    ASSERT_NE(c, nullptr) << w->name();
    EXPECT_TRUE(c->isTrigger()) << w->name();
  }
  EXPECT_NE(find("Harbour_Water_Surface"), nullptr);

  // Lamps are listed for the clock and dark by day.
  eng::Object* lampsRoot = find("StreetLamps");
  ASSERT_NE(lampsRoot, nullptr);
  auto* lamps = lampsRoot->getComponent<VeltramSystem::StreetLamps>();
  ASSERT_NE(lamps, nullptr);
  // The count also keeps the next loop from passing on an empty list.
  EXPECT_GT(lamps->lamps.size(), 50u);
  for (auto& l : lamps->lamps) EXPECT_FALSE(l->activeSelf());
  // Both car park decks are lit by lamps the clock switches: some listed lamp stands over each.
  Scenes::CityLayout plan = Scenes::MakeCityLayout();
  const Scenes::CarPark& park = plan.carPark;
  for (auto [deck, top] : {std::pair{park.lower, park.lowerTop}, std::pair{park.upper, park.upperTop}}) {
    int over = 0;
    for (auto& l : lamps->lamps) {
      glm::vec3 p = l->transform().position();
      // Adds 1 for a lamp inside the deck's outline and between 2 and 4.5 above its top: for a top
      // at 3, a lamp at 6 counts and one at 8 does not.
      over += deck.contains({p.x, p.z}) && p.y > top + 2.0f && p.y < top + 4.5f;
    }
    EXPECT_GE(over, 2) << "deck at " << top;
  }
  // The fountain's water is not under a visible block: what stops people there is unseen.
  eng::Object* fountain = find("Fountain");
  ASSERT_NE(fountain, nullptr);
  EXPECT_EQ(fountain->getComponent<eng::MeshRenderer>(), nullptr);

  auto* nav = scene().findSystem<eng::NavSystem>();
  ASSERT_NE(nav, nullptr);
  glm::vec3 onMesh;
  EXPECT_TRUE(nav->samplePosition(start, 1.0f, &onMesh));
}

TEST_F(CityTest, CarParkLedgesOneDeadlyOneSurvivable) {
  for (auto [marker, dies] : {std::pair{"Ledge_High", true}, std::pair{"Ledge_Low", false}}) {
    SCOPED_TRACE(marker);
    openAt("City", marker);
    step(10);
    float top = heroPos().y;
    ASSERT_GT(top, 4.0f);  // seeded on the deck, not moved below it
    keyDown("s");  // both ledges face away from the camera's forward
    bool fell = false;
    // Runs until he has dropped and landed, or for 400 frames. fell stays true once he is more
    // than 1 below the deck; without it the loop would end at once, while he still stands there
    // with isFalling false.
    for (int i = 0; i < 400 && !(fell && !hero->isFalling); ++i) {
      step();
      fell = fell || heroPos().y < top - 1.0f;
    }
    keyUp("s");
    EXPECT_TRUE(fell);
    EXPECT_LT(heroPos().y, 1.0f);
    EXPECT_EQ(hero->Health == 0, dies);
  }
}

TEST_F(CityTest, StairsReachARoof) {
  // The first stair of the plan (the city is built from the default plan).
  Scenes::CityLayout plan = Scenes::MakeCityLayout();
  const Scenes::Building* b = nullptr;
  for (const auto& bd : plan.buildings)
    if (bd.hasStair && !b) b = &bd;
  ASSERT_NE(b, nullptr);
  // The stair's direction without its rise picks the key to hold. A stair from (0, 0, 0) to (0, 6,
  // -8) gives dir (0, 0, -1), hence "s"; this expects stairs that run along x or z.
  glm::vec3 run = b->stair.top - b->stair.bottom;
  glm::vec3 dir = glm::normalize(glm::vec3(run.x, 0, run.z));
  const char* key = std::abs(dir.z) > 0.5f ? (dir.z > 0 ? "w" : "s") : (dir.x > 0 ? "d" : "a");
  open("City");
  // Saved between the two opens so that the second starts the hero here: 1 short of the stair's
  // foot and 0.05 above it, with the whole climb ahead.
  store().setString(SaveKeys::LastLocation,
                    SavedState::FormatLocation(b->stair.bottom - dir * 1.0f + glm::vec3(0, 0.05f, 0)));
  open("City");
  step(5);
  keyDown(key);
  float top = b->stair.top.y;
  bool up = stepUntil([&] { return heroPos().y > top - 0.1f; }, 15.0f);
  keyUp(key);
  EXPECT_TRUE(up) << "stopped at " << heroPos().y << " of " << top;
  EXPECT_GT(hero->Health, 0);
}

TEST(CityLayoutTest, SameSeedSamePlanAndBuildingsStayOnTheirLots) {
  Scenes::CityLayout a = Scenes::MakeCityLayout(), b = Scenes::MakeCityLayout();
  ASSERT_EQ(a.buildings.size(), b.buildings.size());
  for (size_t i = 0; i < a.buildings.size(); ++i) {
    // Compared without tolerance: the same seed must repeat the very same numbers.
    EXPECT_EQ(a.buildings[i].footprint.min, b.buildings[i].footprint.min);
    EXPECT_EQ(a.buildings[i].height, b.buildings[i].height);
  }
  Scenes::CitySettings other;
  other.seed = 99;
  Scenes::CityLayout c = Scenes::MakeCityLayout(other);
  bool differs = c.buildings.size() != a.buildings.size();
  // When the sizes differ the loop is skipped, so c is not indexed past its end.
  for (size_t i = 0; !differs && i < a.buildings.size(); ++i)
    differs = c.buildings[i].height != a.buildings[i].height || c.buildings[i].footprint.min != a.buildings[i].footprint.min;
  EXPECT_TRUE(differs);

  EXPECT_GT(a.buildings.size(), 40u);
  for (size_t i = 0; i < a.buildings.size(); ++i) {
    const auto& bd = a.buildings[i];
    SCOPED_TRACE(bd.name);
    bool onLot = false;
    for (const auto& blk : a.blocks) {
      // The lot is widened by 0.01 so that a building flush with its edge still counts as inside.
      // Both corners must lie in the same lot, not in two neighbouring ones.
      Scenes::Rect lot = blk.lot.inset(-0.01f);
      onLot = onLot || (lot.contains(bd.footprint.min) && lot.contains(bd.footprint.max));
    }
    EXPECT_TRUE(onLot);
    for (size_t j = i + 1; j < a.buildings.size(); ++j) EXPECT_FALSE(bd.footprint.overlaps(a.buildings[j].footprint));
    if (bd.hasStair) {
      // The stair and its landing stand beside the building, off every other building.
      EXPECT_FALSE(bd.stair.landing.overlaps(bd.footprint.inset(0.01f)));
      // Starts from 0, unlike the footprint loop above: overlap of two footprints is mutual, but
      // this landing has to be held against the earlier buildings too.
      for (size_t j = 0; j < a.buildings.size(); ++j)
        if (j != i) {
          EXPECT_FALSE(bd.stair.landing.overlaps(a.buildings[j].footprint));
        }
    }
  }
  // The hero's start is on a pavement, off the buildings.
  for (const auto& bd : a.buildings) EXPECT_FALSE(bd.footprint.inset(-0.5f).contains({a.heroStart.x, a.heroStart.z}));
}
