// A car or motorbike driven into deep water drowns: the rider comes out swimming, the vehicle
// stops driving and is removed; through shallow water it drives on.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/WaterAndBoat/DeepWater.h"
#include "VehicleFixture.h"

using namespace VeltramSystem;

namespace {

struct DeepWaterTest : gametest::VehicleFixture {
  // A ford 0.4 m deep across the car's road 15 m ahead of it, and 30 m ahead of both a raised
  // block of water 2 m deep.
  void buildWithFord(std::function<void(eng::Scene&)> extra = {}) {
    buildVehicles(ControllerType::KeyboardMouse, [extra](eng::Scene& s) {
      auto& geo = Scenes::StaticGeometry::of(s);
      geo.water({.name = "Ford", .surfaceCenter = {10, 0.4f, 26}, .size = {12, 6}, .depth = 0.4f});
      geo.water({.name = "Deep", .surfaceCenter = {0, 2, 60}, .size = {40, 40}, .depth = 2});
      if (extra) extra(s);
    });
  }
};

TEST_F(DeepWaterTest, DrivenIntoDeepWaterTheRiderSwimsAndTheVehicleIsRemoved) {
  // The pool's wall of water stands 30 m ahead of both; the car first fords the shallow water.
  for (bool isBike : {false, true}) {
    SCOPED_TRACE(isBike ? "motorbike" : "car");
    buildWithFord();
    eng::Component* v = isBike ? static_cast<eng::Component*>(bike) : car;
    eng::Object* o = &v->object();
    standBeside(*v);
    interact();
    stepSeconds(0.3f);
    ASSERT_TRUE(heroOn(*v));
    keyDown("w");
    if (!isBike) {
      ASSERT_TRUE(stepUntil([&] { return o->transform().position().z > 30.0f; }, 10.0f));
      EXPECT_FALSE(o->getComponent<DeepWater>()->flooded);  // waded through the ford
      EXPECT_TRUE(heroOn(*v));
    }
    ASSERT_TRUE(stepUntil([&] { return !heroOn(*v); }, 12.0f));
    EXPECT_TRUE(o->getComponent<DeepWater>()->flooded);
    EXPECT_GT(o->transform().position().z, 36.0f);  // at the water, not before
    ASSERT_TRUE(stepUntil([&] { return loco->isSwimming; }, 1.0f));
    EXPECT_TRUE(hero->bodyVisual->activeInHierarchy());
    EXPECT_TRUE(loco->enabled());
    EXPECT_TRUE(shown("CharacterPanel") || !shown("VehiclePanel"));
    // The wreck drives no further and is gone a little later.
    float z = o->transform().position().z;
    stepSeconds(1.0f);
    if (eng::Object* wreck = object(o->name())) {
      EXPECT_LT(wreck->transform().position().z - z, 3.0f);
    }
    stepSeconds(2.0f);
    EXPECT_EQ(object(isBike ? "Bike_Test" : "Car_Test"), nullptr);
    keyUp("w");
  }
}

TEST_F(DeepWaterTest, TheRiderComesOutOnTheOpenSideNotIntoAWall) {
  // A wall along the car's left, where its exit point is, from before the water to its end.
  buildWithFord([](eng::Scene& s) { gametest::addBox(s, "Quay", {7.5f, 2, 55}, {2, 4, 50}, Layers::Ground); });
  standBeside(*car);
  interact();
  stepSeconds(0.3f);
  ASSERT_TRUE(heroOn(*car));
  keyDown("w");
  ASSERT_TRUE(stepUntil([&] { return !heroOn(*car); }, 12.0f));
  keyUp("w");
  EXPECT_GT(heroPos().x, 10.5f);  // the right-hand side
  ASSERT_TRUE(stepUntil([&] { return loco->isSwimming; }, 1.0f));
}

}  // namespace
