// The target arrow: its two geometric rules and the frame it draws for targets ahead, behind,
// off the side, with the big map open and with hovering off.
#include <cmath>

#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/TargetPointer.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "scenes/Pointer.h"
#include "tests/support/SceneFixture.h"

namespace gametest {
namespace {

using VeltramSystem::TargetPointer;
using Mode = TargetPointer::Mode;

TEST(PointerGeometry, AngleIsClockwiseFromTheRightWithYDown) {
  struct Case {
    glm::vec2 to;
    float angle;
  };
  for (Case c : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, -90}, Case{{-1, -1}, 225},
                 Case{{0, 0}, 0}})
    EXPECT_NEAR(TargetPointer::CalculateAngle(0, 0, c.to.x, c.to.y), c.angle, 1e-3f) << c.to.x << "," << c.to.y;
}

TEST(PointerGeometry, ProjectsOntoTheEdgeBand) {
  struct Case {
    glm::vec2 in, out;
  };
  for (Case c : {Case{{2400, 540}, {1905, 540}},   // beyond the right edge at mid-height
                 Case{{-960, 1620}, {15, 1065}},   // far down-left: the bottom-left corner
                 Case{{960, 2000}, {960, 1065}},   // straight down
                 Case{{960, 540}, {960, 540}}}) {  // the centre has no direction: left as it is
    glm::vec2 p = TargetPointer::ProjectToEdge(c.in.x, c.in.y, 1920, 1080, 15.0f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, c.out.x, 0.01f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(p.y, c.out.y, 0.01f) << c.in.x << "," << c.in.y;
  }
}

struct PointerTest : eng::test::SceneFixture {
  TargetPointer* pointer = nullptr;
  VeltramSystem::MapAndRadarManager* map = nullptr;
  eng::Object* target = nullptr;

  void SetUp() override {
    load([this](eng::Scene& s) {
      eng::Object* cam = s.createObject("Cam");
      cam->transform().setPosition({0, 2, 0});
      cam->addComponent<eng::Camera>()->fieldOfView = 60.0f;
      eng::Object* m = s.createObject("Map");
      map = m->addComponent<VeltramSystem::MapAndRadarManager>();
      map->ActorCamera = cam;
      map->Panel_Map = s.createObject("Panel_BigMap");
      map->Panel_Map->setActive(false);
      Scenes::AddTargetPointer(s);
      target = s.createObject("Target");
    });
    pointer = TargetPointer::Instance;
    pointer->setEnabled(true);
    pointer->PointedTarget = target;
    step();
  }
  // The target put so that its anchor (20 m above it) is at `anchor`.
  TargetPointer::Frame frameFor(glm::vec3 anchor) {
    target->transform().setPosition(anchor - glm::vec3(0, 20, 0));
    return pointer->Compute();
  }
};

TEST_F(PointerTest, ATargetAheadGetsTheArrowAboveItPointingDown) {
  ASSERT_EQ(eng::Screen::width(), 1920);
  auto f = frameFor({0, 2, 30});
  EXPECT_EQ(f.mode, Mode::OnScreen);
  EXPECT_NEAR(f.anchor.x, 960, 0.5f);
  EXPECT_NEAR(f.anchor.y, 540, 0.5f);
  EXPECT_NEAR(f.pivot.x, 960, 0.5f);
  EXPECT_NEAR(f.pivot.y, 510, 0.5f);  // `size` pixels above the anchor
  EXPECT_NEAR(f.angle, 90, 1e-3f);
}

TEST_F(PointerTest, OffScreenTargetsGetTheArrowAtTheEdgeTheirWay) {
  struct Case {
    const char* name;
    glm::vec3 anchor;
    glm::vec2 pivot;
    float angle;
  };
  for (Case c : {Case{"right", {60, 2, 10}, {1905, 540}, 0}, Case{"straight behind", {0, 2, -30}, {960, 1065}, 90},
                 Case{"behind, a little low", {0, 1.5f, -30}, {960, 1065}, 90}}) {
    auto f = frameFor(c.anchor);
    EXPECT_EQ(f.mode, Mode::OffScreen) << c.name;
    EXPECT_NEAR(f.pivot.x, c.pivot.x, 0.5f) << c.name;
    EXPECT_NEAR(f.pivot.y, c.pivot.y, 0.5f) << c.name;
    EXPECT_NEAR(f.angle, c.angle, 1e-2f) << c.name;
  }
  // Behind and to the right is pointed at on the right, behind and to the left on the left.
  EXPECT_GT(frameFor({20, 2, -30}).pivot.x, 960.0f);
  EXPECT_LT(frameFor({-20, 2, -30}).pivot.x, 960.0f);
}

TEST_F(PointerTest, NothingIsDrawnWithTheMapOpenHoveringOffSwitchedOffOrWithoutATarget) {
  const glm::vec3 ahead{0, 2, 30};
  map->Panel_Map->setActive(true);
  EXPECT_EQ(frameFor(ahead).mode, Mode::None);
  map->Panel_Map->setActive(false);
  pointer->hoverOnScreen = false;
  EXPECT_EQ(frameFor(ahead).mode, Mode::None);
  EXPECT_EQ(frameFor({60, 2, 10}).mode, Mode::OffScreen);  // off screen it still shows
  pointer->setEnabled(false);
  EXPECT_EQ(frameFor({60, 2, 10}).mode, Mode::None);
  pointer->setEnabled(true);
  target->destroy();
  step();
  EXPECT_EQ(pointer->Compute().mode, Mode::None);
}

}  // namespace
}  // namespace gametest
