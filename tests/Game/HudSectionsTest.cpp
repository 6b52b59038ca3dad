// The hud and camera sections of the state report carry the names scripts read.
#include <gtest/gtest.h>

#include "Game/Scripts/ScriptedPlay/AdsSections.h"
#include "Game/Scripts/ScriptedPlay/HudSections.h"
#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "HudFixture.h"

using namespace gametest;
using ScriptedPlay::Json;

struct HudSectionsTest : HudFixture {};

// Sets up one known state and compares the report with it. No frame is stepped between the hit and
// the report, so the damage flash and camera shake still have their starting values.
TEST_F(HudSectionsTest, ReportsPanelsTextsWidgetsCameraAndAdRequests) {
  ScriptedPlay::InstallHudSections();
  ScriptedPlay::InstallAdsSections();
  store().setInt("Coin", 150);
  buildWithHud();
  // One hit feeds several checks below: the health bar at (100 - 30) / 100 = 0.7, the
  // half-transparent red of Image_Damage and the shake impulse of 0.25.
  hero->GetDamagePlayer(30);
  hud->ShowInteractionText("PRESS E TO INTERACT");
  Json s = ScriptedPlay::StateReport::build(true);

  const Json& h = s["hud"];
  auto has = [](const Json& list, const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); };
  EXPECT_TRUE(has(h["visiblePanels"], "Panel_Map"));
  EXPECT_TRUE(has(h["visiblePanels"], "InteractionText"));
  EXPECT_FALSE(has(h["visiblePanels"], "Panel_Pause"));
  // The touch controls are hidden in the keyboard layout that buildWithHud() uses by default.
  EXPECT_FALSE(has(h["visiblePanels"], "CharacterPanel"));
  EXPECT_EQ(h["texts"]["Text_Coin"], "150");
  EXPECT_EQ(h["texts"]["InteractionText"], "PRESS E TO INTERACT");
  EXPECT_FALSE(h["texts"].contains("Text_Warning"));  // hidden texts are not shown texts
  EXPECT_NEAR(h["widgets"]["Image_Health"]["fill"].get<float>(), 0.7f, 1e-5f);
  EXPECT_EQ(h["widgets"]["Button_Interact"]["sprite"], "interactSprite");
  // Widgets are listed even when hidden, unlike texts: this button sits under the hidden
  // CharacterPanel, and Button_Pistol below is reported with visible set to false.
  EXPECT_EQ(h["widgets"]["Button_Hit"]["parent"], "CharacterPanel");
  EXPECT_EQ(h["widgets"]["slider_Propeller"]["max"], 500.0f);
  EXPECT_FALSE(h["widgets"]["Button_Pistol"]["visible"].get<bool>());
  EXPECT_EQ(h["widgets"]["Image_Damage"]["color"], Json::array({1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_FLOAT_EQ(h["canvasScale"].get<float>(), 1.0f);
  EXPECT_FALSE(h["isPaused"].get<bool>());

  const Json& c = s["camera"];
  EXPECT_EQ(c["viewTarget"], "PlayerCameraRoot");
  EXPECT_FALSE(c["aimingMode"].get<bool>());
  EXPECT_FLOAT_EQ(c["shakeImpulse"].get<float>(), 0.25f);

  const Json& requests = s["ads"]["requests"];
  // buildWithHud() clears earlier requests before it builds the scene, so the one left is the
  // banner call made at scene start. The size is asserted first because the next line reads
  // element 0.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["operation"], "HideQuendoBannerRectangle");
  // A report moves the "since the last report" cursor.
  EXPECT_TRUE(ScriptedPlay::StateReport::build(true)["ads"]["requests"].empty());
}
