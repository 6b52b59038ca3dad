// The guide path: a ribbon along the navigation mesh from the hero to its end on the first
// level, none on any other.
#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/DynamicPathToTarget.h"
#include "HeroFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/Pointer.h"
#include "scenes/StaticGeometry.h"

namespace gametest {
namespace {

struct GuideTest : HeroFixture {
  DynamicPathToTarget* guide = nullptr;
  void buildGuide(int level) {
    store().setInt(SaveKeys::Objective, level);
    build({0, 0, 0}, [this](eng::Scene& s) {
      auto& geo = Scenes::StaticGeometry::of(s);
      geo.box({.name = "Floor", .center = {0, -0.5f, 20}, .size = {60, 1, 80}, .visible = false});
      // A wall across the straight line: the path has to go round it.
      geo.box({.name = "Wall", .center = {0, 1.5f, 15}, .size = {20, 3, 1}, .visible = false});
      geo.marker("End", {0, 0, 30});
      geo.bakeNavMesh();
      Scenes::AddGuidePath(s, heroObject, "End");
    });
    auto* o = find("GuidePath");
    guide = o ? o->getComponent<DynamicPathToTarget>() : nullptr;
  }
};

TEST_F(GuideTest, OnTheFirstLevelTheRibbonGoesRoundObstaclesAlongTheMesh) {
  buildGuide(0);
  ASSERT_NE(guide, nullptr);
  step(2);
  ASSERT_NE(find("DynamicPath"), nullptr);
  EXPECT_TRUE(guide->followsNavMesh());
  EXPECT_GE(guide->corners().size(), 3u);
  EXPECT_GT(guide->length(), 31.0f);  // longer than the straight 30 m
  EXPECT_EQ(guide->scale(), glm::vec3(2.0f, guide->length(), 1.0f));
  auto* r = find("DynamicPath")->getComponent<eng::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh->indices.size(), 6 * (guide->corners().size() - 1));
  EXPECT_EQ(r->sharedMaterial()->renderQueue(), 2450);
  EXPECT_TRUE(r->sharedMaterial()->isKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_FLOAT_EQ(r->sharedMaterial()->getFloat("_Cutoff"), 0.5f);
  // It follows the hero.
  heroObject->transform().setPosition({10, 0, 25});
  step(2);
  EXPECT_NEAR(guide->corners().front().x, 10.0f, 0.5f);
  EXPECT_LT(guide->length(), 12.0f);
}

TEST_F(GuideTest, OnAnyOtherLevelThereIsNone) {
  buildGuide(1);
  step(2);
  EXPECT_EQ(find("GuidePath"), nullptr);
  EXPECT_EQ(find("DynamicPath"), nullptr);
}

}  // namespace
}  // namespace gametest
