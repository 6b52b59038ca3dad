// The big map: opening and closing it on both control schemes, the radar with it, the zoom
// limits and the camera following the hero.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/MapSystem/MapAndRadarManager.h"
#include "Game/VeltramSystem/Scripts/MapSystem/Minimap.h"
#include "HudFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "scenes/MapRadar.h"

namespace gametest {
namespace {

using VeltramSystem::ControllerType;
using VeltramSystem::MapAndRadarManager;

// Builds the HUD with the map and radar added, then checks panels, cursor state, zoom and camera
// pose as the big map opens and closes. The map key and Click_Show_Map both act as toggles: the
// first use opens the map, the second closes it. Each test calls buildMap first, since it fills
// the two pointers that the later steps go through.
struct MapTest : HudFixture {
  MapAndRadarManager* map = nullptr;
  VeltramSystem::Minimap* minimap = nullptr;
  void buildMap(ControllerType scheme, Scenes::MapRadarSetup setup = {}) {
    buildWithHud(scheme, [=](eng::Scene& s) { Scenes::AddMapAndRadar(s, setup); });
    // Read only after the scene is built, so that Instance is the manager just added; the minimap
    // component sits on the map camera's own object.
    map = MapAndRadarManager::Instance;
    minimap = map->TopDownCameraForMap->getComponent<VeltramSystem::Minimap>();
  }
};

TEST_F(MapTest, TheMapKeyOpensAndClosesTheMapOnTheKeyboardScheme) {
  buildMap(ControllerType::KeyboardMouse);
  EXPECT_TRUE(shown("Panel_Radar"));
  EXPECT_TRUE(shown("ButtonMap"));
  tapKey("m");
  EXPECT_TRUE(shown("Panel_BigMap"));
  EXPECT_TRUE(map->TopDownCameraForMap->activeSelf());
  EXPECT_FALSE(shown("Panel_Radar"));
  EXPECT_TRUE(eng::Input::cursorVisible());
  EXPECT_EQ(eng::Input::cursorLock(), eng::CursorLock::Confined);
  tapKey("m");
  EXPECT_FALSE(shown("Panel_BigMap"));
  EXPECT_FALSE(map->TopDownCameraForMap->activeSelf());
  EXPECT_TRUE(shown("Panel_Radar"));
  EXPECT_FALSE(eng::Input::cursorVisible());
  EXPECT_TRUE(eng::Input::cursorLocked());
}

TEST_F(MapTest, OnTouchClosingLeavesThePointerAlone) {
  buildMap(ControllerType::Mobile);
  map->Click_Show_Map();
  EXPECT_TRUE(eng::Input::cursorVisible());
  EXPECT_EQ(eng::Input::cursorLock(), eng::CursorLock::Confined);
  // The second call closes the map. On the keyboard scheme this hides and locks the cursor; here
  // it must stay visible and confined.
  map->Click_Show_Map();
  EXPECT_FALSE(shown("Panel_BigMap"));
  EXPECT_TRUE(eng::Input::cursorVisible());
  EXPECT_EQ(eng::Input::cursorLock(), eng::CursorLock::Confined);  // as the open map left it
}

TEST_F(MapTest, WithoutTheRadarItStaysHiddenAlsoAfterTheMap) {
  buildMap(ControllerType::KeyboardMouse, {.showRadar = false});
  EXPECT_FALSE(shown("Panel_Radar"));
  // Opening and closing once would reveal a radar that closing switched on without regard to the
  // setup.
  map->Click_Show_Map();
  map->Click_Show_Map();
  EXPECT_FALSE(shown("Panel_Radar"));
}

TEST_F(MapTest, ZoomStaysBetween30And485) {
  buildMap(ControllerType::KeyboardMouse);
  eng::Camera* cam = minimap->topDownCamera.get();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 100.0f);
  // 35 and 480 each lie 5 inside a limit, so one click must land exactly on 30 or 485, and a click
  // made at the limit must not pass it.
  cam->orthographicSize = 35.0f;
  minimap->Click_ZoomIn();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 30.0f);
  minimap->Click_ZoomIn();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 30.0f);
  cam->orthographicSize = 485.0f;
  minimap->Click_ZoomOut();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 485.0f);
  cam->orthographicSize = 480.0f;
  minimap->Click_ZoomOut();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 485.0f);
}

TEST_F(MapTest, TheMapCameraFollowsTheHeroAtItsOwnHeightWithHisHeadingUp) {
  buildMap(ControllerType::KeyboardMouse);
  map->Click_Show_Map();
  heroObject->transform().setPosition({30, 0, -12});
  heroObject->transform().setEulerAngles({0, 45, 0});
  step(2);
  eng::Transform& t = map->TopDownCameraForMap->transform();
  EXPECT_NEAR(t.position().x, 30.0f, 1e-3f);
  EXPECT_NEAR(t.position().z, -12.0f, 1e-3f);
  // The hero was placed at height 0, so 400 shows that only x and z are taken from him.
  EXPECT_NEAR(t.position().y, 400.0f, 1e-3f);
  EXPECT_NEAR(t.eulerAngles().x, 90.0f, 0.1f);
  // Compared with his yaw as read after the steps, not with 45, so a turn made by his own
  // components does not matter.
  EXPECT_NEAR(t.eulerAngles().y, heroObject->transform().eulerAngles().y, 0.1f);
}

}  // namespace
}  // namespace gametest
