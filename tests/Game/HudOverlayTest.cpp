// The HUD's overlay states: pause, settings, inventory and game over freeze and resume the game,
// the pause and inventory keys, the real-time waits before the pause and game-over panels, and the
// refusals (a cancelled pause menu, nothing after death).
#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "HudFixture.h"
#include "engine/core/App.h"
#include "engine/render/Quality.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

using namespace gametest;
using namespace VeltramSystem;
using Strings = std::vector<std::string>;

struct HudOverlayTest : HudFixture {};

TEST_F(HudOverlayTest, PauseFreezesShowsThePanelAfterTwoRealSecondsAndContinueResumes) {
  buildWithHud();
  EXPECT_EQ(adRequests(), Strings{"HideQuendoBannerRectangle"});  // scene start
  EXPECT_FALSE(shown("CharacterPanel"));  // keyboard layout
  EXPECT_FALSE(shown("Button_Pause"));
  EXPECT_TRUE(eng::Input::cursorLocked());

  tapKey("escape");
  EXPECT_TRUE(hud->isPaused);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown("Panel_AdLoading"));
  EXPECT_FALSE(shown("Panel_Map"));
  EXPECT_FALSE(shown("Panel_Pause"));
  EXPECT_FALSE(eng::Input::cursorLocked());
  EXPECT_TRUE(eng::Input::cursorVisible());
  float frozenAt = eng::Time::time();
  stepSeconds(2.1f);
  EXPECT_EQ(eng::Time::time(), frozenAt);  // game time stood still while the real-time wait ran
  EXPECT_TRUE(shown("Panel_Pause"));
  EXPECT_FALSE(shown("Panel_AdLoading"));
  EXPECT_EQ(adRequests(), (Strings{"ShowBannerRectangle", "ShowInterstitial"}));

  ASSERT_TRUE(eng::Ui::click("Click_Continue"));
  EXPECT_FALSE(hud->isPaused);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(shown("Panel_Pause"));
  EXPECT_TRUE(shown("Panel_Map"));
  EXPECT_TRUE(eng::Input::cursorLocked());
  EXPECT_EQ(adRequests(), Strings{"HideQuendoBannerRectangle"});
}

TEST_F(HudOverlayTest, EscapeClosesSettingsThenTheInventoryElseTogglesPause) {
  buildWithHud();
  tapKey("escape");
  stepSeconds(2.1f);
  ASSERT_TRUE(eng::Ui::click("Click_Settings"));
  EXPECT_TRUE(shown("Panel_Settings"));
  EXPECT_FALSE(shown("Panel_Pause"));

  // Escape closes only the settings: still paused and frozen, with the map and no pause panel.
  tapKey("escape");
  EXPECT_FALSE(shown("Panel_Settings"));
  EXPECT_FALSE(shown("Panel_Pause"));
  EXPECT_TRUE(shown("Panel_Map"));
  EXPECT_TRUE(hud->isPaused);
  EXPECT_EQ(timeScale(), 0.0f);
  // The next escape continues.
  tapKey("escape");
  EXPECT_FALSE(hud->isPaused);
  EXPECT_EQ(timeScale(), 1.0f);

  // The inventory freezes; escape closes it (and does not pause).
  tapKey("i");
  EXPECT_TRUE(shown("Panel_Inventory"));
  EXPECT_FALSE(shown("Panel_Map"));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_FALSE(eng::Input::cursorLocked());
  tapKey("escape");
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_FALSE(hud->isPaused);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_TRUE(eng::Input::cursorLocked());
  // The inventory key toggles it too.
  tapKey("i");
  tapKey("i");
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(HudOverlayTest, InventoryKeyDoesNothingWhilePausedOrWhileTheBigMapIsOpen) {
  buildWithHud();
  tapKey("escape");
  tapKey("i");
  EXPECT_FALSE(shown("Panel_Inventory"));
  tapKey("escape");
  ASSERT_FALSE(hud->isPaused);

  eng::Object* bigMap = object("Panel_BigMap");
  ASSERT_NE(bigMap, nullptr);
  bigMap->setActive(true);
  tapKey("i");
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_EQ(timeScale(), 1.0f);
  bigMap->setActive(false);
  tapKey("i");
  EXPECT_TRUE(shown("Panel_Inventory"));
}

TEST_F(HudOverlayTest, ContinueBeforeThePauseMenuAppearsCancelsIt) {
  buildWithHud();
  tapKey("escape");
  stepSeconds(1.0f);
  ASSERT_TRUE(hud->pauseMenuPending());
  tapKey("escape");
  stepSeconds(2.0f);
  EXPECT_FALSE(shown("Panel_Pause"));
  EXPECT_FALSE(shown("Panel_AdLoading"));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(adRequests(), (Strings{"HideQuendoBannerRectangle", "ShowBannerRectangle", "HideQuendoBannerRectangle"}));

  // Escape with the back-to-menu question open continues and takes the question away too.
  tapKey("escape");
  stepSeconds(2.1f);
  ASSERT_TRUE(eng::Ui::click("Click_Menu"));
  tapKey("escape");
  EXPECT_FALSE(hud->isPaused);
  EXPECT_FALSE(shown("Panel_Menu"));
  EXPECT_FALSE(shown("Panel_Pause"));

  // On touch the pause button pauses.
  buildWithHud(ControllerType::Mobile);
  ASSERT_TRUE(eng::Ui::tap("Button_Pause"));
  EXPECT_TRUE(hud->isPaused);
  EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(HudOverlayTest, GameOverWaitsOnRealTimeAndNothingUnfreezesTheGameAfterDeath) {
  buildWithHud();
  adRequests();
  hero->GetDamagePlayer(1000);
  stepSeconds(1.0f);
  // Dead: pause and the inventory are refused from now on.
  tapKey("escape");
  EXPECT_FALSE(hud->isPaused);
  tapKey("i");
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_EQ(timeScale(), 1.0f);

  stepSeconds(1.0f);  // 2 s after death (2 frames of the taps included)
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(shown("Panel_AdLoading"));
  EXPECT_FALSE(shown("Panel_Map"));
  EXPECT_FALSE(shown("Panel_GameOver"));
  EXPECT_FALSE(eng::Input::cursorLocked());
  stepSeconds(2.0f);  // while frozen: only real time can get here
  EXPECT_TRUE(shown("Panel_GameOver"));
  EXPECT_FALSE(shown("Panel_AdLoading"));
  EXPECT_EQ(adRequests(), (Strings{"ShowBannerRectangle", "ShowInterstitial"}));
  EXPECT_FALSE(shown("PadHint"));  // no gamepad connected

  tapKey("escape");
  hud->Click_Continue();
  hud->Click_ButtonPause();
  tapKey("i");
  EXPECT_FALSE(hud->isPaused);
  EXPECT_FALSE(shown("Panel_Pause"));
  EXPECT_FALSE(shown("Panel_AdLoading"));
  EXPECT_FALSE(shown("Panel_Inventory"));
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(adRequests().empty());

  // A gamepad restarts from the game-over screen (the scene reloads at the end of the frame).
  eng::Input::gamepad().setConnected(true);
  step();
  EXPECT_TRUE(shown("PadHint"));
  eng::Input::gamepad().setButton(eng::GamepadButton::South, true);
  step();
  EXPECT_EQ(timeScale(), 1.0f);
  // The reloaded scene starts in the frame it loads, before it is drawn.
  EXPECT_EQ(adRequests(), (Strings{"ShowInterstitial", "HideQuendoBannerRectangle"}));
  step();
  EXPECT_FALSE(shown("Panel_GameOver"));  // the reloaded scene starts without it
}

TEST_F(HudOverlayTest, WarningsAndTheDamageFlashKeepTheirOwnTimers) {
  buildWithHud();
  // Two warnings 1 s apart: the panel stays up 1.5 s after the second.
  hud->Show_Warning("LOCKED!");
  stepSeconds(1.0f);
  hud->Show_Warning("You can't sleep before Sun Set!");
  EXPECT_EQ(object("Text_Warning")->getComponent<eng::Text>()->text(), "You can't sleep before Sun Set!");
  stepSeconds(1.0f);
  EXPECT_TRUE(shown("Panel_Objective_Warning"));
  stepSeconds(0.6f);
  EXPECT_FALSE(shown("Panel_Objective_Warning"));

  // Two hits 0.3 s apart: the flash clears 0.5 s after the first; each hit shakes the camera.
  hud->Show_Damage_Effect();
  EXPECT_EQ(object("Image_Damage")->getComponent<eng::Image>()->color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(camera->fCamShakeImpulse, 0.25f);
  stepSeconds(0.3f);
  hud->Show_Damage_Effect();
  stepSeconds(0.25f);
  EXPECT_EQ(object("Image_Damage")->getComponent<eng::Image>()->color, glm::vec4(0.0f));
}

TEST_F(HudOverlayTest, PromptsAreTextOnKeyboardAndTheInteractButtonOnTouch) {
  buildWithHud();
  hud->ShowInteractionText("PRESS E TO INTERACT");
  EXPECT_TRUE(shown("InteractionText"));
  EXPECT_FALSE(shown("Button_Interact"));
  hud->HideInteractionText(true);  // riding or not, the keyboard prompt goes
  EXPECT_FALSE(shown("InteractionText"));

  buildWithHud(ControllerType::Mobile);
  EXPECT_TRUE(shown("CharacterPanel"));
  hud->ShowInteractionText("PRESS E TO INTERACT");
  EXPECT_TRUE(shown("Button_Interact"));
  EXPECT_FALSE(shown("InteractionText"));
  hud->HideInteractionText(true);  // a rider keeps the button to get off again
  EXPECT_TRUE(shown("Button_Interact"));
  hud->HideInteractionText(false);
  EXPECT_FALSE(shown("Button_Interact"));
  hud->canShowHand = false;
  hud->ShowInteractionText("PRESS E TO GET ON");
  EXPECT_FALSE(shown("Button_Interact"));
}

TEST_F(HudOverlayTest, TheQualityDropDownListsTheLevelsAppliesTheStoredOneAndStoresTheChoice) {
  struct Case { int stored; int shown; };
  for (Case c : {Case{-1, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.stored);
    store().deleteAll();
    if (c.stored >= 0) store().setInt(SaveKeys::QualitySetting, c.stored);
    eng::App::current().qualityLevel = 2;
    buildWithHud();
    tapKey("escape");
    stepSeconds(2.1f);
    ASSERT_TRUE(eng::Ui::click("Click_Settings"));
    step(1);
    auto* dropdown = object("DropDown_Quality")->getComponent<eng::Dropdown>();
    ASSERT_NE(dropdown, nullptr);
    std::vector<std::string> names;
    for (const auto& o : dropdown->options) names.push_back(o.text);
    EXPECT_EQ(names, eng::Quality::names());
    EXPECT_EQ(dropdown->value(), c.shown);
    EXPECT_EQ(eng::App::current().qualityLevel, c.shown);
    EXPECT_EQ(store().hasKey(SaveKeys::QualitySetting), c.stored >= 0);  // showing it stores nothing

    dropdown->select(1);
    EXPECT_EQ(store().getInt(SaveKeys::QualitySetting), 1);
    EXPECT_EQ(eng::App::current().qualityLevel, 1);
  }
}

TEST_F(HudOverlayTest, HugeNumbersShrinkToFitTheirBoxesOnOneLine) {
  store().setInt(SaveKeys::Coin, 2147483647);  // (a stored negative total reads as 0)
  buildWithHud();
  hud->Update_Text_Coin();
  struct Case { const char* widget; const char* text; };
  for (Case c : {Case{"Text_Coin", nullptr}, Case{"Item_PistolAmmo_Text", "2147483647"},
                 Case{"Item_Uzi_Current_Ammo_Text", "-2147483648"}, Case{"Item_Medkit_Text", "2147483647"}}) {
    SCOPED_TRACE(c.widget);
    auto* text = object(c.widget)->getComponent<eng::Text>();
    if (c.text) text->setText(c.text);
    else EXPECT_EQ(text->text(), "2147483647");
    const eng::TextLayout& layout = text->layout();
    eng::Rect box = text->rectTransform()->rect();
    EXPECT_FALSE(layout.truncated);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_LE(layout.size.x, box.width + 0.01f);
    EXPECT_GE(text->usedFontSize(), 10.0f);
  }
  // The gun's two numbers sit in boxes side by side, apart.
  for (const char* gun : {"Item_Pistol", "Item_Uzi"}) {
    auto box = [&](const char* name) {
      return object(gun)->find(name)->getComponent<eng::RectTransform>()->screenRect();
    };
    std::string g(gun);
    eng::Rect magazine = box((g + "_Current_Ammo_Text").c_str()), spare = box((g + "Ammo_Text").c_str());
    EXPECT_LE(magazine.x + magazine.width, spare.x) << gun;
  }
  // Small numbers keep the full size.
  store().setInt(SaveKeys::Coin, 150);
  hud->Update_Text_Coin();
  EXPECT_FLOAT_EQ(object("Text_Coin")->getComponent<eng::Text>()->usedFontSize(), 38.0f);
}
